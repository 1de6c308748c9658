#include "logical/Database/ACCScheduleHolidayGroupSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ACCScheduleHolidayGroupSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kInsertSql[] = "INSERT INTO ACCScheduleHolidayGroup (holiday_group_guid, holiday_group_name, mark, "
                          "holiday_group_index) VALUES(?, ?, ?, ?) ";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::vector<CSQLite3Value> InsertValues(const ScheduleHolidayGroupInfo& group)
{
    return {group.holiday_group_guid, group.holiday_group_name, group.mark, group.holiday_group_index};
}

ScheduleHolidayGroupInfo ReadRow(const CSQLite3Recordset& rs)
{
    ScheduleHolidayGroupInfo group;
    group.holiday_group_guid = rs.GetString(0);
    group.holiday_group_name = rs.GetString(1);
    group.mark = rs.GetString(2);
    group.holiday_group_index = rs.GetInt(3);
    return group;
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

bool DeleteAllHolidayGroup()
{
    return Conn().Execute("DELETE FROM ACCScheduleHolidayGroup", {});
}

bool AddHolidayGroup(const ScheduleHolidayGroupInfo& group)
{
    return Conn().Execute(kInsertSql, InsertValues(group));
}

bool ModifyHolidayGroupByHolidayGroupGuid(const ScheduleHolidayGroupInfo& group)
{
    return Conn().Execute("UPDATE ACCScheduleHolidayGroup SET  holiday_group_name = ?, mark = ?,  "
                          "holiday_group_index = ? WHERE holiday_group_guid = ?",
                          {group.holiday_group_name, group.mark, group.holiday_group_index, group.holiday_group_guid});
}

bool DeleteHolidayGroupByHolidayGroupGuid(std::string groupGuid)
{
    return Conn().Execute("DELETE FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ? ", {groupGuid});
}

bool QueryHolidayGroupByHolidayGroupGuid(ScheduleHolidayGroupInfo& group, std::string groupGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ?", {groupGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        group = ReadRow(rs);
    return true;
}

bool QueryAllHolidayGroup(std::vector<ScheduleHolidayGroupInfo>& groups)
{
    groups.clear();
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM ACCScheduleHolidayGroup", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        groups.push_back(ReadRow(rs));
    return true;
}

bool ReplaceAllHolidayGroup(const std::vector<ScheduleHolidayGroupInfo>& groups)
{
    if (!Conn().Begin())
        return false;
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(groups.size());
    for (const ScheduleHolidayGroupInfo& group : groups)
        rows.push_back(InsertValues(group));
    const bool ok = DeleteAllHolidayGroup() && (rows.empty() || Conn().ExecuteBatch(kInsertSql, rows));
    if (!ok)
        Conn().Rollback();
    return Conn().Commit() && ok;
}

} // namespace ACCScheduleHolidayGroupSession
} // namespace Doorward
