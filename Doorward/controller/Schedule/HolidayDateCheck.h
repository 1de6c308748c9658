#pragma once

#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QVector>

namespace Doorward {

// The date checks of a holiday group's holidays, in list order: -1 when a holiday starts after
// it ends (nLine = its line from 1), -2 when two holidays share a day (nLine = first line * 256
// + second line, the first being the earlier), 0 when the dates are sound. The segments play
// no part.
int JudgeHolidayDate(const QVector<TesselGUIToolkit::stuHolidayData>& holidayDatas, int& nLine);

} // namespace Doorward
