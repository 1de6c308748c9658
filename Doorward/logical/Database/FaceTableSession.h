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
// when that commit does not stand, also by the next start when the process ends in between
// (the transaction writes the block's commit mark, see BeginBlockWithStore). False when this
// thread holds no store transaction or the face files cannot follow it (a block of this
// thread's own is open already).
bool FollowStoreTransaction();
// Opens a face block inside this thread's open store transaction, with a new commit mark that
// the transaction stores: a start after a cut-off commit can then tell whether the store's
// commit stood. False when the mark cannot be written or the block cannot begin.
bool BeginBlockWithStore();
// At start, once the access-control database is open and before any face is read: puts back
// the faces of a block whose store commit did not stand (see CFaceDBManager::RecoverBlockJournal).
bool RecoverInterruptedBlock();

// The Unit row that holds the commit mark of the last face block that joined a store commit.
constexpr const char* kFaceBlockMarkKey = "FaceBlockCommit";

} // namespace FaceTableSession
} // namespace Doorward
