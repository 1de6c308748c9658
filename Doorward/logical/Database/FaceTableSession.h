#pragma once

#include "logical/Database/FaceDBManager.h"

#include <string>

namespace Doorward {

// A person's face, kept in a face file and found through the person's FaceDBName.
namespace FaceTableSession {

// Stores the face under the person's PersonelID: in the person's own face file when that file
// already holds the person's row, else in a file with room; then records the file's name in
// the person's row. False when nothing could be stored or the name could not be recorded.
bool SavePersonelFace(const std::string& personelId, const FaceTableRecord& face);
// Reads the person's face from the file its FaceDBName names. False when the person has no
// face file or the read fails; a file without the person's row leaves face as it was.
bool QueryPersonelFace(const std::string& personelId, FaceTableRecord& face);

// Makes this thread's face-file writes stand or fall with its open store transaction: until the
// transaction ends they are one block, committed just before its outermost commit and put back
// when that commit does not stand. False when this thread holds no store transaction or the
// face files cannot follow it (a block of this thread's own is open already).
bool FollowStoreTransaction();

} // namespace FaceTableSession
} // namespace Doorward
