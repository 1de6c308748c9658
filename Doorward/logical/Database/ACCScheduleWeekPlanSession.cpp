#include "logical/Database/ACCScheduleWeekPlanSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ACCScheduleWeekPlanSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kInsertSql[] =
    "INSERT INTO ACCScheduleWeekPlan (week_time_guid, week_time_index, week_time_name, monday_time_group, "
    "tuesday_time_group, wednessday_time_group, thursday_time_group, friday_time_group, saturday_time_group, "
    "sunday_time_group, mark) VALUES (?, ?, ?,?,?,?,?,?,?, ?,?) ";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::vector<CSQLite3Value> InsertValues(const ScheduleWeekPlanInfo& plan)
{
    return {plan.week_time_guid,
            plan.week_time_index,
            plan.week_time_name,
            plan.monday_time_group,
            plan.tuesday_time_group,
            plan.wednessday_time_group,
            plan.thursday_time_group,
            plan.friday_time_group,
            plan.saturday_time_group,
            plan.sunday_time_group,
            plan.mark};
}

ScheduleWeekPlanInfo ReadRow(const CSQLite3Recordset& rs)
{
    ScheduleWeekPlanInfo plan;
    plan.week_time_guid = rs.GetString(0);
    plan.week_time_index = rs.GetInt(1);
    plan.week_time_name = rs.GetString(2);
    plan.monday_time_group = rs.GetString(3);
    plan.tuesday_time_group = rs.GetString(4);
    plan.wednessday_time_group = rs.GetString(5);
    plan.thursday_time_group = rs.GetString(6);
    plan.friday_time_group = rs.GetString(7);
    plan.saturday_time_group = rs.GetString(8);
    plan.sunday_time_group = rs.GetString(9);
    plan.mark = rs.GetString(10);
    return plan;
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

bool DeleteAllWeekPlan()
{
    return Conn().Execute("DELETE FROM ACCScheduleWeekPlan", {});
}

bool AddWeekPlan(const ScheduleWeekPlanInfo& plan)
{
    return Conn().Execute(kInsertSql, InsertValues(plan));
}

bool ModifyWeekPlan(const ScheduleWeekPlanInfo& plan)
{
    return Conn().Execute(
        "UPDATE ACCScheduleWeekPlan SET week_time_index = ?,  week_time_name = ?, monday_time_group = ?, "
        "tuesday_time_group = ?, wednessday_time_group = ?, thursday_time_group = ?, friday_time_group = ?, "
        "saturday_time_group = ?, sunday_time_group = ?, mark = ? WHERE week_time_guid = ?",
        {plan.week_time_index, plan.week_time_name, plan.monday_time_group, plan.tuesday_time_group,
         plan.wednessday_time_group, plan.thursday_time_group, plan.friday_time_group, plan.saturday_time_group,
         plan.sunday_time_group, plan.mark, plan.week_time_guid});
}

bool DeleteWeekPlanByWeekTimeGuid(std::string weekTimeGuid)
{
    return Conn().Execute("DELETE FROM ACCScheduleWeekPlan WHERE week_time_guid = ? ", {weekTimeGuid});
}

bool QueryWeekPlanByWeekTimeGuid(ScheduleWeekPlanInfo& plan, std::string weekTimeGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM ACCScheduleWeekPlan WHERE week_time_guid = ? ", {weekTimeGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        plan = ReadRow(rs);
    return true;
}

bool QueryAllWeekPlan(std::vector<ScheduleWeekPlanInfo>& plans)
{
    plans.clear();
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM ACCScheduleWeekPlan", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        plans.push_back(ReadRow(rs));
    return true;
}

bool ReplaceAllWeekPlan(const std::vector<ScheduleWeekPlanInfo>& plans)
{
    if (!Conn().Begin())
        return false;
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(plans.size());
    for (const ScheduleWeekPlanInfo& plan : plans)
        rows.push_back(InsertValues(plan));
    const bool ok = DeleteAllWeekPlan() && (rows.empty() || Conn().ExecuteBatch(kInsertSql, rows));
    if (!ok)
        Conn().Rollback();
    return Conn().Commit() && ok;
}

} // namespace ACCScheduleWeekPlanSession
} // namespace Doorward
