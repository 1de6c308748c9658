#pragma once

#include <string>

// Keying of whole database files. Both operations write a complete new file beside the
// destination and rename it into place, so the destination is either its old self or the
// finished result, never a half-written file. Keys are never logged.
namespace Viewhub {

// Writes a copy of src to dst keyed with the keyLen bytes at key; an empty key writes a plain
// copy. src is read as a plain file, or with the installation's static key when it is keyed
// with that. dst may be src itself (encrypting in place). False when src cannot be read or
// dst cannot be written; dst is then unchanged.
bool CopyAndEncryptDB(const char* key, int keyLen, const std::string& src, const std::string& dst);

// Re-keys the file at path from oldKey to newKey (either may be empty: a plain file). False
// when the file cannot be read with oldKey or cannot be rewritten; it is then unchanged.
bool ChangeDbPasswd(const std::string& oldKey, const std::string& newKey, const std::string& path);

// Why the last failed CopyAndEncryptDB or ChangeDbPasswd of this thread failed: the file and the
// cause (a full disk, a folder that is not writable, a source that is not a database ...).
std::string LastCryptFailure();

} // namespace Viewhub
