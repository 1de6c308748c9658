#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The holidays (table ACCScheduleHoliday): spans of whole days with the time segments that
// apply on them, each in a holiday group (ACCScheduleHolidayGroupSession).
namespace Doorward {

// One row of ACCScheduleHoliday. A day is the seconds since 1970 of its local midnight; the
// column keeps that number's decimal text, sign included, so days before 1970 and after 2038
// come back as they were written.
struct ScheduleHolidayInfo {
    std::string holiday_guid;
    std::string holiday_group_guid;
    int32_t holiday_index = 0;
    int64_t start_date = 0;
    int64_t end_date = 0;
    std::string time_group; // the days' time segments (ScheduleTimeSegment.h)
};
// The name the schedule managers know the record by.
using ACCScheduleHolidayStruct = ScheduleHolidayInfo;

// The decimal text of value: digits, a minus sign for negative values, nothing else.
std::string Int64ToString(int64_t value);

namespace ACCScheduleHolidaySession {

bool BeginTransaction();
bool CommitTransaction();

bool DeleteAllHoliday();
// Number of holiday rows; -1 when the query fails.
int QueryHolidayCount();
bool AddHoliday(const ScheduleHolidayInfo& holiday);
// Rewrites dates and time segments only: a holiday keeps its group and its number.
bool ModifyHolidayByHolidayGuid(const ScheduleHolidayInfo& holiday);

// The operations below answer false at once, running nothing, for an empty GUID.
bool DeleteHolidayByHolidayGuid(std::string holidayGuid);
bool DeleteHolidayByHolidayGroupGuid(std::string groupGuid);
// The set of the group's holiday GUIDs (each mapped to true); emptied before the query.
bool QueryHolidayGuidsByHolidayGroupGuid(std::map<std::string, bool>& holidayGuids, std::string groupGuid);
// The group's holidays; emptied before the query. A date text that is not a decimal number
// reads as 0.
bool QueryHolidayByHolidayGroupGuid(std::vector<ScheduleHolidayInfo>& holidays, std::string groupGuid);

// Replaces every row by holidays, all in one transaction: on any failure the old rows stay.
bool ReplaceAllHoliday(const std::vector<ScheduleHolidayInfo>& holidays);

} // namespace ACCScheduleHolidaySession
} // namespace Doorward
