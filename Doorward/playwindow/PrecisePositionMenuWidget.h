#pragma once

#include "TesselGUIToolkit/WidgetMenu.h"

#include <QDateTime>

class QGridLayout;

namespace TesselGUIToolkit {
class CCalendarTimeWidget;
}

namespace TesselPlayWindow {

// The sub-menu of "Precise Position": a date-and-time picker whose every choice is passed on.
class CPrecisePositionMenuWidget : public TesselGUIToolkit::CWidgetMenu {
    Q_OBJECT

public:
    explicit CPrecisePositionMenuWidget(QWidget* parent = nullptr);

    struct Form {
        QGridLayout* gridLayout_2 = nullptr;
        QWidget* widget = nullptr;
        QGridLayout* gridLayout = nullptr;
        TesselGUIToolkit::CCalendarTimeWidget* m_pCalendarTimeWidget = nullptr;
    };
    const Form& GetForm() const { return ui; }

signals:
    void SignalDateChanged(QDateTime dtTime);

private:
    void SetupUi();

    Form ui;
};

} // namespace TesselPlayWindow
