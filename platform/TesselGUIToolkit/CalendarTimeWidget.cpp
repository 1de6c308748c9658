/*
 * Joins a calendar and a time field into one value that is held in the two child widgets alone. A
 * user's change in either emits the combined value, while SetDateTime() changes both silently.
 */
#include "TesselGUIToolkit/CalendarTimeWidget.h"

#include <QCalendarWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CCalendarTimeWidget::CCalendarTimeWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pCalendar = new QCalendarWidget(this);
    m_pTime = new QTimeEdit(this);
    m_pTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    layout->addWidget(m_pCalendar);
    layout->addWidget(m_pTime);
    connect(m_pCalendar, &QCalendarWidget::selectionChanged, this, [this] { emit SignalDateChanged(GetDateTime()); });
    connect(m_pTime, &QTimeEdit::timeChanged, this, [this] { emit SignalDateChanged(GetDateTime()); });
}

CCalendarTimeWidget::~CCalendarTimeWidget() = default;

void CCalendarTimeWidget::SetDateTime(const QDateTime& dateTime)
{
    // Without the blockers the first setter would report the new date with the old time.
    const QSignalBlocker a(m_pCalendar);
    const QSignalBlocker b(m_pTime);
    m_pCalendar->setSelectedDate(dateTime.date());
    m_pTime->setTime(dateTime.time());
}

QDateTime CCalendarTimeWidget::GetDateTime() const
{
    // Built as local time: 12:00 UTC passed to SetDateTime() comes back as 12:00 local.
    return QDateTime(m_pCalendar->selectedDate(), m_pTime->time());
}

} // namespace TesselGUIToolkit
