#pragma once

#include <QPushButton>

namespace TesselGUIToolkit {

// The toolkit's QPushButton, styled through its class name.
class CCommandButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
};

} // namespace TesselGUIToolkit
