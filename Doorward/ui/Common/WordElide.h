#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace Doorward {

// The leading words of text that fit width, followed by "…"; the first word always stays
// whole, so a shortened text can still be read. The whole text when it fits.
QString ElideAtWords(const QString& text, const QFontMetrics& metrics, int width);

// As ElideAtWords, but apart from the texts taken (shown by other buttons of a row already): a
// shortened text that is taken keeps its last words, as many as it needs to differ, behind as
// many first words as fit ("Batch…Card"), or behind the ellipsis alone ("…Card") when none fits.
QString ElideAtWordsApart(const QString& text, const QFontMetrics& metrics, int width, const QStringList& taken);

// For a row of tool or push buttons that cannot all show their whole texts: a button given less room
// than its text asks for shows its icon and the leading words that fit, and keeps its whole
// text as tool tip; it never gets narrower than its icon and first word. A button whose shortened
// text would read like one before it in the row keeps its last words (ElideAtWordsApart), and
// follows its text as it changes; such a button may get as narrow as its icon and last word.
// Texts, size hints and
// the order of the buttons stay as they are; what a button shows is kept in its property
// "shownText" while it is shortened.
void ElideAtWordsWhenNarrow(const QList<QAbstractButton*>& buttons);

} // namespace Doorward
