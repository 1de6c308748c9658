#include "ui/AdvancedConfig/SexComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Doorward {

void CSexComboBox::hidePopup()
{
    TesselGUIToolkit::CComboBox::hidePopup();
    emit SignalFocusOut();
}

void CSexComboBox::paintEvent(QPaintEvent* event)
{
    if (isEnabled()) {
        TesselGUIToolkit::CComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.frame = false;
    option.subControls = QStyle::SC_None;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace Doorward
