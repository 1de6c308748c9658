#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The holiday groups (table ACCScheduleHolidayGroup): named sets of holidays that schedule
// templates use. The holidays themselves are in ACCScheduleHolidaySession.
namespace Doorward {

// One row of ACCScheduleHolidayGroup.
struct ScheduleHolidayGroupInfo {
    std::string holiday_group_guid;
    std::string holiday_group_name;
    std::string mark; // free remark
    int32_t holiday_group_index = 0;
};
// The name the schedule managers know the record by.
using ACCScheduleHolidayGroupStruct = ScheduleHolidayGroupInfo;

namespace ACCScheduleHolidayGroupSession {

bool BeginTransaction();
bool CommitTransaction();

bool DeleteAllHolidayGroup();
bool AddHolidayGroup(const ScheduleHolidayGroupInfo& group);
// Rewrites name, remark and index of the group's row; true also when there is no such row.
bool ModifyHolidayGroupByHolidayGroupGuid(const ScheduleHolidayGroupInfo& group);
// Deletes the group's row only; its holidays are the caller's second step.
bool DeleteHolidayGroupByHolidayGroupGuid(std::string groupGuid);
// Fills group from the group's row; left as it was (and true) when there is none.
bool QueryHolidayGroupByHolidayGroupGuid(ScheduleHolidayGroupInfo& group, std::string groupGuid);
// groups is emptied first, so it is empty after a failure.
bool QueryAllHolidayGroup(std::vector<ScheduleHolidayGroupInfo>& groups);

// Replaces every row by groups, all in one transaction: on any failure the old rows stay.
bool ReplaceAllHolidayGroup(const std::vector<ScheduleHolidayGroupInfo>& groups);

} // namespace ACCScheduleHolidayGroupSession
} // namespace Doorward
