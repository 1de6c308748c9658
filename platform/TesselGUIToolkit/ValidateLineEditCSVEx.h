#pragma once

#include "TesselGUIToolkit/ValidateLineEdit.h"

namespace TesselGUIToolkit {

// A line edit for a field of a CSV line: refuses "," and line feeds.
class CValidateLineEditCSVEx : public CValidateLineEdit {
    Q_OBJECT

public:
    explicit CValidateLineEditCSVEx(QWidget* parent = nullptr);
};

} // namespace TesselGUIToolkit
