#pragma once

#include <string>
#include <vector>

namespace Keel {
namespace FileUtil {

// The executable folder under which the module keeps its files, ending with '/'.
// It is the folder named by DOORWARD_HOME, else the running program's own folder.
std::string GetCurExeDirUtf8();
// The same folder in the local 8-bit code page (UTF-8 here, so the same text).
std::string GetCurExeDir();

// Removes the folder with everything in it. Symbolic links inside are removed, never
// followed. A folder that does not exist counts as removed (true); a path that names
// something other than a folder is left alone (false).
bool DeleteDir(const std::string& path);

// Makes the folder, and any missing folder above it, for its owner alone (0700, whatever the
// umask), as every folder of the module's private data is. Folders already there keep their
// mode. True when path is a folder afterwards.
bool MakePrivateDir(const std::string& path);

// The names of the files (or links to files) in folder that begin with prefix (letters in either
// case, as folder listings' name filters match) and have exactly
// length bytes, in byte order. Names and folder are bytes as the file system holds them, so a
// folder whose name is not valid UTF-8 is listed as it is.
std::vector<std::string> ListFileNames(const std::string& folder, const std::string& prefix, size_t length);

// Replaces path whole with bytes, its owner's alone (0600, whatever the umask): the bytes go to
// a private temporary file beside it ("<path>.XXXXXX"), which is flushed and then renamed over
// path, so a crash leaves the old file or the new one (and, at worst, the temporary file).
bool WritePrivateFile(const std::string& path, const std::string& bytes);

// Removes the temporary files that a writer killed before its rename left beside the file
// fileName of folder: regular files named fileName, a dot and six characters. Only for the
// holder of the data folder, while nothing writes that file. The number removed.
int RemoveWriteLeftovers(const std::string& folder, const std::string& fileName);

} // namespace FileUtil
} // namespace Keel
