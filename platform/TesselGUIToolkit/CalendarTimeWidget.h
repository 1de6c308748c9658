#pragma once

#include <QDateTime>
#include <QWidget>

class QCalendarWidget;
class QTimeEdit;

namespace TesselGUIToolkit {

// A calendar with a time field; every change of either reports the combined date and time.
class CCalendarTimeWidget : public QWidget {
    Q_OBJECT

public:
    explicit CCalendarTimeWidget(QWidget* parent = nullptr);
    ~CCalendarTimeWidget() override;

    void SetDateTime(const QDateTime& dateTime);
    QDateTime GetDateTime() const;

signals:
    void SignalDateChanged(const QDateTime& dateTime);

private:
    QCalendarWidget* m_pCalendar = nullptr;
    QTimeEdit* m_pTime = nullptr;
};

} // namespace TesselGUIToolkit
