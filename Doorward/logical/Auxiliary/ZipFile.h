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

// The bounds of one extraction. An archive is outside input: what it declares decides nothing
// on its own, so the count, each entry and the whole are capped, and the whole must fit the
// free space of the target's disk.
struct ZipExtractLimits {
    uint64_t maxEntries = 10000;
    // All entries together, each counted at most at maxEntryBytes.
    uint64_t maxBytes = 4ull * 1024 * 1024 * 1024;
    // Bytes written of one entry: a longer entry is cut there and kept, for callers that judge a
    // file by its size and need no more of it than shows it too large.
    uint64_t maxEntryBytes = UINT64_MAX;
    // How many times the extracted bytes must fit the free space (a caller that copies every
    // file once more on the same disk asks for 2).
    uint64_t diskCopies = 1;
};

// Extracts every entry below targetFolder, creating its folders (the path with ".zip" appended
// is tried when zipPath does not open). Entry names are outside input: every name is checked
// before anything is written ("\" and "/" both separate, no absolute name, no drive, no ".."
// piece), and so are the limits, on the sizes the entries declare; no entry writes more than
// it declares. 1 on success; 200 no archive path, 201 the archive cannot be opened, 202 the
// target folder cannot be made, 203 an entry is refused or fails, or the limits or the free
// space are exceeded. After a failure nothing extracted by the call is left.
unsigned int ExtractZipFile(const std::string& zipPath, const std::string& targetFolder, const std::string& password,
                            const ZipExtractLimits& limits);
// The same with the default limits.
unsigned int ExtractZipFile(const std::string& zipPath, const std::string& targetFolder, const std::string& password);

// Whether an entry name stays inside the folder it is extracted into.
bool IsSafeEntryName(const std::string& name);

// Small helpers of the unit.
int filetime(const char* path, void* tmzDate, unsigned long* dosDate);
int check_exist_file(const char* path);
int getFileCrc(const char* path, void* buffer, unsigned long size, unsigned long* crc);
int isLargeFile(const char* path);
double IntPow(int base, int exponent);
long long RandomDigits(int digits);
int64_t CurrentTime64();

} // namespace Doorward
