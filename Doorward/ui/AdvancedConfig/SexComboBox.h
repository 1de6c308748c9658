#pragma once

#include "TesselGUIToolkit/ComboBox.h"

namespace Doorward {

// The sex choice of a picture tile; disabled, it shows only its text.
class CSexComboBox : public TesselGUIToolkit::CComboBox {
    Q_OBJECT

public:
    using TesselGUIToolkit::CComboBox::CComboBox;

    void hidePopup() override;

signals:
    void SignalFocusOut();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Doorward
