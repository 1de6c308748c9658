#include "DBTestUtil.h"

#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Schemalift/Testing.h"
#include "Viewhub/DBSchema.h"
#include "krt/Testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace DoorwardTest {

namespace {

void OpenWith(Rowvault::CSQLite3Conn& conn, const std::string& path, const std::string& key)
{
    conn.Open(path, !key.empty(), key);
}

std::string Text(const Rowvault::CSQLite3Recordset& rs, int col)
{
    return rs.IsNull(col) ? "<null>" : rs.GetString(col);
}

} // namespace

CDBKeys::CDBKeys(const std::string& moduleKey, const std::string& maintainSecret)
{
    Rowvault::Testing::SetStaticKey(moduleKey);
    Schemalift::Testing::SetMaintainDBSecret(maintainSecret);
}

CDBKeys::~CDBKeys()
{
    Rowvault::Testing::Reset();
    Schemalift::Testing::Reset();
    krt::Testing::ClearFaults();
}

void MakeDB(const std::string& path, const std::string& key, const std::string& dbName, const std::string& version,
            const std::string& extraSql)
{
    namespace DBSchema = Viewhub::DBSchema;
    ASSERT_FALSE(DBSchema::TablesFor(dbName).empty()) << dbName;
    Rowvault::CSQLite3Conn conn;
    OpenWith(conn, path, key);
    for (const DBSchema::TableDecl& decl : DBSchema::TablesFor(dbName))
        conn.Execute(decl.createSql);
    for (const DBSchema::UnitRow& row : DBSchema::UnitRows(dbName))
        conn.Execute(DBSchema::kUnitInsertSql, {Rowvault::CSQLite3Value(row.key), Rowvault::CSQLite3Value(row.value)});
    conn.Execute("UPDATE Unit SET Value = ? WHERE Key = 'version'", {Rowvault::CSQLite3Value(version)});
    if (!extraSql.empty())
        conn.Execute(extraSql);
}

bool OpensWith(const std::string& path, const std::string& key)
{
    if (!Exists(path))
        return false;
    try {
        Rowvault::CSQLite3Conn conn;
        OpenWith(conn, path, key);
        Rowvault::CSQLite3Recordset rs;
        conn.Query("PRAGMA quick_check", rs);
        return !rs.IsEOF() && rs.GetString(0) == "ok";
    } catch (const Rowvault::CSQlite3Error&) {
        return false;
    }
}

std::string ValueOf(const std::string& path, const std::string& key, const std::string& sql)
{
    if (!Exists(path))
        return "<fail>";
    try {
        Rowvault::CSQLite3Conn conn;
        OpenWith(conn, path, key);
        Rowvault::CSQLite3Recordset rs;
        conn.Query(sql, rs);
        return rs.IsEOF() ? "<none>" : Text(rs, 0);
    } catch (const Rowvault::CSQlite3Error&) {
        return "<fail>";
    }
}

std::vector<std::string> RowsOf(const std::string& path, const std::string& key, const std::string& sql)
{
    std::vector<std::string> rows;
    if (!Exists(path))
        return rows;
    try {
        Rowvault::CSQLite3Conn conn;
        OpenWith(conn, path, key);
        Rowvault::CSQLite3Recordset rs;
        conn.Query(sql, rs);
        for (; !rs.IsEOF(); rs.Next()) {
            std::string row;
            for (int i = 0; i < rs.GetFieldCount(); ++i)
                row += (i ? "|" : "") + Text(rs, i);
            rows.push_back(row);
        }
    } catch (const Rowvault::CSQlite3Error&) {
        rows.clear();
    }
    return rows;
}

std::vector<std::string> ObjectsOf(const std::string& path, const std::string& key)
{
    return RowsOf(path, key,
                  "SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE "
                  "'sqlite_%' ORDER BY name");
}

QByteArray Bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    ASSERT_EQ(bytes.size(), file.write(bytes));
}

} // namespace DoorwardTest
