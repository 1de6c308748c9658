#pragma once

#include <QRadioButton>

namespace TesselGUIToolkit {

// The toolkit's QRadioButton, styled through its class name.
class CRadioButton : public QRadioButton {
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;
};

} // namespace TesselGUIToolkit
