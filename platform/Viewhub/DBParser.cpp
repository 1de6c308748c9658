/*
 * Reads the name and version rows of a database's Unit table and probes whether a file opens
 * without a key. The path forms check that the file exists, open a connection of their own and
 * turn a wrapper error into a logged empty result; the connection forms let the error pass to the
 * caller. Both end in the same query.
 */
#include "Viewhub/DBParser.h"

#include "Keel/Log.h"
#include "Rowvault/SQLite3Conn.h"
#include "krt/krt.h"

#include <sqlite3.h>

namespace Viewhub {

namespace {

const char kLogger[] = "Viewhub";

} // namespace

int CDBParser::IsDBEncrypt(const std::string& path)
{
    return ProbeKey(path);
}

int CDBParser::CheckEncrypted(const std::string& path)
{
    return ProbeKey(path);
}

CDBVersion CDBParser::GetVersion(const std::string& path, bool useKey, const std::string& key)
{
    return CDBVersion(ReadUnitValue(path, useKey, key, "version", kLogger));
}

std::string CDBParser::GetDBName(const std::string& path)
{
    return ReadUnitValue(path, true, std::string(), "name", kLogger);
}

CDBVersion CDBParser::GetVersion(Rowvault::CSQLite3Conn& conn)
{
    return CDBVersion(ReadUnitValue(conn, "version", kLogger));
}

std::string CDBParser::GetDBName(Rowvault::CSQLite3Conn& conn)
{
    return ReadUnitValue(conn, "name", kLogger);
}

std::string CDBParser::ReadUnitValue(Rowvault::CSQLite3Conn& conn, const char* unitKey, const char* logger)
{
    Rowvault::CSQLite3Recordset rs;
    // The key is bound as a parameter, and a null unitKey is replaced before a string is built
    // from it.
    conn.Query("SELECT Value FROM Unit WHERE Key = ?", {Rowvault::CSQLite3Value(unitKey ? unitKey : "")}, rs);
    if (rs.IsEOF()) {
        KLOG_ERROR(logger, "no datas in Unit table.");
        return std::string();
    }
    return rs.GetString(0);
}

std::string CDBParser::ReadUnitValue(const std::string& path, bool useKey, const std::string& key, const char* unitKey,
                                     const char* logger)
{
    // Opening creates a missing file; a reader must not leave an empty database behind.
    if (KRT_AccessFile(path.c_str(), 0) != 0) {
        KLOG_ERROR(logger, "Failed to open db: %s, errmsg : %s.", path.c_str(), "no such file");
        return std::string();
    }
    Rowvault::CSQLite3Conn conn;
    try {
        conn.Open(path, useKey, key);
        // A throw from the inner reader lands in the catch below, so the connection is closed on
        // that road as well.
        std::string value = ReadUnitValue(conn, unitKey, logger);
        conn.Close();
        return value;
    } catch (const Rowvault::CSQlite3Error& e) {
        conn.Close();
        KLOG_ERROR(logger, "Failed to open db: %s, errmsg : %s.", path.c_str(), e.GetErrorMessage().c_str());
        return std::string();
    }
}

int CDBParser::ProbeKey(const std::string& path)
{
    if (KRT_AccessFile(path.c_str(), 0) != 0)
        return -1;
    // Declared outside the try so that the catch can close it.
    Rowvault::CSQLite3Conn conn;
    try {
        conn.Open(path, false, std::string());
        Rowvault::CSQLite3Recordset rs;
        // SQLite puts off reading a file until a statement needs it, so an open alone proves
        // little. This query makes it read the first page, where a keyed file shows itself.
        conn.Query("SELECT * FROM sqlite_master;", rs);
        conn.Close();
        return 0;
    } catch (const Rowvault::CSQlite3Error& e) {
        conn.Close();
        // The code, not the text, which differs between engine versions.
        return (e.GetErrorCode() & 0xFF) == SQLITE_NOTADB ? 1 : -1;
    }
}

} // namespace Viewhub
