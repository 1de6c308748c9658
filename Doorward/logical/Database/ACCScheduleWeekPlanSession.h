#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The week plans (table ACCScheduleWeekPlan): per weekday the time segments in which access
// is allowed.
namespace Doorward {

// One row of ACCScheduleWeekPlan. The members follow the managers' order, not the columns'
// (the name comes after the days here, before them in the table).
struct ScheduleWeekPlanInfo {
    std::string week_time_guid;
    int32_t week_time_index = 0;
    // Each day's time segments (ScheduleTimeSegment.h).
    std::string monday_time_group;
    std::string tuesday_time_group;
    std::string wednessday_time_group;
    std::string thursday_time_group;
    std::string friday_time_group;
    std::string saturday_time_group;
    std::string sunday_time_group;
    std::string week_time_name;
    std::string mark; // free remark
};
// The name the schedule managers know the record by.
using ACCScheduleWeekPlanStruct = ScheduleWeekPlanInfo;

namespace ACCScheduleWeekPlanSession {

bool BeginTransaction();
bool CommitTransaction();

bool DeleteAllWeekPlan();
bool AddWeekPlan(const ScheduleWeekPlanInfo& plan);
// Rewrites every column but the key; true also when there is no such row.
bool ModifyWeekPlan(const ScheduleWeekPlanInfo& plan);
bool DeleteWeekPlanByWeekTimeGuid(std::string weekTimeGuid);
// Fills plan from the plan's row; left as it was (and true) when there is none.
bool QueryWeekPlanByWeekTimeGuid(ScheduleWeekPlanInfo& plan, std::string weekTimeGuid);
// plans is emptied first, so it is empty after a failure.
bool QueryAllWeekPlan(std::vector<ScheduleWeekPlanInfo>& plans);

// Replaces every row by plans, all in one transaction: on any failure the old rows stay.
bool ReplaceAllWeekPlan(const std::vector<ScheduleWeekPlanInfo>& plans);

} // namespace ACCScheduleWeekPlanSession
} // namespace Doorward
