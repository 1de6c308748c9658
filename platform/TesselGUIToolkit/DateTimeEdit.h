#pragma once

#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>

namespace TesselGUIToolkit {

// A date-and-time field with a calendar popup.
class CDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit CDateTimeEdit(QWidget* parent = nullptr) : QDateTimeEdit(parent) { setCalendarPopup(true); }
};

// A date field (year, month, day) with a calendar popup.
class CYearMonthDayEdit : public QDateEdit {
    Q_OBJECT

public:
    CYearMonthDayEdit(const QDate& date, QWidget* parent = nullptr) : QDateEdit(date, parent)
    {
        setCalendarPopup(true);
        setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
};

} // namespace TesselGUIToolkit
