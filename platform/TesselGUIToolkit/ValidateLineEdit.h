#pragma once

#include "TesselGUIToolkit/LineEdit.h"

#include <QRegExp>

namespace TesselGUIToolkit {

// A line edit whose input is restricted by a pattern of refused characters (a trailing
// "{min,max}" sets the maximum length, as CRegExpValidator reads it); refused input shows the
// message as a tool tip.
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

} // namespace TesselGUIToolkit
