#pragma once

// Shared pieces of the event-database tests: a fresh data folder and fresh event-database
// objects per test, and small readers that look at the files directly, past the objects
// under test.

#include "TempHome.h"

#include "logical/Database/ACSEvent/ACSEventRecords.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace DoorwardTest {

class CEventDBTest : public CTempHomeTest {
protected:
    void SetUp() override { ResetObjects(); }
    void TearDown() override
    {
        ResetObjects();
        Rowvault::Testing::Reset();
    }

    // Forgets every open connection and the lists, as at a new start.
    static void ResetObjects()
    {
        Keel::Testing::ResetSingleton<Doorward::CDatabaseEventQueryOperate>();
        Keel::Testing::ResetSingleton<Doorward::CEventDBConn>();
    }

    static Doorward::CDatabaseEventQueryOperate& EventDBs()
    {
        return *Keel::CSingleton<Doorward::CDatabaseEventQueryOperate>::Instance();
    }

    std::string PathOf(const std::string& name) const { return m_home.PathUtf8() + name; }

    // A local date-time text ("yyyy-MM-dd hh:mm:ss") as seconds.
    static int64_t At(const std::string& text)
    {
        const time_t t = Keel::TimeUtil::StrDatetime2TimeT(text);
        EXPECT_NE(t, -1) << text;
        return t;
    }

    static Doorward::ACCAlarmInfoStruct Event(const std::string& id, int64_t time)
    {
        Doorward::ACCAlarmInfoStruct e;
        e.Id = id;
        e.tmTime = time;
        e.iMajor = 3;
        e.iMinor = 2;
        e.iEventCode = 0x30002;
        return e;
    }

    // The Ids held by ACCAlarm of a file, read on a connection of the test's own.
    std::set<std::string> IdsInFile(const std::string& name) const
    {
        std::set<std::string> ids;
        Rowvault::CSQLite3Conn conn;
        Rowvault::CSQLite3Recordset rs;
        conn.Open(PathOf(name), true, std::string());
        conn.Query("SELECT Id FROM ACCAlarm", rs);
        for (; !rs.IsEOF(); rs.Next())
            ids.insert(rs.GetString(0));
        return ids;
    }

    // One text column of one row of a file, by a query with bound values.
    std::string ValueInFile(const std::string& name, const std::string& sql,
                            const std::vector<Rowvault::CSQLite3Value>& params) const
    {
        Rowvault::CSQLite3Conn conn;
        Rowvault::CSQLite3Recordset rs;
        conn.Open(PathOf(name), true, std::string());
        conn.Query(sql, params, rs);
        return rs.IsEOF() ? std::string("<no row>") : rs.GetString(0);
    }
};

} // namespace DoorwardTest
