#pragma once

#include "TesselGUIToolkit/ValidateLineEdit.h"

namespace TesselGUIToolkit {

// The same, used with a validator set through setValidator.
class CValidateLineEditEx : public CValidateLineEdit {
    Q_OBJECT

public:
    using CValidateLineEdit::CValidateLineEdit;
};

} // namespace TesselGUIToolkit
