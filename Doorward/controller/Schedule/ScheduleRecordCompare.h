#pragma once

#include "TesselGUIToolkit/ScheduleRecords.h"

namespace Doorward {

// Whether an editor's current state differs from the stored record in what the operator can
// edit; the schedule tree and page ask before such edits are left. The built-in week plans
// and templates (numbers 1 and 2) never count as edited. Texts compare exactly.
bool IsWeekPlanModified(const TesselGUIToolkit::stuWeekData& stored, const TesselGUIToolkit::stuWeekData& current);
bool IsHolidayGroupModified(const TesselGUIToolkit::HolidayGroupPair& stored,
                            const TesselGUIToolkit::HolidayGroupPair& current);
bool IsScheduleModified(const TesselGUIToolkit::stuSchedule& stored, const TesselGUIToolkit::stuSchedule& current);

} // namespace Doorward
