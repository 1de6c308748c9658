#pragma once

#include <string>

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

// Whether a row of that key is there, in has; false when the read failed.
bool HasKey(const std::string& key, bool& has);
// Adds the row; false when the statement failed (a row of that key is there already).
bool InsertValue(const std::string& key, const std::string& value);
// Sets the row's value, adding the row when there is none; false when the statement failed.
bool WriteValue(const std::string& key, const std::string& value);
// The row's value in value (empty with no row); false when the read failed.
bool QueryValue(const std::string& key, std::string& value);

} // namespace UnitSession
} // namespace Doorward
