#pragma once

#include <QDate>
#include <QDateEdit>

namespace TesselGUIToolkit {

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
