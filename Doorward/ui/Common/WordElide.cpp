#include "ui/Common/WordElide.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace Doorward {

namespace {

const QChar kEllipsis(0x2026);

// A "word" that only joins two others ("Card + PIN", "Card / PIN"): a shortened text neither ends
// nor starts with it.
bool IsJoiner(const QString& word)
{
    return word.size() == 1 && !word.at(0).isLetterOrNumber();
}

QStyleOptionButton PushOption(const QPushButton* button, const QString& text)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = text;
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    if (button->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (button->isDown())
        opt.state |= QStyle::State_Sunken;
    if (button->isChecked())
        opt.state |= QStyle::State_On;
    if (!button->isFlat() && !button->isDown())
        opt.state |= QStyle::State_Raised;
    return opt;
}

// The pixels of a button that are not its text: icon, spacing and margins.
int Frame(const QAbstractButton* button)
{
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        const QStyleOptionButton opt = PushOption(push, push->text());
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        return push->width() - contents.width() + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
    }
    return button->sizeHint().width() - QFontMetrics(button->font()).horizontalAdvance(button->text());
}

// The buttons of one row. What each shows is decided in row order: a button whose shortened
// text would read like one shown before it in the row shows its last words too (ElideAtWordsApart).
class CWordElideRow : public QObject {
public:
    using QObject::QObject;
    QList<QPointer<QAbstractButton>> m_buttons;

    QHash<const QAbstractButton*, QString> ShownTexts() const
    {
        QHash<const QAbstractButton*, QString> shown;
        QStringList taken;
        for (const QPointer<QAbstractButton>& button : m_buttons) {
            if (!button)
                continue;
            const QString text =
                ElideAtWordsApart(button->text(), QFontMetrics(button->font()), button->width() - Frame(button), taken);
            shown.insert(button, text);
            // A button hidden from its row (a mode not offered) reads like nothing.
            if (!button->isHidden())
                taken << text;
        }
        return shown;
    }

    // Whether the button's first word begins the text of a button before it in the row, so that
    // it may have to show its last word too.
    bool SharesFirstWordWithEarlier(const QAbstractButton* button) const
    {
        const QString first = button->text().section(QLatin1Char(' '), 0, 0);
        for (const QPointer<QAbstractButton>& other : m_buttons) {
            if (other == button)
                return false;
            if (other && other->text().section(QLatin1Char(' '), 0, 0) == first)
                return true;
        }
        return false;
    }
};

class CWordElideFilter : public QObject {
public:
    CWordElideFilter(CWordElideRow* row, bool fixed, QObject* parent) : QObject(parent), m_pRow(row), m_bFixed(fixed) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* button = qobject_cast<QAbstractButton*>(object);
        if (!button || !m_pRow)
            return false;
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::Polish:
            Limit(button);
            return false;
        case QEvent::Resize:
            RememberRow();
            return false;
        case QEvent::Paint:
            RememberRow();
            return Paint(button);
        default:
            return false;
        }
    }

    // The least width: the icon and the first word, or the last word where the first word alone
    // would read like an earlier button's.
    void Limit(QAbstractButton* button) const
    {
        if (m_bFixed)
            return;
        const QStringList words = button->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString least = words.value(0) + kEllipsis;
        if (words.size() > 1 && m_pRow && m_pRow->SharesFirstWordWithEarlier(button))
            least = kEllipsis + words.last();
        const int width = Frame(button) + QFontMetrics(button->font()).horizontalAdvance(least);
        button->setMinimumWidth(std::min({width, button->sizeHint().width(), button->maximumWidth()}));
    }

private:
    // What each button of the row shows; a button whose shortened text changed because another's
    // did (a text that switches, "Binding Face" to "Unbinding Face") is drawn again.
    void RememberRow() const
    {
        const QHash<const QAbstractButton*, QString> texts = m_pRow->ShownTexts();
        for (const QPointer<QAbstractButton>& button : m_pRow->m_buttons) {
            if (!button)
                continue;
            const QString shown = texts.value(button);
            const QVariant value = shown == button->text() ? QVariant() : QVariant(shown);
            if (button->property("shownText") != value) {
                button->setProperty("shownText", value);
                button->update();
            }
            // The tool tip is the whole text and follows it (a button that switches between two
            // texts), also to one that fits: the text it held before is no longer the button's.
            if (button->toolTip() != button->text())
                button->setToolTip(button->text());
        }
    }
    static bool Paint(QAbstractButton* abstract)
    {
        const QString shown = abstract->property("shownText").toString();
        if (shown.isEmpty())
            return false;
        if (auto* push = qobject_cast<QPushButton*>(abstract)) {
            QStylePainter painter(push);
            painter.drawControl(QStyle::CE_PushButton, PushOption(push, shown));
            return true;
        }
        auto* button = qobject_cast<QToolButton*>(abstract);
        if (!button)
            return false;
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        opt.text = shown;
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        opt.toolButtonStyle = button->toolButtonStyle();
        opt.font = button->font();
        opt.subControls = QStyle::SC_ToolButton;
        opt.activeSubControls = button->isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
        if (button->autoRaise())
            opt.state |= QStyle::State_AutoRaise;
        if (button->isChecked())
            opt.state |= QStyle::State_On;
        if (button->isDown())
            opt.state |= QStyle::State_Sunken;
        if (!button->isChecked() && !button->isDown())
            opt.state |= QStyle::State_Raised;
        QStylePainter painter(button);
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
        return true;
    }

    // The row goes with its first button; the others may outlive it for a moment.
    QPointer<CWordElideRow> m_pRow;
    bool m_bFixed;
};

} // namespace

QString ElideAtWords(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString shown = words.value(0);
    for (int i = 1; i < words.size(); ++i) {
        if (IsJoiner(words[i]))
            continue; // shown only with the word after it
        const QString longer = QStringList(words.mid(0, i + 1)).join(QLatin1Char(' '));
        if (metrics.horizontalAdvance(longer + kEllipsis) > width)
            break;
        shown = longer;
    }
    return shown + kEllipsis;
}

QString ElideAtWordsApart(const QString& text, const QFontMetrics& metrics, int width, const QStringList& taken)
{
    const QString start = ElideAtWords(text, metrics, width);
    if (start == text || !taken.contains(start))
        return start;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto join = [&](int from, int to) { return QStringList(words.mid(from, to - from)).join(QLatin1Char(' ')); };
    // More last words until the text reads apart from those taken; before them as many first
    // words as fit, or none.
    QString shown = start;
    for (int tail = 1; tail < words.size(); ++tail) {
        if (IsJoiner(words[words.size() - tail]))
            continue;
        const QString end = kEllipsis + join(words.size() - tail, words.size());
        shown = end;
        for (int head = words.size() - tail - 1; head >= 1; --head) {
            if (IsJoiner(words[head - 1]))
                continue;
            const QString longer = join(0, head) + end;
            if (metrics.horizontalAdvance(longer) <= width) {
                shown = longer;
                break;
            }
        }
        if (!taken.contains(shown) && metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return shown;
}

void ElideAtWordsWhenNarrow(const QList<QAbstractButton*>& buttons)
{
    if (buttons.isEmpty())
        return;
    auto* row = new CWordElideRow(buttons.first());
    for (QAbstractButton* button : buttons)
        row->m_buttons << button;
    for (QAbstractButton* button : buttons) {
        // A button of a fixed width keeps it and shortens within it.
        const bool fixed = button->minimumWidth() == button->maximumWidth();
        auto* filter = new CWordElideFilter(row, fixed, button);
        button->installEventFilter(filter);
        button->setToolTip(button->text());
        if (!fixed)
            button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        filter->Limit(button);
    }
}

} // namespace Doorward
