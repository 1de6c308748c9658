#pragma once

#include "TempHome.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace DoorwardTest {

// Sets the installation's static key and the maintenance secret for one test and puts every
// test hook of the database layers back to its default afterwards.
class CDBKeys {
public:
    CDBKeys(const std::string& moduleKey, const std::string& maintainSecret);
    ~CDBKeys();
    CDBKeys(const CDBKeys&) = delete;
    CDBKeys& operator=(const CDBKeys&) = delete;
};

// Writes a database of the layout the schema gives dbName ("Doorward", "VideoIntercom",
// "AccessCCDB", "FaceTable..."), keyed with key ("" plain), with its Unit rows and the given
// version, then runs extraSql (fixed test statements) on it.
void MakeDB(const std::string& path, const std::string& key, const std::string& dbName, const std::string& version,
            const std::string& extraSql = std::string());

// True when the file opens with key ("" plain) and passes the engine's quick check.
bool OpensWith(const std::string& path, const std::string& key);
// The first column of the first row of sql on the file opened with key; "<fail>" when the
// file or the query fails, "<none>" without a row, "<null>" for NULL.
std::string ValueOf(const std::string& path, const std::string& key, const std::string& sql);
// Every row of sql as texts, columns joined by "|" (NULL as "<null>"); empty on failure.
std::vector<std::string> RowsOf(const std::string& path, const std::string& key, const std::string& sql);
// The tables (and indexes) of the file by name, sorted.
std::vector<std::string> ObjectsOf(const std::string& path, const std::string& key);

// The bytes of a file; empty when it cannot be read.
QByteArray Bytes(const std::string& path);
bool Exists(const std::string& path);
// Names of the files in a folder (no sub-folders), sorted.
std::vector<std::string> FilesIn(const std::string& folder);
void WriteFile(const std::string& path, const QByteArray& bytes);

} // namespace DoorwardTest
