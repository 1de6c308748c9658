#pragma once

#include <QCheckBox>

namespace TesselGUIToolkit {

// The toolkit's QCheckBox, styled through its class name.
class CCheckBox : public QCheckBox {
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;
};

} // namespace TesselGUIToolkit
