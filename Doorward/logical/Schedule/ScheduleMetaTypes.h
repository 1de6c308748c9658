#pragma once

#include "logical/Schedule/HolidayGroupMgrObserver.h"
#include "logical/Schedule/SchedulePublicMgrObserver.h"
#include "logical/Schedule/WeekPlanMgrObserver.h"

#include "TesselGUIToolkit/ScheduleRecords.h"

#include <mutex>

namespace Doorward {

// Registers the schedule records and the three notice records with Qt, the notices under the
// names the schedule widgets use in their queued signals ("CWeekPlanMgrObserver::Param" ...).
// Every manager calls it when it is created; calling it again does nothing.
inline void RegisterScheduleMetaTypes()
{
    TesselGUIToolkit::RegisterScheduleMetaTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<CWeekPlanMgrObserver::Param>("CWeekPlanMgrObserver::Param");
        qRegisterMetaType<CHolidayGroupMgrObserver::Param>("CHolidayGroupMgrObserver::Param");
        qRegisterMetaType<CSchedulePublicMgrObserver::Param>("CSchedulePublicMgrObserver::Param");
    });
}

} // namespace Doorward
