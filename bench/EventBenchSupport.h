#pragma once

// Shared pieces of the event-store benchmarks: a data folder of their own, realistic event
// rows, and the bare engine calls the store is measured against.

#include "logical/Database/ACSEvent/ACSEventRecords.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/CodePage.h"
#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include "Rowvault/SQLite3Conn.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace DoorwardBench {

// Points the data folder at a fresh temporary folder for the whole run.
class CBenchHome {
public:
    CBenchHome()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        setenv("DOORWARD_HOME", Path().c_str(), 1);
    }
    std::string Path() const { return m_dir.path().toStdString() + "/"; }

private:
    QTemporaryDir m_dir;
};

// One event as the alarm manager stores it: GUIDs, names, a card and a holder.
inline Doorward::ACCAlarmInfoStruct MakeEvent(uint64_t k, int64_t time)
{
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08llX-5E1A-4C8B-9B7A-%012llX", static_cast<unsigned long long>(k & 0xFFFFFFFF),
                  static_cast<unsigned long long>(k));
    const int device = static_cast<int>(k % 16);
    const int door = static_cast<int>(k % 4);
    Doorward::ACCAlarmInfoStruct e;
    e.Id = guid;
    e.IdAlarm = static_cast<int32_t>(k);
    e.iMajor = 3;
    e.iMinor = k % 5 == 0 ? 13 : 2;
    e.iEventCode = 0x30000 + e.iMinor;
    e.tmTime = time;
    e.IdHost = "0F7C2B44-5E1A-4C8B-9B7A-00000000000" + std::to_string(device % 10);
    e.HostName = "Access controller " + std::to_string(device);
    e.iDoorNo = door + 1;
    e.IdDoor = "1A2B3C4D-0000-4000-8000-0000000000" + std::to_string(10 + door);
    e.DoorName = "Door " + std::to_string(door + 1) + " of controller " + std::to_string(device);
    e.iCardReaderType = 1;
    e.iCardReaderNo = door * 2 + 1;
    e.IdCardReader = "2B3C4D5E-0000-4000-8000-0000000000" + std::to_string(10 + door);
    e.CardReaderName = "Reader " + std::to_string(door * 2 + 1);
    e.CardNo = std::to_string(3000000000ULL + k % 5000);
    e.CardHolder = "Holder " + std::to_string(k % 5000);
    e.IdCardHolder = "3C4D5E6F-0000-4000-8000-00000000" + std::to_string(1000 + k % 5000);
    e.IdOrgnization = "4D5E6F70-0000-4000-8000-000000000001";
    e.OrgnizationName = "Engineering";
    e.iDirection = 1;
    e.SerialNo = static_cast<uint32_t>(k);
    e.Mac = "00:11:22:33:44:55";
    return e;
}

// The same INSERT as the store, prepared once and bound by hand for each row.
class CBareInserter {
public:
    explicit CBareInserter(sqlite3* db) : m_db(db)
    {
        const char* sql =
            "INSERT INTO ACCAlarm ('Id','IdAlarm','iMajor','iMinor','iEventCode','tmTime','IdHost','HostName',"
            "'iSubDevNo','iDoorNo','IdDoor','DoorName','iCardReaderType','iCardReaderNo','IdCardReader',"
            "'CardReaderName','iAlarmInNo','IdAlarmIn','AlarmInName','iAlarmOutNo','CardNo','CardHolder',"
            "'IdCardHolder','iDirection','iVerifyNo','iRoleId','iWhiteListNo','iReportChannel','iCaseSensorNo',"
            "'PicData','PicData2','PicChannel','iEventType','EnterNum','ExitNum','TrigCamera','SetAttendancePoint',"
            "'CardType','IdOrgnization','OrgnizationName','Mac','SwipeCardType','SerialNo') "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~CBareInserter() { sqlite3_finalize(m_stmt); }
    CBareInserter(const CBareInserter&) = delete;
    CBareInserter& operator=(const CBareInserter&) = delete;

    void Insert(const Doorward::ACCAlarmInfoStruct& e)
    {
        int i = 0;
        Text(++i, e.Id);
        sqlite3_bind_int64(m_stmt, ++i, static_cast<uint32_t>(e.IdAlarm));
        sqlite3_bind_int(m_stmt, ++i, e.iMajor);
        sqlite3_bind_int(m_stmt, ++i, e.iMinor);
        sqlite3_bind_int(m_stmt, ++i, e.iEventCode);
        const std::string time = Doorward::EventDBSession::TimeText(e.tmTime);
        Text(++i, time);
        Text(++i, e.IdHost);
        const std::string host = Keel::LocalToUTF8(e.HostName);
        Text(++i, host);
        sqlite3_bind_int(m_stmt, ++i, e.iSubDevNo);
        sqlite3_bind_int(m_stmt, ++i, e.iDoorNo);
        Text(++i, e.IdDoor);
        const std::string door = Keel::LocalToUTF8(e.DoorName);
        Text(++i, door);
        sqlite3_bind_int(m_stmt, ++i, e.iCardReaderType);
        sqlite3_bind_int(m_stmt, ++i, e.iCardReaderNo);
        Text(++i, e.IdCardReader);
        const std::string reader = Keel::LocalToUTF8(e.CardReaderName);
        Text(++i, reader);
        sqlite3_bind_int(m_stmt, ++i, e.iAlarmInNo);
        Text(++i, e.IdAlarmIn);
        const std::string alarmIn = Keel::LocalToUTF8(e.AlarmInName);
        Text(++i, alarmIn);
        sqlite3_bind_int(m_stmt, ++i, e.iAlarmOutNo);
        Text(++i, e.CardNo);
        const std::string holder = Keel::LocalToUTF8(e.CardHolder);
        Text(++i, holder);
        Text(++i, e.IdCardHolder);
        sqlite3_bind_int(m_stmt, ++i, e.iDirection);
        sqlite3_bind_int(m_stmt, ++i, e.iVerifyNo);
        sqlite3_bind_int(m_stmt, ++i, e.iRoleId);
        sqlite3_bind_int(m_stmt, ++i, e.iWhiteListNo);
        sqlite3_bind_int(m_stmt, ++i, e.iReportChannel);
        sqlite3_bind_int(m_stmt, ++i, e.iCaseSensorNo);
        Text(++i, e.PicData);
        Text(++i, e.PicData2);
        Text(++i, e.PicChannel);
        sqlite3_bind_int(m_stmt, ++i, e.iEventType);
        sqlite3_bind_int(m_stmt, ++i, e.EnterNum);
        sqlite3_bind_int(m_stmt, ++i, e.ExitNum);
        sqlite3_bind_int(m_stmt, ++i, e.TrigCamera);
        sqlite3_bind_int(m_stmt, ++i, e.SetAttendancePoint);
        sqlite3_bind_int(m_stmt, ++i, e.CardType);
        Text(++i, e.IdOrgnization);
        const std::string org = Keel::LocalToUTF8(e.OrgnizationName);
        Text(++i, org);
        Text(++i, e.Mac);
        sqlite3_bind_int(m_stmt, ++i, e.SwipeCardType);
        sqlite3_bind_int64(m_stmt, ++i, e.SerialNo);
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
    }

private:
    void Text(int index, const std::string& text)
    {
        // The texts live until the step inside Insert.
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

inline void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Makes the week file of that time the current event file, as the module's start does.
inline bool MakeCurrentEventFile(int64_t time)
{
    const std::string week = Doorward::CEventDBConn::WeekOf(static_cast<time_t>(time));
    Doorward::CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<Doorward::CDatabaseEventQueryOperate>::Instance();
    if (!Keel::CSingleton<Doorward::CEventDBConn>::Instance()->CreateEventDB(week, true) ||
        !dbs.SetCurrentDB("EventDB_" + week))
        return false;
    dbs.AddDBName("EventDB_" + week);
    return true;
}

// Events [0, count) at time(k), into one weekly file per week as the store names them, each
// week in one transaction; the files are registered with the search as start-up does. Gives
// the files' names, oldest first.
template <class TimeOf>
std::vector<std::string> FillWeeklyEventFiles(const std::string& folder, int64_t count, TimeOf timeOf)
{
    std::unique_ptr<Rowvault::CSQLite3Conn> conn;
    std::unique_ptr<CBareInserter> inserter;
    std::string current;
    std::vector<std::string> names;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t t = timeOf(k);
        const std::string name = Doorward::CEventDBConn::DBNameOf(static_cast<time_t>(t));
        if (name != current) {
            if (conn)
                Exec(conn->GetConnectPtr(), "COMMIT");
            inserter.reset();
            conn.reset();
            if (!Keel::CSingleton<Doorward::CEventDBConn>::Instance()->CreateEventDB(
                    Doorward::CEventDBConn::WeekOf(static_cast<time_t>(t)), true))
                throw std::runtime_error("cannot make " + name);
            conn = std::make_unique<Rowvault::CSQLite3Conn>();
            conn->Open(folder + name, true, std::string());
            inserter = std::make_unique<CBareInserter>(conn->GetConnectPtr());
            Exec(conn->GetConnectPtr(), "BEGIN");
            current = name;
            names.push_back(name);
        }
        inserter->Insert(MakeEvent(static_cast<uint64_t>(k), t));
    }
    if (conn)
        Exec(conn->GetConnectPtr(), "COMMIT");
    inserter.reset();
    conn.reset();
    Keel::CSingleton<Doorward::CDatabaseEventQueryOperate>::Instance()->SetDBNames(names);
    return names;
}

} // namespace DoorwardBench
