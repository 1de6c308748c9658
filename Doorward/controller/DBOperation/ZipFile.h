#pragma once

#include <string>
#include <vector>

namespace Doorward {

// Writes the listed files into a new zip archive at zipPath, each under its bare file name.
// 1 on success; 100 empty list, 101 a file is missing, 102 the archive cannot be made,
// 103 an entry cannot be begun, 104 a file cannot be read or written, 105 the archive cannot be
// closed. On failure no archive is left at zipPath.
int CompressFilesToZip(const std::vector<std::string>& files, const std::string& zipPath);

// Extracts every entry of the archive into folder, creating sub-folders. Entry names are
// outside input: every one must stay inside folder (relative, no ".." piece, no drive), or
// nothing at all is extracted. 0 on success; 200 no archive path, 201 the archive cannot be
// opened or read, 202 an entry would leave the folder, 203 an entry cannot be written.
int ExtractZipFile(const std::string& zipPath, const std::string& folder);

// Whether an entry name stays inside the folder it is extracted into.
bool IsSafeEntryName(const std::string& name);

} // namespace Doorward
