#pragma once

#include "TesselGUIToolkit/LineEdit.h"

#include <QRegExp>

namespace TesselGUIToolkit {

// A line edit whose input is restricted to a pattern; refused input shows the message as a
// tool tip.
class CValidateLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CValidateLineEdit(QWidget* parent = nullptr);
    ~CValidateLineEdit() override;

    void SetRegExp(const QRegExp& regExp, const QString& message = QString());

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_strMessage;
};

// The same, used with a validator set through setValidator.
class CValidateLineEditEx : public CValidateLineEdit {
    Q_OBJECT

public:
    using CValidateLineEdit::CValidateLineEdit;
};

// A line edit for a field of a CSV line: refuses "," and line feeds.
class CValidateLineEditCSVEx : public CValidateLineEdit {
    Q_OBJECT

public:
    explicit CValidateLineEditCSVEx(QWidget* parent = nullptr);
};

// A password field.
class CPasswordLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CPasswordLineEdit(QWidget* parent = nullptr);
};

} // namespace TesselGUIToolkit
