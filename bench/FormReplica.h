// A page's fixed widgets written down once and built again from plain Qt widgets: the same kinds
// (the nearest Qt class of each widget), the same counts, the same layouts (kind, margins,
// spacing, each item's place and stretch, spacers), the same texts, sizes, shown or hidden
// state, tab pages, stacked pages, combo items, item models and scene items.
//
// CaptureForm writes a form from a live widget tree (the bench's census side does, on the
// module's page); ParseForm reads one back; BuildForm makes the plain widgets. A bare side
// builds its page from the form and then puts the data it reads from the stores into the views
// it names (FormWidgets::Find): a view, combo box or scene that the bare fills itself is named
// in `dataNames`, and its recorded contents are not built.
//
// One line a node, indented two spaces a level, fields separated by tabs ("key=value"):
//   W  a widget: k kind, n object name, at its place in the parent, then what the kind has
//   L  a layout: k kind, m margins, s spacing (h/v for grids and forms), at its place
//   S  a spacer item: w, h, hp, vp (size policies)
//   I  a row of an item model (cells separated by \x1f), nested for trees
//   G  an item of a graphics scene: k kind, r rectangle, t text
// Places: "g r c rs cs al" (grid), "b stretch al" (box), "f row role" (form), "tab text" (tab
// page), "page" (stacked page), "area" (a scroll area's widget), "free x y w h" (a child no
// layout holds), "win" (a window of its own, such as a dialog, with a parent).
#pragma once

#include "WidgetCensus.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace DoorwardBench {

// ---------------------------------------------------------------------------------------------
// Fields

inline QString EscapeField(QString text)
{
    // The backslash must go first. Done last, it would double the backslashes that the other two
    // steps put in, and a tab would come back as a backslash and a "t". An equals sign needs no
    // escape, because ParseForm cuts a field at its first one.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

// Works in one pass from left to right, so an escaped backslash followed by a "t" comes back as
// those two characters and is not taken for a tab. Three replace calls in a row could not tell the
// two apart.
inline QString UnescapeField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            // Any other character after a backslash stands for itself, which also covers the
            // doubled backslash.
            out += next == QLatin1Char('t')   ? QChar(QLatin1Char('\t'))
                   : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                                              : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Joins the cells of a row, and the header labels of a view, into a single field. EscapeField
// leaves this character alone, so the builder can split on it after the field has been read.
constexpr QChar kCellSeparator = QChar(0x1f);

// One line of the form with the lines nested under it. The children keep the order of the text,
// and the builder relies on that: it adds layout items, pages and rows in this order. They are
// held by value, so adding a sibling can move the ones already there.
struct FormNode {
    char tag = 'W';
    QMap<QString, QString> fields;
    std::vector<FormNode> children;

    // A missing key reads as an empty string, the same as a key with an empty value. Where the
    // presence of the key is the message, as with "close" or "wrap", ask Has.
    QString Field(const char* key) const { return fields.value(QLatin1String(key)); }
    bool Has(const char* key) const { return fields.contains(QLatin1String(key)); }
    // The fallback serves both for a missing field and for text that is no whole number.
    int Int(const char* key, int fallback = 0) const
    {
        bool ok = false;
        const int value = Field(key).toInt(&ok);
        return ok ? value : fallback;
    }
    // A missing field gives an empty list, so callers check the size before they index. A part
    // that is no whole number counts as 0 and still takes its place, which keeps the later numbers
    // in position.
    QList<int> Ints(const char* key) const
    {
        QList<int> values;
        for (const QString& part : Field(key).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            values << part.toInt();
        return values;
    }
};

// ---------------------------------------------------------------------------------------------
// Capture

namespace FormCaptureDetail {

// Width, then height; SizeOf on the build side reads them back in that order.
inline QString SizeText(const QSize& size)
{
    return QStringLiteral("%1 %2").arg(size.width()).arg(size.height());
}

// The flags go out as one decimal number that the builder casts back: centred both ways is 4 +
// 128, written as 132. Zero means no alignment was set.
inline QString AlignText(Qt::Alignment alignment)
{
    return QString::number(static_cast<int>(alignment));
}

class Writer {
public:
    // Keeps a reference to the caller's list, which must outlive the writer.
    explicit Writer(QStringList& lines) : m_lines(lines) {}

    // A node at depth 2 starts with four spaces, then its tag, then a tab before each field.
    // Values alone are escaped, so keys have to be free of tabs and equals signs. An empty value
    // is still written, and Has then finds the key.
    void Line(int depth, char tag, const QList<QPair<QString, QString>>& fields)
    {
        QString line(depth * 2, QLatin1Char(' '));
        line += QLatin1Char(tag);
        for (const auto& field : fields)
            line += QLatin1Char('\t') + field.first + QLatin1Char('=') + EscapeField(field.second);
        m_lines << line;
    }

private:
    QStringList& m_lines;
};

using Fields = QList<QPair<QString, QString>>;

// Appends without looking for an earlier field of the same key. When a key is given twice, the
// later one wins on reading, since ParseForm inserts into a map.
inline void Add(Fields& fields, const char* key, const QString& value)
{
    fields << qMakePair(QString::fromLatin1(key), value);
}

// More rows than this are data, not a fixed form: the form keeps their count alone ("cut"), and
// a bare side must fill that view itself.
constexpr int kMaxFormRows = 64;

// Counts the rows of all levels: three top rows with two children each give 3 + 6 = 9. The loop
// bound is copied into `n` first, because `rows` grows while the loop runs. Children are looked
// for under column 0.
inline int CountRows(const QAbstractItemModel& model, const QModelIndex& parent)
{
    int rows = model.rowCount(parent);
    for (int r = 0, n = rows; r < n; ++r)
        rows += CountRows(model, model.index(r, 0, parent));
    return rows;
}

// Writes one line a row, with the children of a row right after it and one level deeper, which is
// how ParseForm finds their parent again.
inline void ModelRows(Writer& out, const QAbstractItemModel& model, const QModelIndex& parent, int depth)
{
    // The limit is all or nothing: 64 rows in all are written, 65 leave no row line at all instead
    // of the first 64. Nested calls have a valid parent and so do not count again.
    if (!parent.isValid() && CountRows(model, parent) > kMaxFormRows)
        return;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(parent); ++c)
            cells << model.index(r, c, parent).data().toString();
        Fields fields;
        Add(fields, "t", cells.join(kCellSeparator));
        out.Line(depth, 'I', fields);
        // Children hang under the first column, as in CountRows; Rows puts them back under the
        // first item.
        const QModelIndex first = model.index(r, 0, parent);
        if (model.hasChildren(first))
            ModelRows(out, model, first, depth + 1);
    }
}

// Adds the fields of the widget's own line, so it has to run before that line is written, while
// ModelRows follows after it. "cols" does a second job: its presence tells the builder that the
// view had a model.
inline void ModelFields(Fields& fields, const QAbstractItemModel& model, const QModelIndex& root)
{
    Add(fields, "cols", QString::number(model.columnCount()));
    // Uses the same count and limit as ModelRows. The builder lists such a view as unfilled unless
    // the caller has named it as one it fills.
    if (const int rows = CountRows(model, root); rows > kMaxFormRows)
        Add(fields, "cut", QString::number(rows));
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    Add(fields, "hdr", headers.join(kCellSeparator));
}

// Widgets Qt makes inside its own composite widgets: the plain kind makes them again by itself.
inline bool IsInternal(const QWidget* parent, const QWidget* child)
{
    // Qt gives this prefix to helper widgets of its own, such as a scroll area's viewport. If they
    // were written down, the rebuilt page would hold them twice: once from Qt and once from the
    // form.
    if (child->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // Covers item views, text edits and graphics views as well, since they all derive from this
    // class. The viewport is skipped as a node, but WidgetNode still looks through its children.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent)) {
        if (child == area->viewport() || qobject_cast<const QScrollBar*>(child))
            return true;
        if (auto* tree = qobject_cast<const QTreeView*>(parent); tree && child == tree->header())
            return true;
        if (auto* table = qobject_cast<const QTableView*>(parent);
            table && (child == table->horizontalHeader() || child == table->verticalHeader()))
            return true;
    }
    // The popup's view sits in a container that Qt creates, so the container is recognised by
    // being an ancestor of the view.
    if (auto* box = qobject_cast<const QComboBox*>(parent)) {
        if (child == box->lineEdit() || (box->view() && child->isAncestorOf(box->view())))
            return true;
    }
    // Date and time edits are spin boxes too in Qt's class tree, so their inner line edit is
    // caught here.
    if (qobject_cast<const QAbstractSpinBox*>(parent) && qobject_cast<const QLineEdit*>(child))
        return true;
    if (qobject_cast<const QTabBar*>(parent))
        return true;
    // The stack inside a tab widget is skipped, but its pages are not lost: WidgetNode reaches
    // them through the tab widget itself.
    if (auto* tabs = qobject_cast<const QTabWidget*>(parent))
        return child == tabs->tabBar() || child->inherits("QStackedWidget");
    return false;
}

// Declared ahead because the two functions call each other: a layout holds widgets, and a widget
// has a layout.
inline void WidgetNode(Writer& out, QWidget& widget, const QString& at, int depth, const QWidget* frame);

// Writes the layout and then its items in index order. A widget in a nested layout is still a
// child of the widget that owns the outermost one, so the same `placed` set goes down through the
// sub-layouts. WidgetNode then leaves out what is in it when it looks for loose children.
inline void LayoutNode(Writer& out, QLayout& layout, const QString& at, int depth, const QWidget* frame,
                       std::set<const QWidget*>& placed)
{
    Fields fields;
    // A box layout is sorted by its direction into a row or a column. A layout class not named
    // here is written as a column.
    const char* kind = qobject_cast<QGridLayout*>(&layout)      ? "QGridLayout"
                       : qobject_cast<QFormLayout*>(&layout)    ? "QFormLayout"
                       : qobject_cast<QStackedLayout*>(&layout) ? "QStackedLayout"
                       : qobject_cast<QBoxLayout*>(&layout)
                           ? (static_cast<QBoxLayout&>(layout).direction() == QBoxLayout::LeftToRight ||
                                      static_cast<QBoxLayout&>(layout).direction() == QBoxLayout::RightToLeft
                                  ? "QHBoxLayout"
                                  : "QVBoxLayout")
                           : "QVBoxLayout";
    Add(fields, "k", QString::fromLatin1(kind));
    // A widget's own top layout has no place, as it is not an item of another layout.
    if (!at.isEmpty())
        Add(fields, "at", at);
    const QMargins m = layout.contentsMargins();
    Add(fields, "m", QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
    if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
        Add(fields, "s", QStringLiteral("%1 %2").arg(grid->horizontalSpacing()).arg(grid->verticalSpacing()));
        // Zeros are written too, so that the position in the list is the row or column number: "0
        // 0 1" gives the stretch to row 2.
        QStringList rows, cols;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << QString::number(grid->rowStretch(r));
        for (int c = 0; c < grid->columnCount(); ++c)
            cols << QString::number(grid->columnStretch(c));
        Add(fields, "rs", rows.join(QLatin1Char(' ')));
        Add(fields, "cs", cols.join(QLatin1Char(' ')));
    } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
        Add(fields, "s", QStringLiteral("%1 %2").arg(form->horizontalSpacing()).arg(form->verticalSpacing()));
    } else {
        Add(fields, "s", QString::number(layout.spacing()));
    }
    if (layout.sizeConstraint() != QLayout::SetDefaultConstraint)
        Add(fields, "sc", QString::number(layout.sizeConstraint()));
    out.Line(depth, 'L', fields);
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        QString place;
        if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
            int r, c, rs, cs;
            // A grid or form item's index says nothing about its cell, so the position is asked
            // for per item. It is taken apart again in Place.
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            place = QStringLiteral("g %1 %2 %3 %4 %5").arg(r).arg(c).arg(rs).arg(cs).arg(AlignText(item->alignment()));
        } else if (auto* form = qobject_cast<QFormLayout*>(&layout)) {
            int row;
            QFormLayout::ItemRole role;
            form->getItemPosition(i, &row, &role);
            place = QStringLiteral("f %1 %2").arg(row).arg(static_cast<int>(role));
        } else if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
            place = QStringLiteral("b %1 %2").arg(box->stretch(i)).arg(AlignText(item->alignment()));
        } else {
            // For layouts without stretch or cells. If the layout is rebuilt as a column, this
            // reads as no stretch and no alignment; a stacked layout ignores it and goes by order.
            place = QStringLiteral("b 0 0");
        }
        if (QWidget* child = item->widget()) {
            // Must be noted here, or the widget would appear a second time as a free child of its
            // parent.
            placed.insert(child);
            WidgetNode(out, *child, place, depth + 1, frame);
        } else if (QLayout* sub = item->layout()) {
            LayoutNode(out, *sub, place, depth + 1, frame, placed);
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            // The size comes from the hint and the behaviour from the two policies; a stretch
            // given to the spacer in a box layout is part of its place.
            Fields s;
            Add(s, "at", place);
            Add(s, "w", QString::number(spacer->sizeHint().width()));
            Add(s, "h", QString::number(spacer->sizeHint().height()));
            Add(s, "hp", QString::number(spacer->sizePolicy().horizontalPolicy()));
            Add(s, "vp", QString::number(spacer->sizePolicy().verticalPolicy()));
            out.Line(depth + 1, 'S', s);
        }
    }
}

// Writes the widget's own line first and then, one level deeper, its rows, scene items, pages,
// layout and loose children. `at` says how the parent holds it and is empty for the root. `placed`
// gathers what pages and layouts have written, so that the last step takes only what is left.
inline void WidgetNode(Writer& out, QWidget& widget, const QString& at, int depth, const QWidget* frame)
{
    Fields fields;
    const QString kind = QString::fromLatin1(PlainKind(&widget));
    Add(fields, "k", kind);
    if (!widget.objectName().isEmpty())
        Add(fields, "n", widget.objectName());
    if (!at.isEmpty())
        Add(fields, "at", at);
    if (&widget == frame)
        Add(fields, "frame", QStringLiteral("1"));
    // Pages that are not current are hidden by their tab or stacked widget, not by the module.
    // Marked as hidden, they would get an explicit hide on building; the current index settles
    // which page shows.
    if (widget.isHidden() && !at.startsWith(QLatin1String("tab")) && !at.startsWith(QLatin1String("page")))
        Add(fields, "hide", QStringLiteral("1"));
    // Qt disables children along with their parent. Marking just the topmost disabled widget is
    // enough, and its children are not switched off one by one, which would keep them off after
    // the parent is enabled again.
    if (!widget.isEnabled() && widget.parentWidget() && widget.parentWidget()->isEnabled())
        Add(fields, "off", QStringLiteral("1"));
    // Equal limits are what setFixedSize leaves behind, so they go out as one field. Otherwise a
    // limit is written where it differs from Qt's default: zero by zero for the minimum,
    // QWIDGETSIZE_MAX both ways for the maximum.
    if (widget.minimumSize() == widget.maximumSize()) {
        Add(fields, "fix", SizeText(widget.minimumSize()));
    } else {
        if (!widget.minimumSize().isNull())
            Add(fields, "min", SizeText(widget.minimumSize()));
        if (widget.maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            Add(fields, "max", SizeText(widget.maximumSize()));
    }
    const QSizePolicy policy = widget.sizePolicy();
    Add(fields, "sp", QStringLiteral("%1 %2").arg(policy.horizontalPolicy()).arg(policy.verticalPolicy()));
    // Position and size are kept just where no layout will work them out again: for windows and
    // free children.
    if (widget.isWindow() || at.startsWith(QLatin1String("free")))
        Add(fields, "geo",
            QStringLiteral("%1 %2 %3 %4").arg(widget.x()).arg(widget.y()).arg(widget.width()).arg(widget.height()));
    // Kept apart from the chain below, since labels, scroll areas and stacked widgets are frames
    // as well and need their own fields too.
    if (auto* frameWidget = qobject_cast<QFrame*>(&widget))
        Add(fields, "shape", QStringLiteral("%1 %2").arg(frameWidget->frameShape()).arg(frameWidget->frameShadow()));
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        Add(fields, "t", label->text());
        // The size is all that is kept; the builder paints a plain picture of the same size.
        if (const QPixmap picture = label->pixmap(Qt::ReturnByValue); !picture.isNull())
            Add(fields, "pix", SizeText(picture.size()));
        if (label->wordWrap())
            Add(fields, "wrap", QStringLiteral("1"));
        Add(fields, "al", AlignText(label->alignment()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        Add(fields, "t", button->text());
        // Three states in one field: missing means not checkable, 1 checkable but off, 2 checked.
        if (button->isCheckable())
            Add(fields, "chk", button->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
        if (!button->icon().isNull())
            Add(fields, "icon", SizeText(button->iconSize()));
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
            Add(fields, "tbs", QString::number(tool->toolButtonStyle()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        Add(fields, "t", edit->text());
        Add(fields, "ph", edit->placeholderText());
        if (edit->isReadOnly())
            Add(fields, "ro", QStringLiteral("1"));
        if (edit->echoMode() != QLineEdit::Normal)
            Add(fields, "echo", QString::number(edit->echoMode()));
    } else if (auto* text = qobject_cast<QTextEdit*>(&widget)) {
        Add(fields, "t", text->toPlainText());
        if (text->isReadOnly())
            Add(fields, "ro", QStringLiteral("1"));
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        Add(fields, "t", group->title());
    } else if (auto* dates = qobject_cast<QDateTimeEdit*>(&widget)) {
        // QDateEdit and QTimeEdit derive from this class, so the three kinds share the branch.
        Add(fields, "fmt", dates->displayFormat());
        Add(fields, "t", dates->dateTime().toString(Qt::ISODate));
        if (dates->calendarPopup())
            Add(fields, "cal", QStringLiteral("1"));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        // The field itself says that the tabs can be closed. With an empty value no tab has lost
        // its button; "0 2" means the first and third have.
        if (tabs->tabsClosable()) {
            // The tabs whose close button was taken away.
            QStringList fixed;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->tabBar()->tabButton(i, QTabBar::RightSide))
                    fixed << QString::number(i);
            }
            Add(fields, "close", fixed.join(QLatin1Char(' ')));
        }
        // One flag a tab, while the icon size is shared by the whole tab widget.
        QStringList icons;
        for (int i = 0; i < tabs->count(); ++i)
            icons << (tabs->tabIcon(i).isNull() ? QStringLiteral("0") : QStringLiteral("1"));
        Add(fields, "icons", icons.join(QLatin1Char(' ')));
        Add(fields, "iconsize", SizeText(tabs->iconSize()));
        Add(fields, "cur", QString::number(tabs->currentIndex()));
    } else if (auto* stack = qobject_cast<QStackedWidget*>(&widget)) {
        Add(fields, "cur", QString::number(stack->currentIndex()));
    } else if (auto* area = qobject_cast<QScrollArea*>(&widget)) {
        if (area->widgetResizable())
            Add(fields, "resize", QStringLiteral("1"));
    }
    if (auto* box = qobject_cast<QComboBox*>(&widget)) {
        if (box->isEditable())
            Add(fields, "edit", QStringLiteral("1"));
        if (qobject_cast<QTreeView*>(box->view()))
            Add(fields, "treepop", QStringLiteral("1"));
        Add(fields, "cur", QString::number(box->currentIndex()));
    }
    // The count starts at the view's root index, so a view that shows one branch of a model is
    // measured by that branch.
    if (auto* box = qobject_cast<QComboBox*>(&widget); box && box->model())
        ModelFields(fields, *box->model(), box->rootModelIndex());
    else if (auto* view = qobject_cast<QAbstractItemView*>(&widget); view && view->model())
        ModelFields(fields, *view->model(), view->rootIndex());
    if (auto* tree = qobject_cast<QTreeView*>(&widget); tree && tree->isHeaderHidden())
        Add(fields, "nohdr", QStringLiteral("1"));
    if (auto* graphics = qobject_cast<QGraphicsView*>(&widget); graphics && graphics->scene()) {
        const QRectF r = graphics->sceneRect();
        Add(fields, "scene", QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
        Add(fields, "bars",
            QStringLiteral("%1 %2").arg(area->horizontalScrollBarPolicy()).arg(area->verticalScrollBarPolicy()));
    }
    // Has to come before the lines of anything inside, because ParseForm finds a node's parent
    // among the lines above it.
    out.Line(depth, 'W', fields);

    // What the kind holds: model rows, combo items, scene items, tab and stacked pages.
    if (auto* box = qobject_cast<QComboBox*>(&widget); box && box->model())
        ModelRows(out, *box->model(), box->rootModelIndex(), depth + 1);
    else if (auto* view = qobject_cast<QAbstractItemView*>(&widget); view && view->model())
        ModelRows(out, *view->model(), view->rootIndex(), depth + 1);
    if (auto* graphics = qobject_cast<QGraphicsView*>(&widget); graphics && graphics->scene()) {
        // Lowest item first. The builder adds them in the same order, and Qt stacks items of equal
        // Z value in the order they were added, so overlaps come out alike.
        for (QGraphicsItem* item : graphics->scene()->items(Qt::AscendingOrder)) {
            // Items inside other items are left out; a group stands for them with its own bounding
            // rectangle.
            if (item->parentItem())
                continue;
            Fields g;
            // In scene coordinates the item's position and transform are already worked in, so the
            // builder needs neither.
            const QRectF r = item->mapRectToScene(item->boundingRect());
            QString itemKind = QStringLiteral("rect");
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                itemKind = QStringLiteral("text");
                Add(g, "t", text->text());
            } else if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item)) {
                itemKind = QStringLiteral("text");
                Add(g, "t", rich->toPlainText());
            } else if (dynamic_cast<QGraphicsPixmapItem*>(item)) {
                itemKind = QStringLiteral("pixmap");
            }
            Add(g, "k", itemKind);
            Add(g, "r", QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
            out.Line(depth + 1, 'G', g);
        }
    }
    std::set<const QWidget*> placed;
    if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            placed.insert(tabs->widget(i));
            // The tab's title may contain spaces. It is therefore the last part of the place, and
            // the builder takes everything after the first four characters.
            WidgetNode(out, *tabs->widget(i), QStringLiteral("tab ") + tabs->tabText(i), depth + 1, frame);
        }
    } else if (auto* stack = qobject_cast<QStackedWidget*>(&widget)) {
        for (int i = 0; i < stack->count(); ++i) {
            placed.insert(stack->widget(i));
            WidgetNode(out, *stack->widget(i), QStringLiteral("page"), depth + 1, frame);
        }
    } else if (auto* area = qobject_cast<QScrollArea*>(&widget); area && area->widget()) {
        placed.insert(area->widget());
        WidgetNode(out, *area->widget(), QStringLiteral("area"), depth + 1, frame);
    } else if (auto* splitter = qobject_cast<QSplitter*>(&widget)) {
        for (int i = 0; i < splitter->count(); ++i) {
            placed.insert(splitter->widget(i));
            WidgetNode(out, *splitter->widget(i), QStringLiteral("split"), depth + 1, frame);
        }
    }
    // A stacked widget manages its pages with a layout of its own, and the pages are written
    // above. Its plain counterpart makes that layout itself, so writing it would set up a second
    // one.
    if (widget.layout() && !qobject_cast<QStackedWidget*>(&widget) && !qobject_cast<QSplitter*>(&widget))
        LayoutNode(out, *widget.layout(), QString(), depth + 1, frame, placed);
    // Children no layout holds, and those of a scroll area's viewport that are not its widget.
    QList<QWidget*> loose;
    // Takes direct children only; those further down are reached when WidgetNode calls itself for
    // each of these.
    for (QObject* object : widget.children()) {
        if (auto* child = qobject_cast<QWidget*>(object))
            loose << child;
    }
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
        // Widgets shown inside a scrolling view are children of its viewport, so a look at the
        // view's own children would miss them.
        for (QObject* object : area->viewport()->children()) {
            if (auto* child = qobject_cast<QWidget*>(object))
                loose << child;
        }
    }
    for (QWidget* child : loose) {
        if (placed.count(child) || IsInternal(&widget, child))
            continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
            area && child->parentWidget() == area->viewport()) {
            if (qobject_cast<QScrollArea*>(&widget) && child == static_cast<QScrollArea*>(&widget)->widget())
                continue;
        }
        // A dialog made with a parent is among the parent's children although it is a window. It
        // gets a mark of its own, so that the builder makes it a window again and not a part of
        // the page.
        WidgetNode(out, *child, child->isWindow() ? QStringLiteral("win") : QStringLiteral("free"), depth + 1, frame);
    }
}

} // namespace FormCaptureDetail

// The form of `root` and all below it; `frame`, when under it, is marked so that a builder can
// put another widget in its place.
inline QString CaptureForm(QWidget& root, const QWidget* frame = nullptr)
{
    QStringList lines;
    FormCaptureDetail::Writer out(lines);
    FormCaptureDetail::WidgetNode(out, root, QString(), 0, frame);
    // The closing line break adds no node on reading, since ParseForm skips empty lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// ---------------------------------------------------------------------------------------------
// Parse

inline FormNode ParseForm(const QString& text)
{
    // Keeps a stack with the path from the top to the last line read. A new line drops the entries
    // at its own depth or deeper and hangs under what is left. With depths 0, 1, 2, 1 the fourth
    // line drops the 2 and the 1 and becomes the second child of the first line.
    FormNode top;
    top.tag = 'R';
    // The holder has depth -1 and is kept by the size test below, so a line finds a parent
    // whatever its indent is.
    std::vector<std::pair<int, FormNode*>> stack = {{-1, &top}};
    for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int indent = 0;
        while (indent < raw.size() && raw[indent] == QLatin1Char(' '))
            ++indent;
        // Splitting on tabs works because EscapeField has turned the tabs inside values into a
        // backslash and "t". Unescaping must therefore wait until after the split.
        const QStringList parts = raw.mid(indent).split(QLatin1Char('\t'));
        FormNode node;
        node.tag = parts.value(0).isEmpty() ? '?' : parts[0][0].toLatin1();
        for (int i = 1; i < parts.size(); ++i) {
            // The first equals sign ends the key, so "t=a=b" gives the key "t" with the value
            // "a=b". A part without a key is dropped.
            const int eq = parts[i].indexOf(QLatin1Char('='));
            if (eq > 0)
                node.fields.insert(parts[i].left(eq), UnescapeField(parts[i].mid(eq + 1)));
        }
        const int depth = indent / 2;
        // Must come before the push below. The stack points into the children lists, and a push
        // may move the parent's list; by then no sibling is on the stack any more, and the
        // ancestors lie in other lists.
        while (stack.size() > 1 && stack.back().first >= depth)
            stack.pop_back();
        FormNode* parent = stack.back().second;
        parent->children.push_back(std::move(node));
        stack.emplace_back(depth, &parent->children.back());
    }
    // A form has one root, so the first top node is the result. Empty text gives a default node,
    // which BuildForm turns into a bare QWidget.
    return top.children.empty() ? FormNode() : std::move(top.children.front());
}

// ---------------------------------------------------------------------------------------------
// Build

// What a build made, by the path of object names from the root (unnamed widgets left out).
struct FormWidgets {
    std::vector<std::pair<QString, QWidget*>> named;
    // Views whose rows the form left to the data (too many to be fixed) that no data name covers.
    QStringList unfilled;
    QWidget* root = nullptr;

    // The first widget whose path ends with `suffix` ("a/b"), at or after `from`.
    QWidget* Find(const QString& suffix, int from = 0) const
    {
        // The slash in front of the suffix makes it match whole names: "table" finds "page/table"
        // but not "page/mytable". `from` is an index into `named`, not a count of matches.
        for (size_t i = static_cast<size_t>(from); i < named.size(); ++i) {
            const QString& path = named[i].first;
            if (path == suffix || path.endsWith(QLatin1Char('/') + suffix))
                return named[i].second;
        }
        return nullptr;
    }
    // Every widget whose path ends with `suffix`, in the order the form has them.
    std::vector<QWidget*> FindAll(const QString& suffix) const
    {
        std::vector<QWidget*> found;
        for (const auto& [path, widget] : named) {
            if (path == suffix || path.endsWith(QLatin1Char('/') + suffix))
                found.push_back(widget);
        }
        return found;
    }

    // Takes the first widget that matches the path and then checks its type. If that one is of
    // another class the result is null; the search does not go on to a later match.
    template <typename T> T* Find(const QString& suffix) const { return qobject_cast<T*>(Find(suffix)); }
};

namespace FormBuildDetail {

// Anything but two numbers gives an invalid size, which callers can test with isValid before they
// use it as a picture or icon size.
inline QSize SizeOf(const FormNode& node, const char* key)
{
    const QList<int> v = node.Ints(key);
    return v.size() == 2 ? QSize(v[0], v[1]) : QSize();
}

// The names are those WidgetNode wrote as "k". The caller holds a plain pointer, and the parent,
// once there is one, deletes the widget.
inline QWidget* MakeWidget(const QString& kind, QWidget* parent)
{
    if (kind == QLatin1String("QLabel"))
        return new QLabel(parent);
    if (kind == QLatin1String("QPushButton"))
        return new QPushButton(parent);
    if (kind == QLatin1String("QToolButton"))
        return new QToolButton(parent);
    if (kind == QLatin1String("QCheckBox"))
        return new QCheckBox(parent);
    if (kind == QLatin1String("QRadioButton"))
        return new QRadioButton(parent);
    if (kind == QLatin1String("QLineEdit"))
        return new QLineEdit(parent);
    if (kind == QLatin1String("QTextEdit"))
        return new QTextEdit(parent);
    if (kind == QLatin1String("QComboBox"))
        return new QComboBox(parent);
    if (kind == QLatin1String("QTreeView"))
        return new QTreeView(parent);
    if (kind == QLatin1String("QTableView"))
        return new QTableView(parent);
    if (kind == QLatin1String("QListView"))
        return new QListView(parent);
    if (kind == QLatin1String("QGraphicsView"))
        return new QGraphicsView(parent);
    if (kind == QLatin1String("QGroupBox"))
        return new QGroupBox(parent);
    if (kind == QLatin1String("QTabWidget"))
        return new QTabWidget(parent);
    if (kind == QLatin1String("QStackedWidget"))
        return new QStackedWidget(parent);
    if (kind == QLatin1String("QScrollArea"))
        return new QScrollArea(parent);
    if (kind == QLatin1String("QTimeEdit"))
        return new QTimeEdit(parent);
    if (kind == QLatin1String("QDateEdit"))
        return new QDateEdit(parent);
    if (kind == QLatin1String("QDateTimeEdit"))
        return new QDateTimeEdit(parent);
    if (kind == QLatin1String("QSpinBox"))
        return new QSpinBox(parent);
    if (kind == QLatin1String("QSlider"))
        return new QSlider(parent);
    if (kind == QLatin1String("QSplitter"))
        return new QSplitter(parent);
    if (kind == QLatin1String("QFrame"))
        return new QFrame(parent);
    if (kind == QLatin1String("QDialog"))
        return new QDialog(parent);
    if (kind == QLatin1String("QMenu"))
        return new QMenu(parent);
    // A kind not listed still gets a widget, so its place, size limits and children are kept and
    // the layout around it holds its shape.
    return new QWidget(parent);
}

// Serves a single BuildForm call and refers to that call's arguments and result. Widget is the
// centre: it makes a widget, has Common and Contents set it up, and goes down through FillLayout
// or directly into the children, adding to `made` on the way.
struct Builder {
    const std::set<QString>& dataNames;
    // May be null; the marked widget is then built from the form like the others.
    QWidget* frameStandIn;
    FormWidgets& made;

    // A picture of that size where the module shows one of its own (what it shows is no matter).
    static QIcon Icon(const QSize& size)
    {
        QPixmap picture(size);
        picture.fill(Qt::darkGray);
        return QIcon(picture);
    }

    // With `parent` null the rows go to the top level of the model, otherwise under that item.
    // Lines with other tags are passed over.
    void Rows(QStandardItemModel& model, QStandardItem* parent, const FormNode& node, int columns)
    {
        for (const FormNode& row : node.children) {
            if (row.tag != 'I')
                continue;
            const QStringList cells = row.Field("t").split(kCellSeparator);
            QList<QStandardItem*> items;
            // Rows are filled up to the full column count: with three columns and the cells "a"
            // and "b" the third item is empty. At least one item is made even if the count is 0,
            // as `items.front()` is needed next.
            for (int c = 0; c < qMax(1, columns); ++c)
                items << new QStandardItem(cells.value(c));
            // The nested rows are put under the first item before the row itself joins the model.
            Rows(model, items.front(), row, columns);
            if (parent)
                parent->appendRow(items);
            else
                model.appendRow(items);
        }
    }

    QStandardItemModel* Model(const FormNode& node, QObject* owner, bool withRows)
    {
        auto* model = new QStandardItemModel(owner);
        const int columns = node.Int("cols", 1);
        model->setColumnCount(columns);
        const QStringList headers = node.Field("hdr").split(kCellSeparator);
        // An empty field splits into one empty label, which would fit a model of one column and
        // blank out its header. The second test prevents that, and labels that do not match the
        // column count are left off.
        if (headers.size() == columns && !node.Field("hdr").isEmpty())
            model->setHorizontalHeaderLabels(headers);
        if (withRows)
            Rows(*model, nullptr, node, columns);
        return model;
    }

    // Sets what does not depend on the kind. Fields that are missing leave Qt's defaults in place.
    void Common(QWidget& w, const FormNode& node)
    {
        if (node.Has("n"))
            w.setObjectName(node.Field("n"));
        if (node.Has("fix")) {
            w.setFixedSize(SizeOf(node, "fix"));
        } else {
            if (node.Has("min"))
                w.setMinimumSize(SizeOf(node, "min"));
            if (node.Has("max"))
                w.setMaximumSize(SizeOf(node, "max"));
        }
        const QList<int> sp = node.Ints("sp");
        if (sp.size() == 2)
            w.setSizePolicy(static_cast<QSizePolicy::Policy>(sp[0]), static_cast<QSizePolicy::Policy>(sp[1]));
        if (auto* frame = qobject_cast<QFrame*>(&w)) {
            const QList<int> shape = node.Ints("shape");
            if (shape.size() == 2) {
                frame->setFrameShape(static_cast<QFrame::Shape>(shape[0]));
                frame->setFrameShadow(static_cast<QFrame::Shadow>(shape[1]));
            }
        }
        if (node.Has("off"))
            w.setEnabled(false);
        // Comes after the size limits, because setGeometry keeps within them.
        const QList<int> geo = node.Ints("geo");
        if (geo.size() == 4)
            w.setGeometry(geo[0], geo[1], geo[2], geo[3]);
    }

    // `name` is the key Widget worked out, which for an unnamed view can be its parent's name and
    // its kind. If the caller has listed it, rows and scene items are left out, while settings
    // such as scroll bars and hidden headers are still applied.
    void Contents(QWidget& w, const FormNode& node, const QString& name)
    {
        const bool data = !name.isEmpty() && dataNames.count(name);
        // Without this note a bare page could leave out a large view unseen. The view still gets a
        // model with its columns and headers, but no rows.
        if (node.Has("cut") && !data)
            made.unfilled << (name.isEmpty() ? node.Field("k") : name);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&w)) {
            const QList<int> bars = node.Ints("bars");
            if (bars.size() == 2) {
                area->setHorizontalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(bars[0]));
                area->setVerticalScrollBarPolicy(static_cast<Qt::ScrollBarPolicy>(bars[1]));
            }
        }
        if (auto* label = qobject_cast<QLabel*>(&w)) {
            label->setText(node.Field("t"));
            label->setAlignment(static_cast<Qt::Alignment>(node.Int("al", Qt::AlignLeft | Qt::AlignVCenter)));
            if (node.Has("wrap"))
                label->setWordWrap(true);
            // Must follow the text: a label shows either text or a picture, and setText would drop
            // a picture set before it.
            const QSize pix = SizeOf(node, "pix");
            if (pix.isValid()) {
                QPixmap picture(pix);
                picture.fill(Qt::lightGray);
                label->setPixmap(picture);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
            button->setText(node.Field("t"));
            if (node.Has("chk")) {
                // A button has to be checkable first, since setChecked has no effect on one that
                // is not.
                button->setCheckable(true);
                button->setChecked(node.Int("chk") == 2);
            }
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && node.Has("tbs"))
                tool->setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(node.Int("tbs")));
            const QSize icon = SizeOf(node, "icon");
            if (icon.isValid()) {
                button->setIconSize(icon);
                button->setIcon(Icon(icon));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
            edit->setText(node.Field("t"));
            edit->setPlaceholderText(node.Field("ph"));
            edit->setReadOnly(node.Has("ro"));
            if (node.Has("echo"))
                edit->setEchoMode(static_cast<QLineEdit::EchoMode>(node.Int("echo")));
        } else if (auto* text = qobject_cast<QTextEdit*>(&w)) {
            text->setPlainText(node.Field("t"));
            text->setReadOnly(node.Has("ro"));
        } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
            group->setTitle(node.Field("t"));
        } else if (auto* dates = qobject_cast<QDateTimeEdit*>(&w)) {
            dates->setDisplayFormat(node.Field("fmt"));
            dates->setDateTime(QDateTime::fromString(node.Field("t"), Qt::ISODate));
            dates->setCalendarPopup(node.Has("cal"));
        } else if (auto* box = qobject_cast<QComboBox*>(&w)) {
            box->setEditable(node.Has("edit"));
            // The popup gets the combo box as parent, and its header is hidden because a drop-down
            // list shows none.
            if (node.Has("treepop")) {
                auto* popup = new QTreeView(box);
                popup->setHeaderHidden(true);
                box->setView(popup);
            }
            if (!data) {
                bool nested = false;
                for (const FormNode& row : node.children)
                    nested = nested || (row.tag == 'I' && !row.children.empty());
                // Items in one flat column can go into the model the combo box already has. Nested
                // rows or several columns need a model built from the form, as addItem takes
                // neither.
                if (nested || node.Int("cols", 1) > 1) {
                    box->setModel(Model(node, box, true));
                } else {
                    for (const FormNode& row : node.children) {
                        if (row.tag == 'I')
                            box->addItem(row.Field("t").section(kCellSeparator, 0, 0));
                    }
                }
                // Comes after the items, as the index must exist by then. Adding the first item
                // may also have selected it, and -1 takes that back.
                box->setCurrentIndex(node.Int("cur", -1));
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(&w)) {
            // A view that had no model when it was captured has no "cols" field and gets none here
            // either.
            if (node.Has("cols") && !data)
                view->setModel(Model(node, view, true));
            if (auto* tree = qobject_cast<QTreeView*>(view); tree && node.Has("nohdr"))
                tree->setHeaderHidden(true);
        } else if (auto* graphics = qobject_cast<QGraphicsView*>(&w)) {
            const QList<int> r = node.Ints("scene");
            // The view becomes the scene's parent and deletes it, since setScene alone does not
            // hand over ownership. The scene is made even for a data name, so the caller finds one
            // to fill.
            auto* scene =
                r.size() == 4 ? new QGraphicsScene(r[0], r[1], r[2], r[3], graphics) : new QGraphicsScene(graphics);
            graphics->setScene(scene);
            if (!data) {
                for (const FormNode& item : node.children) {
                    if (item.tag != 'G')
                        continue;
                    const QList<int> rect = item.Ints("r");
                    if (rect.size() != 4)
                        continue;
                    // Text is placed by its top left corner and sized by its font, so the recorded
                    // width and height go unused. All other kinds, pictures included, become
                    // filled rectangles of the recorded size.
                    if (item.Field("k") == QLatin1String("text"))
                        scene->addSimpleText(item.Field("t"))->setPos(rect[0], rect[1]);
                    else
                        scene->addRect(rect[0], rect[1], rect[2], rect[3], QPen(Qt::NoPen), QBrush(Qt::darkCyan));
                }
            }
        } else if (auto* area = qobject_cast<QScrollArea*>(&w)) {
            area->setWidgetResizable(node.Has("resize"));
        }
    }

    // Expects exactly one of `widget`, `sub` and `spacer`; the spacer is taken to be there when
    // the other two are null. Parts missing from the place read as 0.
    void Place(QLayout& layout, const FormNode& node, QWidget* widget, QLayout* sub, QSpacerItem* spacer)
    {
        const QStringList at = node.Field("at").split(QLatin1Char(' '));
        const QString how = at.value(0);
        if (auto* grid = qobject_cast<QGridLayout*>(&layout); grid && how == QLatin1String("g")) {
            // For example "g 2 0 1 3 0" is row 2, column 0, one row high and three columns wide,
            // with no alignment.
            const int r = at.value(1).toInt(), c = at.value(2).toInt(), rs = at.value(3).toInt(),
                      cs = at.value(4).toInt();
            const auto align = static_cast<Qt::Alignment>(at.value(5).toInt());
            if (widget)
                grid->addWidget(widget, r, c, rs, cs, align);
            else if (sub)
                grid->addLayout(sub, r, c, rs, cs, align);
            else
                grid->addItem(spacer, r, c, rs, cs, align);
        } else if (auto* form = qobject_cast<QFormLayout*>(&layout); form && how == QLatin1String("f")) {
            const int row = at.value(1).toInt();
            const auto role = static_cast<QFormLayout::ItemRole>(at.value(2).toInt());
            if (widget)
                form->setWidget(row, role, widget);
            else if (sub)
                form->setLayout(row, role, sub);
            else
                form->setItem(row, role, spacer);
        } else if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
            // The stretch is passed for widgets and sub-layouts. A spacer goes in without it and
            // takes its room from its size policy.
            const int stretch = at.value(1).toInt();
            const auto align = static_cast<Qt::Alignment>(at.value(2).toInt());
            if (widget)
                box->addWidget(widget, stretch, align);
            else if (sub)
                box->addLayout(sub, stretch);
            else
                box->addSpacerItem(spacer);
        } else if (widget) {
            layout.addWidget(widget);
        } else if (sub) {
            layout.addItem(sub);
        } else {
            layout.addItem(spacer);
        }
    }

    // With an owner the layout becomes that widget's own at once. A sub-layout is made without one
    // and gets its parent when Place adds it.
    QLayout* Layout(const FormNode& node, QWidget* owner)
    {
        const QString kind = node.Field("k");
        QLayout* layout = kind == QLatin1String("QGridLayout")      ? static_cast<QLayout*>(new QGridLayout(owner))
                          : kind == QLatin1String("QFormLayout")    ? static_cast<QLayout*>(new QFormLayout(owner))
                          : kind == QLatin1String("QHBoxLayout")    ? static_cast<QLayout*>(new QHBoxLayout(owner))
                          : kind == QLatin1String("QStackedLayout") ? static_cast<QLayout*>(new QStackedLayout(owner))
                                                                    : static_cast<QLayout*>(new QVBoxLayout(owner));
        const QList<int> m = node.Ints("m");
        if (m.size() == 4)
            layout->setContentsMargins(m[0], m[1], m[2], m[3]);
        const QList<int> s = node.Ints("s");
        // Grids and forms have two spacings, a box layout one, so the last branch reads just the
        // first number.
        if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && s.size() == 2) {
            grid->setHorizontalSpacing(s[0]);
            grid->setVerticalSpacing(s[1]);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout); form && s.size() == 2) {
            form->setHorizontalSpacing(s[0]);
            form->setVerticalSpacing(s[1]);
        } else if (!s.isEmpty()) {
            layout->setSpacing(s[0]);
        }
        if (node.Has("sc"))
            layout->setSizeConstraint(static_cast<QLayout::SizeConstraint>(node.Int("sc")));
        return layout;
    }

    // Widgets inside nested layouts are made as children of `owner`, since a layout is no widget
    // and cannot be their parent. For the same reason `path` goes down unchanged: layouts leave no
    // trace in the names that Find searches.
    void FillLayout(QLayout& layout, const FormNode& node, QWidget* owner, const QString& path)
    {
        for (const FormNode& child : node.children) {
            if (child.tag == 'W') {
                QWidget* widget = Widget(child, owner, path);
                Place(layout, child, widget, nullptr, nullptr);
            } else if (child.tag == 'L') {
                QLayout* sub = Layout(child, nullptr);
                FillLayout(*sub, child, owner, path);
                Place(layout, child, nullptr, sub, nullptr);
            } else if (child.tag == 'S') {
                auto* spacer =
                    new QSpacerItem(child.Int("w"), child.Int("h"), static_cast<QSizePolicy::Policy>(child.Int("hp")),
                                    static_cast<QSizePolicy::Policy>(child.Int("vp")));
                Place(layout, child, nullptr, nullptr, spacer);
            }
        }
        // Zero is already the default stretch, so those entries are skipped; the index still
        // counts them.
        if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
            const QList<int> rows = node.Ints("rs"), cols = node.Ints("cs");
            for (int r = 0; r < rows.size(); ++r) {
                if (rows[r])
                    grid->setRowStretch(r, rows[r]);
            }
            for (int c = 0; c < cols.size(); ++c) {
                if (cols[c])
                    grid->setColumnStretch(c, cols[c]);
            }
        }
    }

    // Makes the widget and all below it and returns it without placing it; putting it into a
    // layout or page is up to the caller. `parentPath` is the path of the nearest named ancestor.
    QWidget* Widget(const FormNode& node, QWidget* parent, const QString& parentPath)
    {
        if (node.Has("frame") && frameStandIn) {
            frameStandIn->setParent(parent);
            return frameStandIn;
        }
        const QString kind = node.Field("k");
        const QString name = node.Field("n");
        // An unnamed widget passes its parent's path on, so a "table" in an unnamed box under
        // "page" is still "page/table".
        const QString path =
            name.isEmpty() ? parentPath : (parentPath.isEmpty() ? name : parentPath + QLatin1Char('/') + name);
        // A line edit's clear button is Qt's own: the edit makes it when asked for one.
        if (kind == QLatin1String("QLineEditIconButton")) {
            if (auto* edit = qobject_cast<QLineEdit*>(parent)) {
                edit->setClearButtonEnabled(true);
                const QObjectList children = edit->children();
                // Searched from the end, as the button just made is among the newest children. If
                // none is found, the code below makes a bare widget in its place.
                for (auto it = children.crbegin(); it != children.crend(); ++it) {
                    if ((*it)->isWidgetType() && qstrcmp(PlainKind(*it), "QLineEditIconButton") == 0)
                        return static_cast<QWidget*>(*it);
                }
            }
        }
        const bool window = node.Field("at") == QLatin1String("win");
        QWidget* w = MakeWidget(kind, window ? nullptr : parent);
        // The window flag has to be passed along with the parent; setParent with the parent alone
        // would clear it and put the dialog inside the page.
        if (window)
            w->setParent(parent, w->windowFlags() | Qt::Window);
        Common(*w, node);
        // An unnamed view that the caller fills is known by its parent's name and its kind
        // ("m_pGroupTable/QTreeView").
        QString dataKey = name;
        if (name.isEmpty()) {
            const QString unnamed = parentPath.section(QLatin1Char('/'), -1) + QLatin1Char('/') + kind;
            if (dataNames.count(unnamed))
                dataKey = unnamed;
        }
        Contents(*w, node, dataKey);
        // Recorded before the children are built, which is what puts parents ahead of them in
        // `named`. A view known by its parent and kind is listed under that pair, so the caller
        // finds it by the same key it gave.
        if (!name.isEmpty())
            made.named.emplace_back(path, w);
        else if (!dataKey.isEmpty())
            made.named.emplace_back(parentPath + QLatin1Char('/') + kind, w);
        // Row and scene lines were used up by Contents, so layouts and widgets are what remains to
        // be built.
        for (const FormNode& child : node.children) {
            if (child.tag == 'L') {
                QLayout* layout = Layout(child, w);
                FillLayout(*layout, child, w, path);
            } else if (child.tag == 'W') {
                const QString at = child.Field("at");
                // The title is what follows "tab ", so "tab Door groups" gives "Door groups". The
                // page needs no parent here, because addTab takes it over.
                if (at.startsWith(QLatin1String("tab "))) {
                    if (auto* tabs = qobject_cast<QTabWidget*>(w))
                        tabs->addTab(Widget(child, nullptr, path), at.mid(4));
                } else if (at == QLatin1String("page")) {
                    if (auto* stack = qobject_cast<QStackedWidget*>(w))
                        stack->addWidget(Widget(child, stack, path));
                } else if (at == QLatin1String("area")) {
                    if (auto* area = qobject_cast<QScrollArea*>(w))
                        area->setWidget(Widget(child, nullptr, path));
                } else if (at == QLatin1String("split")) {
                    if (auto* splitter = qobject_cast<QSplitter*>(w))
                        splitter->addWidget(Widget(child, nullptr, path));
                } else {
                    // Loose children of a scrolling widget go into its viewport, so that they lie
                    // over the scrolled area as they did when captured.
                    QWidget* host = w;
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
                        host = area->viewport();
                    Widget(child, host, path);
                }
            }
        }
        // Has to wait until the pages are in: icons, close buttons and the current index all refer
        // to tabs that must exist.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const QList<int> icons = node.Ints("icons");
            const QSize iconSize = SizeOf(node, "iconsize");
            if (iconSize.isValid())
                tabs->setIconSize(iconSize);
            for (int i = 0; i < icons.size() && i < tabs->count(); ++i) {
                if (icons[i])
                    tabs->setTabIcon(i, Icon(tabs->iconSize()));
            }
            if (node.Has("close")) {
                // Turning this on gives the tabs their buttons, so the ones that had none are
                // cleared afterwards.
                tabs->setTabsClosable(true);
                for (int i : node.Ints("close"))
                    tabs->tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
            }
            tabs->setCurrentIndex(node.Int("cur", 0));
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            stack->setCurrentIndex(node.Int("cur", 0));
        }
        // Windows are hidden whatever state they were captured in, so that showing the rebuilt
        // page does not open its dialogs as well.
        if (node.Has("hide") || window)
            w->hide();
        return w;
    }
};

} // namespace FormBuildDetail

// The form's widgets, made plainly under `parent` (none: a window). `dataNames` are the object
// names of the views, combo boxes and scenes whose contents the caller puts in from the stores;
// `frameStandIn`, when given, takes the place of the widget the form marks as the page.
inline FormWidgets BuildForm(const FormNode& form, QWidget* parent, const std::set<QString>& dataNames = {},
                             QWidget* frameStandIn = nullptr)
{
    FormWidgets made;
    // The builder fills `made` through a reference while it walks the form, so names, unfilled
    // views and root come back together. The caller owns the root if `parent` is null; otherwise
    // the parent deletes it.
    FormBuildDetail::Builder builder{dataNames, frameStandIn, made};
    made.root = builder.Widget(form, parent, QString());
    return made;
}

} // namespace DoorwardBench
