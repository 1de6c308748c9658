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

} // namespace TesselGUIToolkit
