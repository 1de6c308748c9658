#include "logical/Database/ACCScheduleSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ACCScheduleSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kInsertSql[] = "INSERT INTO ACCSchedule (schedule_guid, schedule_name, schedule_index, week_time_guid, "
                          "holiday_group_guid, mark) VALUES(?, ?, ?,?,?,?) ";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::vector<CSQLite3Value> InsertValues(const ScheduleInfo& schedule)
{
    return {schedule.schedule_guid,  schedule.schedule_name,      schedule.schedule_index,
            schedule.week_time_guid, schedule.holiday_group_guid, schedule.mark};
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

bool DeleteAllSchedule()
{
    return Conn().Execute("DELETE FROM ACCSchedule", {});
}

bool AddSchedule(const ScheduleInfo& schedule)
{
    return Conn().Execute(kInsertSql, InsertValues(schedule));
}

bool ModifyScheduleByScheduleGuid(const ScheduleInfo& schedule)
{
    return Conn().Execute("UPDATE ACCSchedule SET schedule_name = ?,  schedule_index = ?, week_time_guid = ?, "
                          "holiday_group_guid = ?, mark = ? WHERE schedule_guid = ?",
                          {schedule.schedule_name, schedule.schedule_index, schedule.week_time_guid,
                           schedule.holiday_group_guid, schedule.mark, schedule.schedule_guid});
}

bool DeleteScheduleByScheduleGuid(std::string scheduleGuid)
{
    return Conn().Execute("DELETE FROM ACCSchedule WHERE schedule_guid = ? ", {scheduleGuid});
}

bool QueryAllSchedule(std::vector<ScheduleInfo>& schedules)
{
    schedules.clear();
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM ACCSchedule", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        ScheduleInfo schedule;
        schedule.schedule_guid = rs.GetString(0);
        schedule.schedule_name = rs.GetString(1);
        schedule.schedule_index = rs.GetInt(2);
        schedule.week_time_guid = rs.GetString(3);
        schedule.holiday_group_guid = rs.GetString(4);
        schedule.mark = rs.GetString(5);
        schedules.push_back(std::move(schedule));
    }
    return true;
}

bool ReplaceAllSchedule(const std::vector<ScheduleInfo>& schedules)
{
    if (!Conn().Begin())
        return false;
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(schedules.size());
    for (const ScheduleInfo& schedule : schedules)
        rows.push_back(InsertValues(schedule));
    const bool ok = DeleteAllSchedule() && (rows.empty() || Conn().ExecuteBatch(kInsertSql, rows));
    if (!ok)
        Conn().Rollback();
    return Conn().Commit() && ok;
}

} // namespace ACCScheduleSession
} // namespace Doorward
