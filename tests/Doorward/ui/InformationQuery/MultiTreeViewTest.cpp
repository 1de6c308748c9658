/*
 * Exercises a tree view's selection, sorting, column hiding and cell editors on a small model of
 * four rows, largely through simulated mouse and key events. The model notes each sort request
 * before it carries it out, so a test can tell one sort from two, or from none. Tests that need
 * real geometry build a Shown, which fills the model, attaches it and waits for the window,
 * because click positions are computed from the laid-out view. Sorting moves the rows of the model
 * itself, so results are read back column by column.
 */
#include "ui/InformationQuery/MultiTreeView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Doorward::CMultiTreeView;

namespace {

// A model that remembers the sorts asked of it, to tell who sorted and how often.
class CRecordingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // A QTreeView sorts by calling this virtual function on its model. The request is noted first
    // and then passed on, so the rows really move and the list matches the calls in number and
    // order.
    void sort(int column, Qt::SortOrder order) override
    {
        sorts.emplace_back(column, order);
        QStandardItemModel::sort(column, order);
    }
    // Oldest request first. A test clears it to count only the sorts that follow a certain step.
    std::vector<std::pair<int, Qt::SortOrder>> sorts;
};

// Rows: number, name, weight. Names and weights are in opposite orders.
void Fill(QStandardItemModel& model)
{
    // Sorted by name, the weights read 4, 3, 2, 1 and the numbers 2, 4, 3, 1, so a sort by the
    // wrong column shows up in the other columns.
    const char* names[] = {"delta", "alpha", "charlie", "bravo"};
    const int weights[] = {1, 4, 2, 3};
    model.setColumnCount(3);
    model.setHorizontalHeaderLabels({"No.", "Name", "Weight"});
    for (int row = 0; row < 4; ++row) {
        QList<QStandardItem*> items;
        items << new QStandardItem(QString::number(row + 1)) << new QStandardItem(QString::fromLatin1(names[row]));
        auto* weight = new QStandardItem;
        // Stored as an integer rather than as text, so the model compares the weights as numbers.
        weight->setData(weights[row], Qt::DisplayRole);
        items << weight;
        // The model takes ownership of the items here, which is why they are created with new and
        // not deleted.
        model.appendRow(items);
    }
}

// Gives the texts in the model's current row order, so that the list shows the effect of the last
// sort.
QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, column).data().toString();
    return out;
}

// Clicks the middle of a section, away from the edges where a header takes a press as the start of
// a resize. The point is in the coordinates of the header's viewport, so the event must go to that
// viewport and not to the header.
void ClickHeader(CMultiTreeView& view, int section)
{
    QHeaderView* header = view.header();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Aims at the cell in column 1 of the given row. The row is counted in the model's current order,
// so after a sort the same number means another record.
void ClickRow(CMultiTreeView& view, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Members are destroyed in reverse order, so the view goes before the model it shows. Keep the
// model declared first.
struct Shown {
    Shown()
    {
        Fill(model);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        // A constructor cannot use the ASSERT macros, which return a value-less result, so a
        // window that never appears is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    CRecordingModel model;
    CMultiTreeView view;
};

} // namespace

TEST(MultiTreeViewTest, ConstructionGivesExtendedRowSelectionAndMouseTracking)
{
    CMultiTreeView view;
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    // Pins the numeric value of the mode as well as its name.
    EXPECT_EQ(static_cast<int>(view.selectionMode()), 3);
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(view.hasMouseTracking());
    EXPECT_TRUE(view.GetSelectedIndexes().isEmpty()); // no model, no selection model rows
}

// Three rows are selected by clicks, while row 1 gets a single selected cell and two entries in
// the appended list. The answer must be rows 0, 2 and 3: neither the partly selected row nor the
// appended indexes may leak into it.
TEST(MultiTreeViewTest, SelectedIndexesFollowTheSelectionNotTheCache)
{
    Shown s;
    ClickRow(s.view, 0, Qt::NoModifier);
    ClickRow(s.view, 2, Qt::ControlModifier);
    ClickRow(s.view, 3, Qt::ControlModifier);
    // Row 1 is only partly selected: one of its cells.
    s.view.selectionModel()->select(s.model.index(1, 2), QItemSelectionModel::Select);

    s.view.ClearSelectedIndexes();
    s.view.AppendSelectedIndex(s.model.index(1, 0));
    s.view.AppendSelectedIndex(s.model.index(1, 0));
    const QList<QModelIndex> got = s.view.GetSelectedIndexes();
    QList<int> rows;
    for (const QModelIndex& index : got) {
        // Each selected row is reported by its index in column 0, although the clicks landed in
        // column 1.
        EXPECT_EQ(index.column(), 0);
        rows << index.row();
    }
    // The order of the answer is left open, so the rows are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{0, 2, 3}));

    // Ctrl-click again removes a row: the answer is always the current selection.
    ClickRow(s.view, 2, Qt::ControlModifier);
    rows.clear();
    for (const QModelIndex& index : s.view.GetSelectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{0, 3}));

    s.view.clearSelection();
    EXPECT_TRUE(s.view.GetSelectedIndexes().isEmpty());
}

// The plain click on row 0 sets the anchor. Two presses of Shift and Down extend the selection
// from there over rows 1 and 2, and the current index moves along to 2.
TEST(MultiTreeViewTest, KeysKeepPlainTreeViewSelection)
{
    Shown s;
    s.view.setFocus();
    ClickRow(s.view, 0, Qt::NoModifier);
    QTest::keyClick(&s.view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&s.view, Qt::Key_Down, Qt::ShiftModifier);
    QList<int> rows;
    for (const QModelIndex& index : s.view.GetSelectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{0, 1, 2}));
    EXPECT_EQ(s.view.currentIndex().row(), 2);
}

// Each case makes its calls on a fresh model and view and then compares the result. Mode 0
// switches Qt's own sorting on or off, mode 1 sorts while isSortingEnabled stays false, and the
// other two values must leave the view as it was.
TEST(MultiTreeViewTest, SortModes)
{
    struct Case {
        const char* name;
        // The arguments of SetSortMode in call order: the on or off flag, then the mode.
        std::vector<std::pair<bool, int>> calls;
        bool sortingEnabled;
        // An empty list means that the row order is not checked for this case.
        QStringList names; // column 1 right after the calls
    };
    const QStringList original{"delta", "alpha", "charlie", "bravo"};
    const QStringList ascending{"alpha", "bravo", "charlie", "delta"};
    const std::vector<Case> cases = {
        {"mode 0 on", {{true, 0}}, true, {}},
        {"mode 0 off", {{true, 0}, {false, 0}}, false, {}}, // switching it on sorted once already
        {"mode 1 sorts by column 1 at once", {{true, 1}}, false, ascending},
        {"mode 0 off then mode 1", {{false, 0}, {true, 1}}, false, ascending},
        {"mode 2 changes nothing", {{true, 2}}, false, original},
        {"mode -1 changes nothing", {{false, -1}}, false, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingModel model;
        Fill(model);
        CMultiTreeView view;
        view.setModel(&model);
        // Read before the calls, so that the modes without effect are compared with the header's
        // own starting state and not with assumed defaults.
        const bool clickable = view.header()->sectionsClickable();
        const bool indicator = view.header()->isSortIndicatorShown();
        for (const auto& call : c.calls)
            view.SetSortMode(call.first, call.second);
        EXPECT_EQ(view.isSortingEnabled(), c.sortingEnabled);
        if (!c.names.isEmpty()) {
            EXPECT_EQ(Column(model, 1), c.names);
        }
        // The last call decides which checks apply, so the case that goes from mode 0 to mode 1 is
        // held to the rules of mode 1.
        if (c.calls.back().second == 1) {
            EXPECT_TRUE(view.header()->isSortIndicatorShown());
            EXPECT_TRUE(view.header()->sectionsClickable());
            // Fatal, because back() on an empty vector is undefined.
            ASSERT_FALSE(model.sorts.empty());
            EXPECT_EQ(model.sorts.back(), std::make_pair(1, Qt::AscendingOrder));
        }
        if (c.calls.back().second == 2 || c.calls.back().second == -1) {
            EXPECT_EQ(view.header()->sectionsClickable(), clickable);
            EXPECT_EQ(view.header()->isSortIndicatorShown(), indicator);
            EXPECT_TRUE(model.sorts.empty());
        }
    }
}

// Mode 1 first sorts by name, which leaves the numbers as 2, 4, 3, 1. A click on column 0 must
// keep exactly that order, request no sort and hide the indicator, while a click on column 2 must
// sort and bring the indicator back.
TEST(MultiTreeViewTest, ModeOneHeaderClicksNeverSortColumnZero)
{
    Shown s;
    s.view.SetSortMode(false, 0);
    s.view.SetSortMode(true, 1);
    s.view.SetSortMode(true, 1); // a repeat adds no second connection
    EXPECT_EQ(Column(s.model, 1), (QStringList{"alpha", "bravo", "charlie", "delta"}));
    const QStringList numbers = Column(s.model, 0);

    s.model.sorts.clear();
    ClickHeader(s.view, 0);
    EXPECT_FALSE(s.view.header()->isSortIndicatorShown());
    EXPECT_TRUE(s.model.sorts.empty());
    EXPECT_EQ(Column(s.model, 0), numbers);

    ClickHeader(s.view, 2);
    EXPECT_TRUE(s.view.header()->isSortIndicatorShown());
    // Exactly one request for one click shows that the repeated call above did not connect the
    // header twice.
    ASSERT_EQ(s.model.sorts.size(), 1u);
    EXPECT_EQ(s.model.sorts[0].first, 2);
    // The direction of the first click is not fixed. The test takes the one that came, checks the
    // weights against it and then expects the second click to turn it round.
    const Qt::SortOrder order = s.model.sorts[0].second;
    const QStringList weights = Column(s.model, 2);
    EXPECT_EQ(weights,
              order == Qt::AscendingOrder ? (QStringList{"1", "2", "3", "4"}) : (QStringList{"4", "3", "2", "1"}));

    ClickHeader(s.view, 2);
    ASSERT_EQ(s.model.sorts.size(), 2u);
    EXPECT_NE(s.model.sorts[1].second, order);
    // The clicks sorted the rows although Qt's own sorting is still off, so the two mechanisms do
    // not run side by side.
    EXPECT_FALSE(s.view.isSortingEnabled());

    // Switching mode 1 off also takes back the header's clickable sections and its indicator.
    s.view.SetSortMode(false, 1);
    EXPECT_FALSE(s.view.header()->isSortIndicatorShown());
    EXPECT_FALSE(s.view.header()->sectionsClickable());
}

TEST(MultiTreeViewTest, SetColumnVisible)
{
    Shown s;
    s.view.SetColumnVisible(2, false);
    EXPECT_TRUE(s.view.isColumnHidden(2));
    EXPECT_FALSE(s.view.isColumnHidden(1));
    s.view.SetColumnVisible(2, true);
    EXPECT_FALSE(s.view.isColumnHidden(2));
}

namespace {

// Gives column 2 an editable combo box as its editor.
class CComboDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The parent given by the view owns the box. It has to be editable, since only then does it
    // contain the line edit that the test looks for.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        return box;
    }
};

} // namespace

// After the editor is cleared, typing "x9" changes its text to "x" and then to "x9", and both must
// arrive as signals. Clearing may add a signal of its own, so the test asks for at least two and
// looks at the last two.
TEST(MultiTreeViewTest, CellEditorsReportTextChanges)
{
    Shown s;
    // The view does not take ownership of a delegate set for a column, so the view is made its
    // parent to have it deleted.
    s.view.setItemDelegateForColumn(2, new CComboDelegate(&s.view));
    QSignalSpy spy(&s.view, &CMultiTreeView::SignalTextChanged);

    struct Case {
        const char* name;
        int row;
        int column;
        bool persistent;
    };
    const Case cases[] = {
        {"line edit by edit trigger", 0, 1, false},
        {"persistent line edit", 1, 1, true},
        {"editable combo box", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QModelIndex index = s.model.index(c.row, c.column);
        if (c.persistent)
            s.view.openPersistentEditor(index);
        else
            s.view.edit(index);
        QWidget* editor = s.view.indexWidget(index);
        ASSERT_NE(editor, nullptr);
        // The default editor is itself a line edit; for the combo box the line edit is a child of
        // the editor.
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit)
            edit = editor->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Lets events queued by opening the editor run first, so that the spy is cleared after
        // them.
        QApplication::processEvents();
        spy.clear();
        edit->clear();
        QTest::keyClicks(edit, "x9");
        ASSERT_GE(spy.size(), 2);
        EXPECT_EQ(spy.last().at(0).toString(), QStringLiteral("x9"));
        EXPECT_EQ(spy.at(spy.size() - 2).at(0).toString(), QStringLiteral("x"));
        // A persistent editor needs its own closing call. One opened by edit() is closed as a
        // delegate would do it, through the closeEditor signal.
        if (c.persistent)
            s.view.closePersistentEditor(index);
        else
            emit s.view.itemDelegate(index)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}
