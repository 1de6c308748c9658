/*
 * Holds the text to a limit in encoded bytes: each change is measured, cut from the end if too
 * long, and then reported through SignalTextChanged. A negative limit means none.
 */
#include "TesselGUIToolkit/TextEdit.h"

#include "TesselGUIToolkit/CodeConvert.h"

#include <QTextCodec>
#include <QTextCursor>

namespace TesselGUIToolkit {

CTextEdit::CTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &CTextEdit::OnTextChanged);
}

CTextEdit::~CTextEdit() = default;

void CTextEdit::SetMaxTextLength(int bytes)
{
    // Applies from the next change; text already present is not cut here.
    m_nMaxLength = bytes;
}
int CTextEdit::GetMaxTextLength() const
{
    return m_nMaxLength;
}
void CTextEdit::SetTextCodec(QTextCodec* codec)
{
    m_pCodec = codec;
}
QTextCodec* CTextEdit::GetTextCodec() const
{
    return m_pCodec ? m_pCodec : DefaultCodec();
}

void CTextEdit::OnTextChanged()
{
    QString text = toPlainText();
    if (m_nMaxLength >= 0 && ConvertFromUnicode(text, GetTextCodec()).size() > static_cast<size_t>(m_nMaxLength)) {
        // Drop whole characters from the end until the encoding fits.
        while (!text.isEmpty() && ConvertFromUnicode(text, GetTextCodec()).size() > static_cast<size_t>(m_nMaxLength)) {
            // A surrogate pair goes as a whole, or half a character would remain. In UTF-8 with
            // limit 4, "abcé" (5 bytes) becomes "abc".
            text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
        }
        // Stops setPlainText from entering this slot again; it ends with the block, so the signal
        // below still goes out.
        const QSignalBlocker blocker(this);
        setPlainText(text);
        moveCursor(QTextCursor::End);
    }
    emit SignalTextChanged(text);
}

} // namespace TesselGUIToolkit
