#pragma once

#include "TesselGUIToolkit/LineEdit.h"

namespace TesselGUIToolkit {

// A password field.
class CPasswordLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CPasswordLineEdit(QWidget* parent = nullptr);
};

} // namespace TesselGUIToolkit
