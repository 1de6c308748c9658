#include "logical/Schedule/ScheduleConvert.h"

#include <QDateTime>

namespace Doorward {
namespace ScheduleConvert {

bool DateToSeconds(const QDate& date, int64_t& seconds)
{
    if (!date.isValid())
        return false;
    const QDateTime start = date.startOfDay(Qt::LocalTime);
    if (!start.isValid())
        return false;
    seconds = start.toSecsSinceEpoch();
    return true;
}

QDate SecondsToDate(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).date();
}

} // namespace ScheduleConvert
} // namespace Doorward
