/*
 * Keeps a bar's rectangle and colour in step with the segment it stands for. The constructor and
 * SetTimes store the times and then go through UpdateRect, which places both edges with TimeToX;
 * XToTime is the way back from a position to a time.
 */
#include "TesselGUIToolkit/ScheduleTimeItem.h"

#include <QBrush>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace TesselGUIToolkit {

namespace {
constexpr int kSecondsPerDay = 24 * 60 * 60;

QColor ColorOf(ScheduleData::ScheduleItemType type)
{
    switch (type) {
    case ScheduleData::kItemTypeClose:
        return QColor(0xd9, 0x53, 0x4f);
    case ScheduleData::kItemTypeOpen:
        return QColor(0x2e, 0x9b, 0x5f);
    default:
        return QColor(0x5b, 0x8d, 0xd9);
    }
}
} // namespace

ScheduleTimeItem::ScheduleTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type, int value,
                                   qreal sceneWidth, qreal sceneHeight)
    : m_tmStart(start), m_tmEnd(end), m_eType(type), m_nValue(value), m_dWidth(sceneWidth), m_dHeight(sceneHeight)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    // An outline would be drawn half outside the rectangle and reach into a neighbouring segment.
    setPen(Qt::NoPen);
    setBrush(ColorOf(type));
    UpdateRect();
}

void ScheduleTimeItem::SetItemType(ScheduleData::ScheduleItemType type)
{
    m_eType = type;
    setBrush(ColorOf(type));
}

void ScheduleTimeItem::GetGeometry(QTime& start, QTime& end) const
{
    start = m_tmStart;
    end = m_tmEnd;
}

void ScheduleTimeItem::SetTimes(const QTime& start, const QTime& end)
{
    m_tmStart = start;
    m_tmEnd = end;
    UpdateRect();
}

// Linear over the day: at width 576 one pixel is 150 seconds, so 06:00 (21600 s) lies at 144.
qreal ScheduleTimeItem::TimeToX(const QTime& time, qreal width)
{
    return time.msecsSinceStartOfDay() / 1000.0 * width / kSecondsPerDay;
}

QTime ScheduleTimeItem::XToTime(qreal x, qreal width)
{
    if (width <= 0)
        return QTime(0, 0);
    const long secs = std::lround(x * kSecondsPerDay / width);
    // Limited to 23:59:59 because addSecs wraps at midnight: x = 576 at width 576 gives 86400 s,
    // which would otherwise come back as 00:00.
    return QTime(0, 0).addSecs(static_cast<int>(std::clamp<long>(secs, 0, kSecondsPerDay - 1)));
}

void ScheduleTimeItem::UpdateRect()
{
    const qreal left = TimeToX(m_tmStart, m_dWidth);
    const qreal right = TimeToX(m_tmEnd, m_dWidth);
    // A bar is at least one pixel wide so that a short segment can still be pressed.
    setRect(left, 0, std::max<qreal>(right - left, 1.0), m_dHeight);
}

} // namespace TesselGUIToolkit
