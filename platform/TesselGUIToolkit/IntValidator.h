#pragma once

#include <QIntValidator>

namespace TesselGUIToolkit {

// An integer validator over a range. Intermediate input is allowed while typing; a caller that
// takes the value must check it against the range itself (IsInRange).
class CIntValidator : public QIntValidator {
    Q_OBJECT

public:
    CIntValidator(int bottom, int top, QObject* parent = nullptr);
    ~CIntValidator() override;

    // True when the text is a whole number within the range.
    bool IsInRange(const QString& text) const;
};

} // namespace TesselGUIToolkit
