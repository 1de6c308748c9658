#include "TextFit.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>

namespace {

// Qt keeps the size a tab asks for protected; a member pointer named through a subclass reaches it.
struct TabBarSizes : QTabBar {
    using QTabBar::tabSizeHint;
};

constexpr int kMaxItems = 400;

QString Where(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w->isWindow())
            break;
    }
    while (parts.size() > 6)
        parts.removeAt(1);
    return parts.join(QLatin1Char('/'));
}

// The text as drawn: a single '&' marks the shortcut and is not shown.
QString WithoutMnemonic(const QString& text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

int LinesWidth(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

ShownText Text(const QWidget* w, const char* kind, const QString& text)
{
    ShownText shown;
    shown.kind = QString::fromLatin1(kind);
    shown.where = Where(w);
    shown.text = text;
    shown.toolTip = w->toolTip();
    shown.font = w->font();
    return shown;
}

// A picture a label shows at its own size needs the room of its pixels: a label smaller than
// its picture cuts it (a scaled one fits its picture to itself and is not listed).
void OfPicture(QLabel* label, const QPixmap& picture, std::vector<ShownText>& out)
{
    if (label->hasScaledContents())
        return;
    ShownText shown = Text(label, "picture", QString());
    const QSize need = picture.size() / picture.devicePixelRatio();
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    shown.need = need.width();
    shown.needHigh = need.height();
    shown.room = room.width();
    shown.roomHigh = room.height();
    out.push_back(shown);
}

void OfLabel(QLabel* label, std::vector<ShownText>& out)
{
    const QPixmap picture = label->pixmap(Qt::ReturnByValue);
    if (!picture.isNull()) {
        OfPicture(label, picture, out);
        return;
    }
    if (label->text().isEmpty())
        return;
    QString text = label->text();
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    ShownText shown = Text(label, "label", text);
    const QFontMetrics fm(label->font());
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (label->wordWrap()) {
        // A wrapping label needs its height; its width it takes as given.
        shown.need = 0;
        shown.room = room.width();
        shown.needHigh = label->heightForWidth(label->width()) - (label->height() - room.height());
        shown.roomHigh = room.height();
        if (shown.needHigh < 0)
            shown.needHigh = 0;
    } else if (!label->property("shownText").toString().isEmpty()) {
        // A label that shortens its text itself says what it shows.
        shown.text = label->property("shownText").toString();
        shown.need = fm.horizontalAdvance(shown.text) + indent;
        shown.room = room.width();
        shown.needHigh = fm.height();
        shown.roomHigh = room.height();
    } else {
        shown.need = LinesWidth(fm, rich ? text : WithoutMnemonic(text)) + indent;
        shown.room = room.width();
        shown.needHigh = fm.height() * (text.count(QLatin1Char('\n')) + 1);
        shown.roomHigh = room.height();
    }
    out.push_back(shown);
}

void OfPushButton(QPushButton* button, std::vector<ShownText>& out)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    if (button->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (button->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    const QFontMetrics fm(button->font());
    ShownText shown = Text(button, "button", WithoutMnemonic(button->text()));
    shown.need = LinesWidth(fm, shown.text) + (opt.icon.isNull() ? 0 : opt.iconSize.width() + 4) +
                 (button->menu() ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button) : 0);
    shown.room = contents.width();
    // Down, the text is drawn centred and not clipped to the contents: it has the button's height
    // inside its frame.
    shown.needHigh = fm.height();
    shown.roomHigh = button->height() - 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
    // A button that shortens its text itself says what it shows.
    const QString shortened = button->property("shownText").toString();
    if (!shortened.isEmpty()) {
        shown.need += fm.horizontalAdvance(shortened) - LinesWidth(fm, shown.text);
        shown.text = shortened;
    }
    out.push_back(shown);
}

void OfButton(QAbstractButton* button, std::vector<ShownText>& out)
{
    if (button->text().isEmpty())
        return;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        OfPushButton(push, out);
        return;
    }
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        if (qobject_cast<QTabBar*>(tool->parentWidget()))
            return; // the tab bar's scroll arrows
    }
    // A check box, a radio button and a tool button ask for exactly the room of their text.
    ShownText shown = Text(button, "button", WithoutMnemonic(button->text()));
    const QSize hint = button->sizeHint();
    shown.need = hint.width();
    // A button that shortens its text itself says what it shows.
    const QString shortened = button->property("shownText").toString();
    if (!shortened.isEmpty()) {
        const QFontMetrics fm(button->font());
        shown.need += fm.horizontalAdvance(shortened) - fm.horizontalAdvance(button->text());
        shown.text = shortened;
    }
    shown.room = button->width();
    // Down, what counts is the ink: a short button (an arrow button's ">>") holds glyphs lower
    // than a whole line.
    shown.needHigh = QFontMetrics(button->font()).tightBoundingRect(shown.text).height();
    shown.roomHigh = button->height();
    out.push_back(shown);
}

void OfTabBar(QTabBar* bar, std::vector<ShownText>& out)
{
    const auto hintOf = &TabBarSizes::tabSizeHint;
    const bool across = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                        bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
            continue;
        ShownText shown = Text(bar, "tab", WithoutMnemonic(bar->tabText(i)));
        shown.toolTip = bar->tabToolTip(i);
        const QSize hint = (bar->*hintOf)(i);
        const QRect rect = bar->tabRect(i);
        shown.need = across ? hint.width() : hint.height();
        shown.room = across ? rect.width() : rect.height();
        out.push_back(shown);
    }
}

void OfHeader(QHeaderView* header, std::vector<ShownText>& out)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
            continue;
        const QString text = header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        ShownText shown = Text(header, "header", text);
        shown.toolTip = header->model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole).toString();
        const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == i;
        shown.need = LinesWidth(fm, text) + 2 * margin + (sorted ? mark + margin : 0);
        shown.room = header->sectionSize(i);
        out.push_back(shown);
    }
}

void OfCombo(QComboBox* combo, std::vector<ShownText>& out)
{
    if (combo->isEditable() || combo->currentText().isEmpty())
        return; // an editable box shows its text in its line edit
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = false;
    opt.frame = combo->hasFrame();
    opt.currentText = combo->currentText();
    opt.currentIcon = combo->itemIcon(combo->currentIndex());
    opt.iconSize = combo->iconSize();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    ShownText shown = Text(combo, "combo", combo->currentText());
    const QFontMetrics fm(combo->font());
    shown.need = fm.horizontalAdvance(combo->currentText()) + (opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4);
    shown.room = field.width();
    out.push_back(shown);
}

void OfLineEdit(QLineEdit* edit, std::vector<ShownText>& out)
{
    if (edit->echoMode() != QLineEdit::Normal)
        return;
    const bool placeholder = edit->text().isEmpty();
    const QString text = placeholder ? edit->placeholderText() : edit->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins margins = edit->textMargins();
    contents = contents.marginsRemoved(margins);
    // The line edit's own margin on each side.
    constexpr int kHorizontalMargin = 2;
    QWidget* owner = edit;
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
        owner = edit->parentWidget();
    ShownText shown = Text(owner, placeholder ? "placeholder" : "edit", text);
    if (shown.toolTip.isEmpty())
        shown.toolTip = edit->toolTip();
    const QFontMetrics fm(edit->font());
    shown.need = fm.horizontalAdvance(text) + 2 * kHorizontalMargin;
    shown.room = contents.width();
    shown.needHigh = fm.height();
    shown.roomHigh = contents.height();
    out.push_back(shown);
}

// The paragraphs of a read-only text box: they wrap to its width, so none is cut.
void OfTextEdit(QTextEdit* edit, std::vector<ShownText>& out)
{
    if (!edit->isReadOnly())
        return;
    for (const QString& line : edit->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ShownText shown = Text(edit, "text", line);
        shown.need = shown.room = edit->viewport()->width();
        out.push_back(shown);
    }
}

void OfGroupBox(QGroupBox* group, std::vector<ShownText>& out)
{
    if (group->title().isEmpty())
        return;
    ShownText shown = Text(group, "group", WithoutMnemonic(group->title()));
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (group->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    shown.need = QFontMetrics(group->font()).horizontalAdvance(shown.text);
    shown.room = std::min(label.width(), group->width() - std::max(0, label.left()));
    out.push_back(shown);
}

// Qt keeps a view's item options protected; a member pointer named through a subclass reaches them.
struct ViewOptions : QAbstractItemView {
    using QAbstractItemView::viewOptions;
};

// Every item of a view with its text, measured where the view lays it out: what the delegate asks
// for against the cell it has (a tree's cell starts after its indentation; a list's row spans the
// viewport). Items of collapsed branches are not laid out and have no room of their own.
void OfItems(QAbstractItemView* view, std::vector<ShownText>& out)
{
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const auto optionsOf = &ViewOptions::viewOptions;
    const QStyleOptionViewItem options = (view->*optionsOf)();
    int listed = 0;
    std::vector<QModelIndex> parents{view->rootIndex()};
    while (!parents.empty() && listed < kMaxItems) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        for (int row = 0; row < model->rowCount(parent) && listed < kMaxItems; ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect cell = view->visualRect(index);
                // The toolkit's delegate leaves the text of an icon-only cell out.
                const bool drawn = index.data(TesselGUIToolkit::IconLayoutRole).toInt() != 1;
                if (!text.isEmpty() && drawn) {
                    ShownText shown = Text(view, "item", text);
                    shown.where += QStringLiteral(":%1").arg(column);
                    shown.toolTip = index.data(Qt::ToolTipRole).toString();
                    if (cell.isValid() && !cell.isEmpty()) {
                        QStyleOptionViewItem option = options;
                        option.rect = cell;
                        const QSize hint = view->itemDelegate(index)->sizeHint(option, index);
                        shown.need = hint.width();
                        shown.room = cell.width();
                    }
                    out.push_back(shown);
                    ++listed;
                }
                if (column == 0 && model->hasChildren(index))
                    parents.push_back(index);
            }
        }
    }
}

int LongerByOne(const ShownText& shown)
{
    const QChar ellipsis(0x2026);
    QString head = shown.text;
    if (head.endsWith(ellipsis))
        head.chop(1);
    else if (head.endsWith(QLatin1String("...")))
        head.chop(3);
    else
        return 0;
    if (head.isEmpty() || shown.toolTip.size() <= head.size() || !shown.toolTip.startsWith(head))
        return 0;
    return QFontMetrics(shown.font).horizontalAdvance(shown.toolTip.left(head.size() + 1) + ellipsis);
}

// The shown text with one more word of its tool tip after the words it starts with ("Batch
// Issue…" for "Batch…", "Batch…Card" for "…Card"), as a shortening at words adds them; the tool
// tip itself when that word was all that was left out. Empty for a text not shortened at words
// from its tool tip.
QString OneWordMore(const QString& text, const QString& toolTip)
{
    const QChar ellipsis(0x2026);
    const int at = text.indexOf(ellipsis);
    if (at < 0 || text.indexOf(ellipsis, at + 1) >= 0)
        return QString();
    const QString head = text.left(at);
    const QString tail = text.mid(at + 1);
    if (!toolTip.startsWith(head) || !toolTip.endsWith(tail) || head.size() + tail.size() >= toolTip.size())
        return QString();
    const QStringList left = toolTip.mid(head.size(), toolTip.size() - head.size() - tail.size())
                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A sign that only joins two words ("Card + PIN") comes with the word after it.
    const auto joiner = [](const QString& word) { return word.size() == 1 && !word.at(0).isLetterOrNumber(); };
    int take = 1;
    while (take < left.size() && joiner(left.at(take - 1)))
        ++take;
    if (take >= left.size())
        return toolTip;
    int end = head.size();
    for (int i = 0; i < take; ++i)
        end = toolTip.indexOf(left.at(i), end) + left.at(i).size();
    return toolTip.left(end) + ellipsis + tail;
}

// What the text would need showing other: its need changed by the width the other text takes
// more (the widget's frame, icon and margins stay).
int NeedFor(const ShownText& shown, const QString& other)
{
    const QFontMetrics fm(shown.font);
    return shown.need + fm.horizontalAdvance(other) - fm.horizontalAdvance(shown.text);
}

} // namespace

std::vector<ShownText> CollectShownTexts(const std::vector<QWidget*>& windows)
{
    std::vector<ShownText> out;
    for (QWidget* window : windows) {
        if (!window->windowTitle().isEmpty())
            out.push_back(Text(window, "title", window->windowTitle()));
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (w->window() != window || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                OfLabel(label, out);
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                OfButton(button, out);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                OfTabBar(bar, out);
            else if (auto* header = qobject_cast<QHeaderView*>(w))
                OfHeader(header, out);
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                OfCombo(combo, out);
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                OfLineEdit(edit, out);
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                OfGroupBox(group, out);
            else if (auto* text = qobject_cast<QTextEdit*>(w))
                OfTextEdit(text, out);
            if (auto* view = qobject_cast<QAbstractItemView*>(w))
                OfItems(view, out);
            // A widget smaller than its layout's least size clips or overlaps what it holds.
            // A stack is as large as its largest page, but shows one: the page shown is checked.
            QLayout* layout = qobject_cast<QStackedWidget*>(w) ? nullptr : w->layout();
            if (layout) {
                const QSize least = layout->totalMinimumSize();
                if (least.width() > w->width() || least.height() > w->height()) {
                    ShownText shown = Text(w, "layout", QString());
                    shown.need = least.width();
                    shown.room = w->width();
                    shown.needHigh = least.height();
                    shown.roomHigh = w->height();
                    out.push_back(shown);
                }
            }
        }
    }
    for (ShownText& shown : out) {
        shown.longer = LongerByOne(shown);
        const bool fromToolTip = shown.longer > 0 || !OneWordMore(shown.text, shown.toolTip).isEmpty();
        if (fromToolTip && shown.room > 0) {
            shown.whole = NeedFor(shown, shown.toolTip);
            const QString more = OneWordMore(shown.text, shown.toolTip);
            shown.oneWordMore = more.isEmpty() ? 0 : NeedFor(shown, more);
        }
    }
    return out;
}

namespace {
QString Escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}
} // namespace

bool WriteShownTexts(const std::vector<ShownText>& texts, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&out);
    stream.setCodec("UTF-8");
    for (const ShownText& t : texts) {
        stream << t.kind << '\t' << Escaped(t.where) << '\t' << t.need << '\t' << t.room << '\t' << t.needHigh << '\t'
               << t.roomHigh << '\t' << Escaped(t.text) << '\t' << Escaped(t.toolTip) << '\t' << t.longer << '\t'
               << t.whole << '\t' << t.oneWordMore << '\n';
    }
    stream.flush();
    return out.error() == QFileDevice::NoError;
}
