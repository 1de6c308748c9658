#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// Writes the listed files, in list order and each under its base name, into a new zip archive
// at zipPath (deflate at level). 1 on success; 100 empty list, 101 a file cannot be read (all
// are checked first), 102 the archive cannot be made, 103 no copy buffer, 104 an entry cannot
// be added (also for any non-empty password: this build writes no encrypted entries), 105 the
// archive cannot be closed. After any failure no archive is left at zipPath.
unsigned int CompressFilesToZip(const std::string& zipPath, const std::vector<std::string>& files, int level,
                                const std::string& password);

// Extracts every entry below targetFolder, creating its folders (the path with ".zip" appended
// is tried when zipPath does not open). Entry names are outside input: every name is checked
// before anything is written ("\" and "/" both separate, no absolute name, no drive, no ".."
// piece), and the entry count and the total size are capped. 1 on success; 200 no archive
// path, 201 the archive cannot be opened, 202 the target folder cannot be made, 203 an entry
// is refused or fails. After a failure nothing extracted by the call is left.
unsigned int ExtractZipFile(const std::string& zipPath, const std::string& targetFolder, const std::string& password);

// Whether an entry name stays inside the folder it is extracted into.
bool IsSafeEntryName(const std::string& name);

// The caps of one extraction: entries and uncompressed bytes. The defaults lie far above the
// largest database or face archive.
struct ZipExtractLimits {
    uint64_t maxEntries = 200000;
    uint64_t maxBytes = 64ull * 1024 * 1024 * 1024;
};
void SetZipExtractLimits(const ZipExtractLimits& limits);
ZipExtractLimits GetZipExtractLimits();

// Small helpers of the unit.
int filetime(const char* path, void* tmzDate, unsigned long* dosDate);
int check_exist_file(const char* path);
int getFileCrc(const char* path, void* buffer, unsigned long size, unsigned long* crc);
int isLargeFile(const char* path);
double IntPow(int base, int exponent);
long long RandomDigits(int digits);
int64_t CurrentTime64();

} // namespace Doorward
