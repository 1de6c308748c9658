#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The schedule templates (table ACCSchedule): one week plan and up to four holiday groups
// under a name.
namespace Doorward {

// One row of ACCSchedule.
struct ScheduleInfo {
    std::string schedule_guid;
    std::string schedule_name;
    int32_t schedule_index = 0;
    std::string week_time_guid;     // the template's week plan
    std::string holiday_group_guid; // its holiday groups' GUIDs joined by ";", none after the last
    std::string mark;               // free remark
};
// The name the schedule managers know the record by.
using ACCScheduleStruct = ScheduleInfo;

namespace ACCScheduleSession {

bool BeginTransaction();
bool CommitTransaction();

bool DeleteAllSchedule();
bool AddSchedule(const ScheduleInfo& schedule);
// Rewrites every column but the key; true also when there is no such row.
bool ModifyScheduleByScheduleGuid(const ScheduleInfo& schedule);
bool DeleteScheduleByScheduleGuid(std::string scheduleGuid);
// schedules is emptied first, so it is empty after a failure.
bool QueryAllSchedule(std::vector<ScheduleInfo>& schedules);

// Replaces every row by schedules, all in one transaction: on any failure the old rows stay.
bool ReplaceAllSchedule(const std::vector<ScheduleInfo>& schedules);

} // namespace ACCScheduleSession
} // namespace Doorward
