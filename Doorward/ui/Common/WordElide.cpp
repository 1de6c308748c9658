#include "ui/Common/WordElide.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

namespace Doorward {

namespace {

const QChar kEllipsis(0x2026);

// The pixels of a button's size hint that are not its text: icon, spacing and margins.
int Frame(const QToolButton* button)
{
    return button->sizeHint().width() - QFontMetrics(button->font()).horizontalAdvance(button->text());
}

QString ShownText(const QToolButton* button)
{
    return ElideAtWords(button->text(), QFontMetrics(button->font()), button->width() - Frame(button));
}

class CWordElideFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* button = qobject_cast<QToolButton*>(object);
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

    static void Limit(QToolButton* button)
    {
        const QString first = button->text().section(QLatin1Char(' '), 0, 0) + kEllipsis;
        const int least = Frame(button) + QFontMetrics(button->font()).horizontalAdvance(first);
        button->setMinimumWidth(std::min(least, button->sizeHint().width()));
    }

private:
    static void Remember(QToolButton* button)
    {
        const QString shown = ShownText(button);
        button->setProperty("shownText", shown == button->text() ? QVariant() : QVariant(shown));
    }
    static bool Paint(QToolButton* button)
    {
        Remember(button);
        const QString shown = button->property("shownText").toString();
        if (shown.isEmpty())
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

void ElideAtWordsWhenNarrow(const QList<QToolButton*>& buttons)
{
    for (QToolButton* button : buttons) {
        auto* filter = new CWordElideFilter(button);
        button->installEventFilter(filter);
        button->setToolTip(button->text());
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        CWordElideFilter::Limit(button);
    }
}

} // namespace Doorward
