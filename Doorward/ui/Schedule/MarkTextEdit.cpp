#include "ui/Schedule/MarkTextEdit.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>

namespace Doorward {

namespace {
const QStringList& ForbiddenCharacters()
{
    static const QStringList chars = {QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral(":"),
                                      QStringLiteral("*"), QStringLiteral("?"),  QStringLiteral("\""),
                                      QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("|")};
    return chars;
}

// Removes the whole character that ends just before pos (a surrogate pair counts as one);
// returns the new position.
int RemoveBefore(QString& text, int pos)
{
    int count = 1;
    if (pos >= 2 && text.at(pos - 1).isLowSurrogate() && text.at(pos - 2).isHighSurrogate())
        count = 2;
    text.remove(pos - count, count);
    return pos - count;
}

void RemoveAt(QString& text, int pos)
{
    int count = 1;
    if (pos + 1 < text.size() && text.at(pos).isHighSurrogate() && text.at(pos + 1).isLowSurrogate())
        count = 2;
    text.remove(pos, count);
}
} // namespace

CMarkTextEdit::CMarkTextEdit(QWidget* parent) : TesselGUIToolkit::CTextEdit(parent)
{
    SetMaxTextLength(kMaxBytes);
    disconnect(this, &CMarkTextEdit::textChanged, this, &CMarkTextEdit::OnTextChanged);
    connect(this, &QTextEdit::textChanged, this, &CMarkTextEdit::OnMarkTextChanged);
    QStringList escaped;
    for (const QString& c : ForbiddenCharacters())
        escaped << QRegExp::escape(c);
    m_regExp = QRegExp(escaped.join(QLatin1Char('|')), Qt::CaseSensitive, QRegExp::RegExp);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setEnabled(false);
    verticalScrollBar()->hide();
}

CMarkTextEdit::~CMarkTextEdit() = default;

int CMarkTextEdit::EncodedLength(const QString& text) const
{
    return static_cast<int>(TesselGUIToolkit::ConvertFromUnicode(text, GetTextCodec()).size());
}

void CMarkTextEdit::OnMarkTextChanged()
{
    int pos = textCursor().position();
    QString text = toPlainText();
    if (m_regExp.indexIn(text) != -1) {
        // Restoring runs this slot again, which accepts and announces the restored text.
        setPlainText(m_strLastText);
        const QString tip =
            QCoreApplication::translate("CMarkTextEdit", "Input cannot contain any of the following characters:") +
            QLatin1Char(' ') + ForbiddenCharacters().join(QLatin1Char(' '));
        TesselGUIToolkit::CToolTip::ShowText(mapToGlobal(QPoint(0, -36)), tip, nullptr);
        moveCursor(QTextCursor::End);
        return;
    }
    pos = std::min(pos, static_cast<int>(text.size()));
    // The end of what was just typed or pasted goes first; once the cursor has reached the
    // start, whole characters after it go, so no text stays over the limit.
    while (EncodedLength(text) > GetMaxTextLength() && !text.isEmpty()) {
        if (pos > 0)
            pos = RemoveBefore(text, pos);
        else
            RemoveAt(text, 0);
    }
    disconnect(this, &QTextEdit::textChanged, this, &CMarkTextEdit::OnMarkTextChanged);
    if (text != toPlainText())
        setPlainText(text);
    connect(this, &QTextEdit::textChanged, this, &CMarkTextEdit::OnMarkTextChanged);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(pos, static_cast<int>(toPlainText().size())));
    setTextCursor(cursor);
    emit SignalTextChanged(text);
    m_strLastText = toPlainText();
}

} // namespace Doorward
