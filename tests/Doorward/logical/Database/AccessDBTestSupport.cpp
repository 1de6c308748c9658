#include "AccessDBTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

namespace DoorwardTest {

void CreateAccessControlDB(const std::string& path)
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(path, true, std::string());
    conn.Begin();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        conn.Execute(decl.createSql);
    for (const Viewhub::DBSchema::UnitRow& row : Viewhub::DBSchema::UnitRows(Viewhub::DBSchema::kAccessControlDBName))
        conn.Execute(Viewhub::DBSchema::kUnitInsertSql, {row.key, row.value});
    ASSERT_TRUE(conn.Commit());
}

void CAccessDBTest::SetUp()
{
    Rowvault::Testing::Reset();
    Keel::Testing::ResetUtilHooks();
    Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
    ASSERT_NO_THROW(CreateAccessControlDB(DBPath()));
    ASSERT_NO_THROW(m_raw.Open(DBPath(), true, std::string()));
}

void CAccessDBTest::TearDown()
{
    Keel::Testing::ResetSingleton<Doorward::CAccessControllerDBConn>();
    m_raw.Close();
    Rowvault::Testing::Reset();
    Keel::Testing::ResetUtilHooks();
}

std::string CAccessDBTest::DBPath() const
{
    return m_home.PathUtf8() + Viewhub::DBSchema::kAccessControlDBName;
}

Rowvault::CSQLite3Conn& CAccessDBTest::Raw()
{
    return m_raw;
}

int CAccessDBTest::CountRows(const std::string& table, const std::string& where,
                             const std::vector<Rowvault::CSQLite3Value>& values)
{
    Rowvault::CSQLite3Recordset rs;
    const std::string sql = "SELECT count(*) FROM " + table + (where.empty() ? std::string() : " WHERE " + where);
    m_raw.Query(sql, values, rs);
    return rs.GetInt(0);
}

void CAccessDBTest::RefuseRowsWhere(const std::string& table, const std::string& op, const std::string& condition)
{
    m_raw.Execute("CREATE TRIGGER refuse_" + op + "_" + table + " BEFORE " + op + " ON " + table + " WHEN " +
                  condition + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
}

} // namespace DoorwardTest
