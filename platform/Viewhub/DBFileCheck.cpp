#include "Viewhub/DBFileCheck.h"

#include "Viewhub/DBSchema.h"

#include "Keel/Encrypt.h"
#include "Rowvault/CopyCommonTables.h"
#include "Rowvault/SQLite3Conn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace Viewhub {

namespace {

// Enough values of each coded column to tell another key from this one; a file of another
// installation fails on its first coded value.
const int kDecodeSample = 64;

bool Internal(const std::string& name)
{
    return name.compare(0, 7, "sqlite_") == 0;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The columns of a table the schema declares, in the file's order. The name is one of the
// schema's, quoted as an identifier.
std::vector<std::string> ColumnsIn(Rowvault::CSQLite3Conn& conn, const std::string& table)
{
    std::vector<std::string> columns;
    Rowvault::CSQLite3Recordset rs;
    conn.Query("PRAGMA table_info(" + Rowvault::QuoteIdentifier(table) + ")", rs);
    for (; !rs.IsEOF(); rs.Next())
        columns.push_back(rs.GetString(1));
    return columns;
}

} // namespace

DBInspection InspectDB(Rowvault::CSQLite3Conn& conn, const std::string& dbName)
{
    DBInspection result;
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Unit'", rs);
    if (!rs.IsEOF() && rs.GetInt(0) > 0) {
        rs.Clear();
        conn.Query("SELECT Value FROM Unit WHERE Key = ?", {Rowvault::CSQLite3Value(std::string("version"))}, rs);
        if (!rs.IsEOF()) {
            result.hasVersion = true;
            result.versionText = rs.IsNull(0) ? std::string() : rs.GetString(0);
            result.versionKnown = CDBVersion::Parse(result.versionText, result.version);
        }
    }
    rs.Clear();

    const std::vector<DBSchema::TableDecl>& decls = DBSchema::TablesFor(dbName);
    struct Object {
        std::string type, name;
    };
    std::vector<Object> objects;
    conn.Query("SELECT type, name FROM sqlite_master", rs);
    for (; !rs.IsEOF(); rs.Next())
        objects.push_back(Object{rs.GetString(0), rs.GetString(1)});
    rs.Clear();

    for (const Object& object : objects) {
        if (Internal(object.name))
            continue;
        if (object.type == "table") {
            if (!DBSchema::HasTable(decls, object.name)) {
                result.layoutFaults.push_back("unknown table " + object.name);
                continue;
            }
            const std::vector<std::string> columns = ColumnsIn(conn, object.name);
            const std::vector<std::string> declared = DBSchema::ColumnsOf(decls, object.name);
            if (columns != declared) {
                result.layoutFaults.push_back("table " + object.name + " has the columns (" + Joined(columns) +
                                              ") instead of (" + Joined(declared) + ")");
            }
        } else if (object.type == "index") {
            const bool declared = std::any_of(decls.begin(), decls.end(), [&](const DBSchema::TableDecl& decl) {
                return decl.indexOf != nullptr && object.name == decl.name;
            });
            if (!declared)
                result.layoutFaults.push_back("unknown index " + object.name);
        } else {
            result.layoutFaults.push_back(object.type + " " + object.name);
        }
    }
    return result;
}

bool CodedColumnsDecode(Rowvault::CSQLite3Conn& conn, std::string& failedColumn)
{
    Keel::Encrypt::CCurrentParamsHold hold;
    for (const DBSchema::CodedColumn& coded : DBSchema::CodedColumns()) {
        const std::vector<std::string> columns = ColumnsIn(conn, coded.table);
        if (std::find(columns.begin(), columns.end(), coded.column) == columns.end())
            continue;
        Rowvault::CSQLite3Recordset rs;
        // Names from the schema, never from the file.
        conn.Query("SELECT " + Rowvault::QuoteIdentifier(coded.column) + " FROM " +
                       Rowvault::QuoteIdentifier(coded.table) + " WHERE " + Rowvault::QuoteIdentifier(coded.column) +
                       " IS NOT NULL AND " + Rowvault::QuoteIdentifier(coded.column) + " <> '' LIMIT " +
                       std::to_string(kDecodeSample),
                   rs);
        for (; !rs.IsEOF(); rs.Next()) {
            std::string plain;
            const bool ok = Keel::Encrypt::AESBase64Decode(plain, rs.GetString(0));
            std::fill(plain.begin(), plain.end(), '\0');
            if (!ok) {
                failedColumn = std::string(coded.table) + "." + coded.column;
                return false;
            }
        }
    }
    return true;
}

bool CreatePrivateFile(const std::string& path)
{
    RemoveDBFile(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode asked for is cut by the umask only towards fewer rights; make it exact.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
}

void RemoveDBFile(const std::string& path)
{
    for (const std::string& file : {path, path + "-journal", path + "-wal", path + "-shm"})
        ::unlink(file.c_str());
}

bool SyncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace Viewhub
