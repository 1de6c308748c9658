#include "controller/Schedule/ScheduleRecordCompare.h"

namespace Doorward {

namespace {
bool IsBuiltIn(int32_t index)
{
    return index == 1 || index == 2;
}
} // namespace

bool IsWeekPlanModified(const TesselGUIToolkit::stuWeekData& stored, const TesselGUIToolkit::stuWeekData& current)
{
    if (IsBuiltIn(stored.nIndex))
        return false;
    if (stored.strName != current.strName || stored.strRemark != current.strRemark)
        return true;
    for (size_t day = 0; day < stored.vecDays.size(); ++day) {
        if (day >= current.vecDays.size())
            return true;
        if (stored.vecDays[day].vecSchedule != current.vecDays[day].vecSchedule)
            return true;
    }
    return false;
}

bool IsHolidayGroupModified(const TesselGUIToolkit::HolidayGroupPair& stored,
                            const TesselGUIToolkit::HolidayGroupPair& current)
{
    if (stored.first.strName != current.first.strName || stored.first.strRemark != current.first.strRemark)
        return true;
    if (stored.second.size() != current.second.size())
        return true;
    for (int i = 0; i < stored.second.size(); ++i) {
        const TesselGUIToolkit::stuHolidayData& a = stored.second[i];
        const TesselGUIToolkit::stuHolidayData& b = current.second[i];
        if (a.dateStart != b.dateStart || a.dateEnd != b.dateEnd || a.vecSchedule != b.vecSchedule)
            return true;
    }
    return false;
}

bool IsScheduleModified(const TesselGUIToolkit::stuSchedule& stored, const TesselGUIToolkit::stuSchedule& current)
{
    if (IsBuiltIn(stored.nIndex))
        return false;
    return stored.strName != current.strName || stored.strRemark != current.strRemark ||
           stored.strWeekPlanGuid != current.strWeekPlanGuid ||
           stored.vecHolidayGroupGuids != current.vecHolidayGroupGuids;
}

} // namespace Doorward
