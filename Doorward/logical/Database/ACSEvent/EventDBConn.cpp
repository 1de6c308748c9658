#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Viewhub/DBCheckOperation.h"

#include "Keel/FileUtil.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/DBSchema.h"

#include <sqlite3.h>

namespace Doorward {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

std::string ShortDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

const char kLocalToUTCFunction[] = "doorward_local_time_to_utc";

// The SQL function of the conversion: a local "yyyy-MM-dd hh:mm:ss" text becomes the UTC text
// of the same second; every other value comes back unchanged.
void LocalTimeToUTC(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1)
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const time_t t = text ? Keel::TimeUtil::StrDatetime2TimeT(text) : -1;
        if (t != -1) {
            const std::string utc = Keel::TimeUtil::TimeT2StrUTCDatetime(t);
            sqlite3_result_text(context, utc.data(), static_cast<int>(utc.size()), SQLITE_TRANSIENT);
            return;
        }
    }
    sqlite3_result_value(context, argv[0]);
}

} // namespace

bool CEventDBConn::ConvertLocalTimesToUTC(CSQLite3Conn& conn)
{
    sqlite3* db = conn.GetConnectPtr();
    if (!db || sqlite3_create_function_v2(db, kLocalToUTCFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                          LocalTimeToUTC, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    bool ok = conn.Begin();
    if (ok) {
        try {
            conn.Execute(std::string("UPDATE ACCAlarm SET tmTime = ") + kLocalToUTCFunction + "(tmTime)");
            ok = conn.Commit();
        } catch (const CSQlite3Error&) {
            conn.Rollback();
            ok = false;
        }
    }
    // The connection may live on; it keeps no function of ours.
    sqlite3_create_function_v2(db, kLocalToUTCFunction, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    return ok;
}

bool CEventDBConn::CreateTables(CSQLite3Conn& conn)
{
    try {
        Viewhub::DeclareSchema(conn, Viewhub::DBSchema::kEventDBName);
        return true;
    } catch (const CSQlite3Error&) {
        return false;
    }
}

bool CEventDBConn::CreateEventDB(const std::string& week, bool createTables)
{
    KRT_Guard guard(m_mutex);
    const std::string name = Viewhub::DBSchema::kEventDBFilePrefix + week;
    if (week.empty() || !IsPlainFileName(name))
        return false;
    m_name = name;
    try {
        m_conn.Open(Keel::FileUtil::GetCurExeDirUtf8() + name, true, std::string());
    } catch (const CSQlite3Error&) {
        return false;
    }
    const bool ok = !createTables || CreateTables(m_conn);
    m_conn.Close();
    return ok;
}

bool CEventDBConn::CreateEventDBAt(const std::string& path)
{
    CSQLite3Conn conn;
    try {
        conn.Open(path, true, std::string());
    } catch (const CSQlite3Error&) {
        return false;
    }
    return CreateTables(conn);
}

bool CEventDBConn::Execute(const std::string& sql)
{
    KRT_Guard guard(m_mutex);
    try {
        return m_conn.Execute(sql);
    } catch (const CSQlite3Error&) {
        return false;
    }
}

bool CEventDBConn::Query(const std::string& sql, CSQLite3Recordset& rs)
{
    KRT_Guard guard(m_mutex);
    try {
        return m_conn.Query(sql, rs);
    } catch (const CSQlite3Error&) {
        return false;
    }
}

std::string CEventDBConn::GetLastDBName() const
{
    KRT_Guard guard(m_mutex);
    return m_name;
}

std::string CEventDBConn::WeekOf(const QDate& date)
{
    const int day = date.dayOfWeek(); // 1 Monday ... 7 Sunday
    return ShortDate(date.addDays(1 - day)) + "_" + ShortDate(date.addDays(7 - day));
}

std::string CEventDBConn::WeekOf(time_t t)
{
    struct tm local {};
    if (!localtime_r(&t, &local))
        return std::string();
    // Every live event asks for its week, mostly of one day: the day's week is formed once.
    struct LastDay {
        int year = -1;
        int yday = -1;
        std::string week;
    };
    thread_local LastDay last;
    if (local.tm_year != last.year || local.tm_yday != last.yday) {
        last.week = WeekOf(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
        last.year = local.tm_year;
        last.yday = local.tm_yday;
    }
    return last.week;
}

std::string CEventDBConn::DBNameOf(time_t t)
{
    const std::string week = WeekOf(t);
    return week.empty() ? std::string() : Viewhub::DBSchema::kEventDBFilePrefix + week;
}

bool CEventDBConn::IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace Doorward
