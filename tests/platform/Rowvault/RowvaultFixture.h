#pragma once

#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"

#include "TempHome.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace RowvaultTest {

// Every test starts in its own data folder with plain files and no fault rules.
class CRowvaultTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        Rowvault::Testing::Reset();
        Rowvault::Testing::SetStaticKey("");
    }
    void TearDown() override { Rowvault::Testing::Reset(); }

    std::string PathOf(const std::string& name) const { return m_home.PathUtf8() + name; }

    // Creates (or opens) a file and runs the statements on it.
    void MakeDb(const std::string& path, const std::vector<std::string>& statements)
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, "");
        for (const std::string& sql : statements)
            conn.Execute(sql);
    }

    static int CountRows(Rowvault::CSQLite3Conn& conn, const std::string& table)
    {
        Rowvault::CSQLite3Recordset rs;
        conn.Query("SELECT count(*) FROM " + table, rs);
        return rs.GetInt(0);
    }

    int CountRowsIn(const std::string& path, const std::string& table)
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(path, true, "");
        return CountRows(conn, table);
    }
};

} // namespace RowvaultTest
