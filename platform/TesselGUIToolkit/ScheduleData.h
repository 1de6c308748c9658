#pragma once

#include <QTime>

#include <cstdint>

namespace TesselGUIToolkit {

// One time segment of a schedule day: when it starts and ends, what kind of segment it is, and
// a value of the segment's owner. The schedule tables keep only the two times.
struct ScheduleData {
    enum ScheduleItemType : int32_t {
        kItemTypeNone = 0,
        kItemTypeOpen = 1, // the kind every stored schedule segment has
        kItemTypeClose = 2,
    };

    ScheduleData() = default;
    ScheduleData(const QTime& start, const QTime& end, ScheduleItemType type, int value)
        : timeStart(start), timeEnd(end), enumType(type), nValue(value)
    {
    }

    QTime timeStart;
    QTime timeEnd;
    ScheduleItemType enumType = kItemTypeNone;
    int32_t nValue = 0;

    bool operator==(const ScheduleData& other) const
    {
        return timeStart == other.timeStart && timeEnd == other.timeEnd && enumType == other.enumType &&
               nValue == other.nValue;
    }
    bool operator!=(const ScheduleData& other) const { return !(*this == other); }
};

} // namespace TesselGUIToolkit
