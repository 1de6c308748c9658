#include "logical/Auxiliary/ZipFile.h"

#include "Win32/DiskSpace.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

namespace Doorward {

namespace {

constexpr size_t kBufferSize = 8192;
// The general-purpose flag bit that marks an entry's name as UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;
// "Made by" as the zip library's shorter call writes it.
constexpr uLong kVersionMadeBy = 0;

std::string Normalized(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The name an input file is stored under: its base name.
std::string EntryName(const std::string& path)
{
    size_t start = path.find_first_not_of("\\/");
    if (start == std::string::npos)
        return std::string();
    const std::string rest = path.substr(start);
    const size_t last = rest.find_last_of("\\/");
    return last == std::string::npos ? rest : rest.substr(last + 1);
}

struct Entry {
    std::string name;
    bool folder = false;
    // What the call writes of it: the declared size, cut at the entry limit.
    uint64_t bytes = 0;
};

void RemoveWritten(const std::vector<QString>& files, const std::vector<QString>& folders)
{
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        QFile::remove(*it);
    // Deepest first, and only folders this call made.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        QDir().rmdir(*it);
}

// Makes every missing level of path, noting each one made.
bool MakePath(const QString& path, std::vector<QString>& made)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    std::vector<QString> missing;
    for (QString p = clean; !p.isEmpty() && !QFileInfo(p).exists(); p = QFileInfo(p).path()) {
        missing.push_back(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!QDir().mkdir(*it))
            return false;
        made.push_back(*it);
    }
    return QFileInfo(clean).isDir();
}

} // namespace

int filetime(const char* path, void* tmzDate, unsigned long* dosDate)
{
    const QFileInfo info(QString::fromLocal8Bit(path));
    if (!info.exists())
        return 0;
    const QDateTime t = info.lastModified().toLocalTime();
    const QDate d = t.date();
    const QTime h = t.time();
    if (tmzDate) {
        auto* tmz = static_cast<tm_zip*>(tmzDate);
        tmz->tm_sec = h.second();
        tmz->tm_min = h.minute();
        tmz->tm_hour = h.hour();
        tmz->tm_mday = d.day();
        tmz->tm_mon = d.month() - 1;
        tmz->tm_year = d.year();
    }
    if (dosDate) {
        const int year = std::max(0, d.year() - 1980);
        *dosDate = (static_cast<unsigned long>((year << 9) | (d.month() << 5) | d.day()) << 16) |
                   static_cast<unsigned long>((h.hour() << 11) | (h.minute() << 5) | (h.second() / 2));
    }
    return 1;
}

int check_exist_file(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::fclose(f);
    return 1;
}

int getFileCrc(const char* path, void* buffer, unsigned long size, unsigned long* crc)
{
    unsigned long value = crc32(0L, Z_NULL, 0);
    int err = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        err = -1;
        value = 0;
    } else {
        for (;;) {
            const size_t n = std::fread(buffer, 1, size, f);
            if (n < size && !std::feof(f)) {
                std::printf("error in reading %s\n", path);
                err = -1;
            }
            if (n > 0)
                value = crc32(value, static_cast<const Bytef*>(buffer), static_cast<uInt>(n));
            if (n < size || err)
                break;
        }
        std::fclose(f);
    }
    *crc = value;
    std::printf("file %s crc %lx\n", path, value);
    return err;
}

int isLargeFile(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long long size = ftello(f);
    std::fclose(f);
    return size >= 0xffffffffLL ? 1 : 0;
}

double IntPow(int base, int exponent)
{
    return std::pow(static_cast<double>(base), exponent);
}

long long RandomDigits(int digits)
{
    static std::once_flag seeded;
    std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
    if (digits < 0)
        return 0;
    if (digits >= 10)
        return std::rand();
    const int power = static_cast<int>(IntPow(10, digits));
    return std::rand() % power;
}

int64_t CurrentTime64()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool IsSafeEntryName(const std::string& raw)
{
    if (raw.empty() || raw.find('\0') != std::string::npos)
        return false;
    const std::string name = Normalized(raw);
    if (name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

unsigned int CompressFilesToZip(const std::string& zipPath, const std::vector<std::string>& files, int level,
                                const std::string& password)
{
    if (files.empty())
        return 100;
    for (const std::string& file : files) {
        if (!check_exist_file(file.c_str()))
            return 101;
    }
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return 102;
    // The zip library of this build writes no valid encryption header: an encrypted archive
    // would not read back, so none is written.
    if (!password.empty()) {
        zipClose(zip, nullptr);
        std::remove(zipPath.c_str());
        return 104;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    if (!buffer) {
        zipClose(zip, nullptr);
        std::remove(zipPath.c_str());
        return 103;
    }
    unsigned int rc = 1;
    for (const std::string& file : files) {
        zip_fileinfo info{};
        filetime(file.c_str(), &info.tmz_date, &info.dosDate);
        const std::string name = EntryName(file);
        // Names are UTF-8: without the flag readers take a non-ASCII name in the old DOS code page.
        const bool ascii =
            std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const uLong flags = ascii ? 0 : kUtf8NameFlag;
        if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level, 0,
                                    -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy, flags,
                                    isLargeFile(file.c_str())) != ZIP_OK) {
            rc = 104;
            break;
        }
        FILE* in = std::fopen(file.c_str(), "rb");
        bool ok = in != nullptr;
        while (ok) {
            const size_t n = std::fread(buffer.get(), 1, kBufferSize, in);
            if (n < kBufferSize && !std::feof(in))
                ok = false;
            if (n > 0 && zipWriteInFileInZip(zip, buffer.get(), static_cast<unsigned>(n)) != ZIP_OK)
                ok = false;
            if (n == 0 || n < kBufferSize)
                break;
        }
        if (in)
            std::fclose(in);
        if (zipCloseFileInZip(zip) != ZIP_OK || !ok) {
            rc = 104;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK && rc == 1)
        rc = 105;
    // A failed archive is never left behind half written.
    if (rc != 1)
        std::remove(zipPath.c_str());
    return rc;
}

unsigned int ExtractZipFile(const std::string& zipPath, const std::string& targetFolder, const std::string& password)
{
    return ExtractZipFile(zipPath, targetFolder, password, ZipExtractLimits());
}

unsigned int ExtractZipFile(const std::string& zipPath, const std::string& targetFolder, const std::string& password,
                            const ZipExtractLimits& limits)
{
    if (zipPath.empty())
        return 200;
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip)
        zip = unzOpen64((zipPath + ".zip").c_str());
    if (!zip)
        return 201;
    std::vector<QString> madeFolders;
    const QString base = QString::fromStdString(targetFolder);
    if (targetFolder.empty() || !MakePath(base, madeFolders) || !QFileInfo(base).isDir()) {
        unzClose(zip);
        return 202;
    }
    // Every name, the count and the sizes are checked before anything is written.
    std::vector<Entry> entries;
    uint64_t total = 0;
    bool refused = false;
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof name || !IsSafeEntryName(name)) {
            refused = true;
            break;
        }
        const uint64_t bytes = std::min<uint64_t>(info.uncompressed_size, limits.maxEntryBytes);
        total += bytes;
        if (entries.size() + 1 > limits.maxEntries || total > limits.maxBytes) {
            refused = true;
            break;
        }
        const std::string normalized = Normalized(name);
        entries.push_back(Entry{normalized, normalized.back() == '/', bytes});
        rc = unzGoToNextFile(zip);
    }
    if (!refused && rc == UNZ_END_OF_LIST_OF_FILE) {
        // The whole must fit the disk, as many times as the caller will hold it there.
        const int64_t free = Win32::FreeBytesAvailable(targetFolder);
        const uint64_t copies = std::max<uint64_t>(1, limits.diskCopies);
        refused = free < 0 || total > static_cast<uint64_t>(free) / copies;
    }
    if (refused || rc != UNZ_END_OF_LIST_OF_FILE) {
        unzClose(zip);
        RemoveWritten({}, madeFolders);
        return 203;
    }

    std::vector<QString> writtenFiles;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
    bool ok = static_cast<bool>(buffer);
    uint64_t written = 0;
    size_t index = 0;
    for (rc = unzGoToFirstFile(zip); ok && rc == UNZ_OK && index < entries.size(); rc = unzGoToNextFile(zip), ++index) {
        const Entry& entry = entries[index];
        const QString target = QDir(base).filePath(QString::fromStdString(entry.name));
        if (entry.folder) {
            ok = MakePath(target, madeFolders);
            continue;
        }
        if (!MakePath(QFileInfo(target).path(), madeFolders) ||
            unzOpenCurrentFilePassword(zip, password.empty() ? nullptr : password.c_str()) != UNZ_OK) {
            ok = false;
            break;
        }
        QFile out(target);
        const bool existed = out.exists();
        ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (ok && !existed)
            writtenFiles.push_back(target);
        // Reading stops at the bytes the entry declares (or at its cut), whatever its data holds.
        uint64_t left = entry.bytes;
        while (ok && left > 0) {
            const unsigned want = static_cast<unsigned>(std::min<uint64_t>(kBufferSize, left));
            const int n = unzReadCurrentFile(zip, buffer.get(), want);
            if (n < 0 || static_cast<unsigned>(n) > want)
                ok = false;
            if (!ok || n == 0)
                break;
            left -= static_cast<uint64_t>(n);
            written += static_cast<uint64_t>(n);
            ok = written <= total && out.write(buffer.get(), n) == n;
        }
        // Data that ends before its declared size is a damaged entry.
        if (left > 0)
            ok = false;
        out.close();
        // Closing the entry checks its CRC.
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            ok = false;
        unz_file_info64 info{};
        if (ok && unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
            const tm_unz& t = info.tmu_date;
            const QDateTime stamp(
                QDate(static_cast<int>(t.tm_year), static_cast<int>(t.tm_mon) + 1, static_cast<int>(t.tm_mday)),
                QTime(static_cast<int>(t.tm_hour), static_cast<int>(t.tm_min), static_cast<int>(t.tm_sec)));
            if (stamp.isValid() && out.open(QIODevice::Append)) {
                out.setFileTime(stamp, QFileDevice::FileModificationTime);
                out.close();
            }
        }
        if (!ok && existed)
            writtenFiles.push_back(target);
    }
    unzClose(zip);
    if (!ok || index != entries.size()) {
        RemoveWritten(writtenFiles, madeFolders);
        return 203;
    }
    return 1;
}

} // namespace Doorward
