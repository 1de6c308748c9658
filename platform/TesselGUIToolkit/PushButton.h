#pragma once

#include <QPushButton>

namespace TesselGUIToolkit {

// The toolkit's QPushButton, styled through its class name.
class CPushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
};

} // namespace TesselGUIToolkit
