#include "logical/Database/ACCScheduleHolidaySession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include <charconv>
#include <sstream>

namespace Doorward {

std::string Int64ToString(int64_t value)
{
    std::stringstream out;
    out << value;
    return out.str();
}

namespace ACCScheduleHolidaySession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kInsertSql[] = "INSERT INTO ACCScheduleHoliday (holiday_guid, holiday_group_guid, holiday_index, "
                          "start_date, end_date, time_group) VALUES(?, ?, ?, ?,?,?) ";
const char kByGroupSql[] = "SELECT * FROM ACCScheduleHoliday WHERE holiday_group_guid = ?";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::vector<CSQLite3Value> InsertValues(const ScheduleHolidayInfo& holiday)
{
    return {holiday.holiday_guid,
            holiday.holiday_group_guid,
            holiday.holiday_index,
            Int64ToString(holiday.start_date),
            Int64ToString(holiday.end_date),
            holiday.time_group};
}

// A date column back to seconds: the whole text must be a decimal number, else 0.
int64_t DateOf(const std::string& text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result parsed = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
        return 0;
    return value;
}

} // namespace

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

bool DeleteAllHoliday()
{
    return Conn().Execute("DELETE FROM ACCScheduleHoliday", {});
}

int QueryHolidayCount()
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT COUNT(*) FROM ACCScheduleHoliday", rs))
        return -1;
    return rs.IsEOF() ? 0 : rs.GetInt(0);
}

bool AddHoliday(const ScheduleHolidayInfo& holiday)
{
    return Conn().Execute(kInsertSql, InsertValues(holiday));
}

bool ModifyHolidayByHolidayGuid(const ScheduleHolidayInfo& holiday)
{
    return Conn().Execute(
        "UPDATE ACCScheduleHoliday SET  start_date = ?, end_date = ?, time_group = ? WHERE holiday_guid = ?",
        {Int64ToString(holiday.start_date), Int64ToString(holiday.end_date), holiday.time_group, holiday.holiday_guid});
}

bool DeleteHolidayByHolidayGuid(std::string holidayGuid)
{
    if (holidayGuid.empty())
        return false;
    return Conn().Execute("DELETE FROM ACCScheduleHoliday WHERE holiday_guid = ? ", {holidayGuid});
}

bool DeleteHolidayByHolidayGroupGuid(std::string groupGuid)
{
    if (groupGuid.empty())
        return false;
    return Conn().Execute("DELETE FROM ACCScheduleHoliday WHERE holiday_group_guid = ? ", {groupGuid});
}

bool QueryHolidayGuidsByHolidayGroupGuid(std::map<std::string, bool>& holidayGuids, std::string groupGuid)
{
    if (groupGuid.empty())
        return false;
    holidayGuids.clear();
    CSQLite3Recordset rs;
    if (!Conn().Query(kByGroupSql, {groupGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        holidayGuids[rs.GetString(0)] = true;
    return true;
}

bool QueryHolidayByHolidayGroupGuid(std::vector<ScheduleHolidayInfo>& holidays, std::string groupGuid)
{
    if (groupGuid.empty())
        return false;
    holidays.clear();
    CSQLite3Recordset rs;
    if (!Conn().Query(kByGroupSql, {groupGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        ScheduleHolidayInfo holiday;
        holiday.holiday_guid = rs.GetString(0);
        holiday.holiday_group_guid = rs.GetString(1);
        holiday.holiday_index = rs.GetInt(2);
        holiday.start_date = DateOf(rs.GetString(3));
        holiday.end_date = DateOf(rs.GetString(4));
        holiday.time_group = rs.GetString(5);
        holidays.push_back(std::move(holiday));
    }
    return true;
}

bool ReplaceAllHoliday(const std::vector<ScheduleHolidayInfo>& holidays)
{
    if (!Conn().Begin())
        return false;
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(holidays.size());
    for (const ScheduleHolidayInfo& holiday : holidays)
        rows.push_back(InsertValues(holiday));
    const bool ok = DeleteAllHoliday() && (rows.empty() || Conn().ExecuteBatch(kInsertSql, rows));
    if (!ok)
        Conn().Rollback();
    return Conn().Commit() && ok;
}

} // namespace ACCScheduleHolidaySession
} // namespace Doorward
