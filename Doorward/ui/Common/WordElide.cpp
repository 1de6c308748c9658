#include "ui/Common/WordElide.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace Doorward {

namespace {

const QChar kEllipsis(0x2026);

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

QString ShownText(const QAbstractButton* button)
{
    return ElideAtWords(button->text(), QFontMetrics(button->font()), button->width() - Frame(button));
}

class CWordElideFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* button = qobject_cast<QAbstractButton*>(object);
        if (!button)
            return false;
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::Polish:
            Limit(button);
            return false;
        case QEvent::Resize:
            Remember(button);
            return false;
        case QEvent::Paint:
            return Paint(button);
        default:
            return false;
        }
    }

    static void Limit(QAbstractButton* button)
    {
        const QString first = button->text().section(QLatin1Char(' '), 0, 0) + kEllipsis;
        const int least = Frame(button) + QFontMetrics(button->font()).horizontalAdvance(first);
        button->setMinimumWidth(std::min({least, button->sizeHint().width(), button->maximumWidth()}));
    }

private:
    static void Remember(QAbstractButton* button)
    {
        const QString shown = ShownText(button);
        button->setProperty("shownText", shown == button->text() ? QVariant() : QVariant(shown));
        // The text may have changed since (a button that switches between two texts).
        if (shown != button->text())
            button->setToolTip(button->text());
    }
    static bool Paint(QAbstractButton* abstract)
    {
        Remember(abstract);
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
};

} // namespace

QString ElideAtWords(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString shown = words.value(0);
    for (int i = 1; i < words.size(); ++i) {
        const QString longer = shown + QLatin1Char(' ') + words[i];
        if (metrics.horizontalAdvance(longer + kEllipsis) > width)
            break;
        shown = longer;
    }
    return shown + kEllipsis;
}

void ElideAtWordsWhenNarrow(const QList<QAbstractButton*>& buttons)
{
    for (QAbstractButton* button : buttons) {
        auto* filter = new CWordElideFilter(button);
        button->installEventFilter(filter);
        button->setToolTip(button->text());
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        CWordElideFilter::Limit(button);
    }
}

} // namespace Doorward
