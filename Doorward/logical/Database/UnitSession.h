#pragma once

namespace Doorward {

// The application scene, kept as the "Scene" row of the access-control database's Unit table.
// The row comes with the database; it is only ever updated, never created here.
namespace UnitSession {

// 1 for "Resident", 2 for "NonResident" (exact texts); 0 for any other text, no row or a
// failed read.
int QueryScene();
// Writes "Resident" for 1, "NonResident" for 2 and an empty text for any other scene. True
// when the statement ran, also when the row is missing.
bool ModifyScene(int scene);

} // namespace UnitSession
} // namespace Doorward
