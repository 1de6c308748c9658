#include "controller/DBOperation/ZipFile.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace Doorward {

namespace {

const size_t kChunk = 64 * 1024;

std::string Normalized(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool WriteEntry(zipFile zip, const std::string& path)
{
    QFile in(QString::fromStdString(path));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    std::vector<char> buffer(kChunk);
    for (;;) {
        const qint64 n = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK)
            return false;
    }
}

struct Entry {
    std::string name;
    bool folder;
};

} // namespace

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
        const std::string piece = name.substr(start, end - start);
        if (piece == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int CompressFilesToZip(const std::vector<std::string>& files, const std::string& zipPath)
{
    if (files.empty())
        return 100;
    for (const std::string& file : files) {
        if (!QFileInfo(QString::fromStdString(file)).isFile())
            return 101;
    }
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return 102;
    int rc = 1;
    for (const std::string& file : files) {
        const std::string name = QFileInfo(QString::fromStdString(file)).fileName().toStdString();
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
            rc = 103;
            break;
        }
        const bool written = WriteEntry(zip, file);
        if (zipCloseFileInZip(zip) != ZIP_OK || !written) {
            rc = 104;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK && rc == 1)
        rc = 105;
    if (rc != 1)
        std::remove(zipPath.c_str());
    return rc;
}

int ExtractZipFile(const std::string& zipPath, const std::string& folder)
{
    if (zipPath.empty())
        return 200;
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip)
        return 201;

    // Every name is checked before anything is written.
    std::vector<Entry> entries;
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            unzClose(zip);
            return 201;
        }
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, &name[0], static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            unzClose(zip);
            return 201;
        }
        if (!IsSafeEntryName(name)) {
            unzClose(zip);
            return 202;
        }
        const std::string normalized = Normalized(name);
        entries.push_back(Entry{normalized, normalized.back() == '/'});
        rc = unzGoToNextFile(zip);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        unzClose(zip);
        return 201;
    }

    const QDir base(QString::fromStdString(folder));
    std::vector<char> buffer(kChunk);
    size_t index = 0;
    for (rc = unzGoToFirstFile(zip); rc == UNZ_OK && index < entries.size(); rc = unzGoToNextFile(zip), ++index) {
        const Entry& entry = entries[index];
        const QString target = base.filePath(QString::fromStdString(entry.name));
        if (entry.folder) {
            if (!QDir().mkpath(target)) {
                unzClose(zip);
                return 203;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || unzOpenCurrentFile(zip) != UNZ_OK) {
            unzClose(zip);
            return 203;
        }
        QFile out(target);
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        while (ok) {
            const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            ok = out.write(buffer.data(), n) == n;
        }
        out.close();
        // The closing call checks the entry's CRC.
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            ok = false;
        if (!ok) {
            unzClose(zip);
            return 203;
        }
    }
    unzClose(zip);
    return 0;
}

} // namespace Doorward
