#pragma once

#include <QSpinBox>

namespace TesselGUIToolkit {

// The toolkit's QSpinBox, styled through its class name.
class CSpinBox : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;
};

} // namespace TesselGUIToolkit
