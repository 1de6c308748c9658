#pragma once

#include <QToolButton>

namespace TesselGUIToolkit {

// The toolkit's QToolButton, styled through its class name.
class CToolPushButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;
};

} // namespace TesselGUIToolkit
