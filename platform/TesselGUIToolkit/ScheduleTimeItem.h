#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <QGraphicsRectItem>
#include <QTime>

namespace TesselGUIToolkit {

// One time segment on a day scene of the week editor: a filled bar from its start to its end
// time. Its geometry follows its times; the scene keeps the times valid and apart.
class ScheduleTimeItem : public QGraphicsRectItem {
public:
    enum { Type = UserType + 0x5c1 };

    ScheduleTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type, int value,
                     qreal sceneWidth, qreal sceneHeight);

    int type() const override { return Type; }

    void GetGeometry(QTime& start, QTime& end) const;
    QTime GetStart() const { return m_tmStart; }
    QTime GetEnd() const { return m_tmEnd; }
    ScheduleData::ScheduleItemType GetItemType() const { return m_eType; }
    int GetValue() const { return m_nValue; }
    ScheduleData ToData() const { return ScheduleData(m_tmStart, m_tmEnd, m_eType, m_nValue); }

    // Changes the times and moves the bar to match; the caller has checked them.
    void SetTimes(const QTime& start, const QTime& end);
    // Changes the kind and the bar's colour with it.
    void SetItemType(ScheduleData::ScheduleItemType type);

    // The mapping between a time of day and an x position on a day of the given width.
    static qreal TimeToX(const QTime& time, qreal width);
    static QTime XToTime(qreal x, qreal width);

private:
    void UpdateRect();

    QTime m_tmStart;
    QTime m_tmEnd;
    ScheduleData::ScheduleItemType m_eType;
    int m_nValue;
    qreal m_dWidth;
    qreal m_dHeight;
};

} // namespace TesselGUIToolkit
