#pragma once

#include "TesselGUIToolkit/LineEdit.h"

namespace TesselGUIToolkit {

// A filter field with a clear button: reports every change and a clearing.
class CFilterLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CFilterLineEdit(QWidget* parent = nullptr);
    ~CFilterLineEdit() override;

signals:
    void SignalFilterChanged(const QString& text);
    void SignalClearText();
};

} // namespace TesselGUIToolkit
