#include "playwindow/PrecisePositionMenuWidget.h"

#include "TesselGUIToolkit/CalendarTimeWidget.h"

#include <QGridLayout>

namespace TesselPlayWindow {

CPrecisePositionMenuWidget::CPrecisePositionMenuWidget(QWidget* parent) : TesselGUIToolkit::CWidgetMenu(parent)
{
    SetupUi();
    connect(ui.m_pCalendarTimeWidget, &TesselGUIToolkit::CCalendarTimeWidget::SignalDateChanged, this,
            &CPrecisePositionMenuWidget::SignalDateChanged);
}

void CPrecisePositionMenuWidget::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName("CPrecisePositionMenuWidgetClassUi");
    resize(400, 300);
    ui.gridLayout_2 = new QGridLayout(this);
    ui.gridLayout_2->setSpacing(0);
    ui.gridLayout_2->setContentsMargins(10, 1, 10, 1);
    ui.widget = new QWidget(this);
    ui.widget->setObjectName("widget");
    ui.gridLayout = new QGridLayout(ui.widget);
    ui.gridLayout->setSpacing(0);
    ui.gridLayout->setContentsMargins(0, 0, 0, 0);
    ui.m_pCalendarTimeWidget = new TesselGUIToolkit::CCalendarTimeWidget(ui.widget);
    ui.m_pCalendarTimeWidget->setObjectName("m_pCalendarTimeWidget");
    ui.gridLayout->addWidget(ui.m_pCalendarTimeWidget, 0, 0, 1, 1);
    ui.gridLayout_2->addWidget(ui.widget, 0, 0, 1, 1);
    QMetaObject::connectSlotsByName(this);
}

} // namespace TesselPlayWindow
