/*
 * Implements line edits that restrict or hide input. The validating one leaves refusal to Qt's
 * validator and detects it by comparing the text before and after a key.
 */
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/ValidateLineEditCSVEx.h"

#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QKeyEvent>
#include <QRegExpValidator>

namespace TesselGUIToolkit {

CValidateLineEdit::CValidateLineEdit(QWidget* parent) : CLineEdit(parent) {}

CValidateLineEdit::~CValidateLineEdit() = default;

void CValidateLineEdit::SetRegExp(const QRegExp& regExp, const QString& message)
{
    m_strMessage = message;
    // The pattern names the refused characters, as the toolkit's validators read theirs.
    setValidator(new CRegExpValidator(regExp, this));
}

void CValidateLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString before = text();
    CLineEdit::keyPressEvent(event);
    // Arrow keys carry no text and Backspace is not printable, so neither brings up the message.
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && text() == before && validator() &&
        !m_strMessage.isEmpty())
        CToolTip::ShowText(mapToGlobal(QPoint(0, 0)), m_strMessage, this);
}

CValidateLineEditCSVEx::CValidateLineEditCSVEx(QWidget* parent) : CValidateLineEdit(parent)
{
    // Unlike in SetRegExp, this pattern names the accepted characters: "a b" passes, "a,b" is
    // refused, and empty text is allowed.
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^,\\n\\r]*")), this));
}

CPasswordLineEdit::CPasswordLineEdit(QWidget* parent) : CLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
}

} // namespace TesselGUIToolkit
