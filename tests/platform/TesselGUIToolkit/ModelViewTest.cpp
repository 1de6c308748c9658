/*
 * Checks the toolkit's models and the views built on them: the tab scene, the tree model and its
 * items, the table widget with its header check box, the combined model, the paged table and the
 * sorting proxies. Models are changed through their own interface or through their items, then
 * read back by index, while signal spies confirm that each change is announced with the right row.
 * Sorting is judged against plain Qt proxies fed from the same source. The step tables are
 * cumulative: a step starts from the state its predecessor left, so their order cannot be changed
 * freely.
 */
#include "ToolkitFixture.h"

#include "TesselGUIToolkit/CombinationModel.h"
#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/MutilColumnFilterProxyModel.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TabScene.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QHeaderView>

#include <functional>
#include <limits>
#include <random>
#include <vector>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

using namespace TesselGUIToolkit;

TEST_F(ToolkitTest, TabSceneReportsEveryChangeAndKeepsOrderAndData)
{
    CTabScene scene(nullptr, false);
    QSignalSpy spy(&scene, &CTabScene::SignalCurrentChanged);
    // B goes in first and is pushed to index 1 when A is inserted at 0. The data has to move with
    // its tab, so index 1 must answer "b" afterwards.
    scene.InsertTab(0, QIcon(), QStringLiteral("B"), QStringList{QStringLiteral("b")}, true);
    scene.InsertTab(0, QIcon(), QStringLiteral("A"), QStringList{QStringLiteral("a")}, true);
    // A tab without data and an index past the end both read as an invalid value, as the checks
    // for 2 and 3 show.
    scene.InsertTab(2, QIcon(), QStringLiteral("C"), QVariant(), true);
    EXPECT_EQ(scene.Count(), 3);
    EXPECT_EQ(scene.TabData(0).toStringList().value(0), QStringLiteral("a"));
    EXPECT_EQ(scene.TabData(1).toStringList().value(0), QStringLiteral("b"));
    EXPECT_FALSE(scene.TabData(2).isValid());
    EXPECT_FALSE(scene.TabData(3).isValid());
    // Inserting tabs selects none of them; there is no current tab until one is set.
    EXPECT_EQ(scene.CurrentIndex(), -1);
    scene.SetCurrentIndex(1);
    scene.SetCurrentIndex(1); // no change, no report
    scene.SetCurrentIndex(0);
    // With three tabs, index 9 is ignored: it sends no report and leaves tab 0 current, so the two
    // reports are those for 1 and 0.
    scene.SetCurrentIndex(9); // out of range
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0);
    EXPECT_EQ(scene.CurrentIndex(), 0);
}

TEST_F(ToolkitTest, TreeViewModelKeepsHeaderRolesAndReportsCheckChanges)
{
    CTreeViewModel model;
    model.SetColumnCount(3);
    // Standard roles and custom ones are mixed, and each gets ten times its own number as value,
    // so a role answering for another would be noticed.
    const int roles[] = {Qt::DisplayRole, Qt::DecorationRole, Qt::TextAlignmentRole, Qt::CheckStateRole, 386, 387, 388};
    for (int role : roles)
        EXPECT_TRUE(model.setHeaderData(1, Qt::Horizontal, role * 10, role)) << role;
    for (int role : roles)
        EXPECT_EQ(model.headerData(1, Qt::Horizontal, role).toInt(), role * 10) << role;
    // The role was set for section 1 only and must not show through in section 0.
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, 388).isValid());

    auto* item = new CTreeViewItem;
    item->SetText(0, QStringLiteral("row"));
    auto* child = new CTreeViewItem;
    child->SetText(0, QStringLiteral("child"));
    // The child is attached before the parent enters the model, so a single insert has to make the
    // whole subtree reachable by index.
    item->AppendChild(child);
    ASSERT_TRUE(model.insertRow(model.rowCount(), item));
    const QModelIndex row = model.index(0, 0);
    EXPECT_EQ(model.GetItem(row), item);
    // The child is asked for its parent as well: views rely on index() and parent() agreeing in
    // both directions.
    EXPECT_EQ(model.index(0, 0, row).data().toString(), QStringLiteral("child"));
    EXPECT_EQ(model.parent(model.index(0, 0, row)), row);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(row, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), 2);
    // The item knows its model, so a change made directly on it is announced just like one made
    // through setData(). That makes two signals in all.
    item->SetData(0, Qt::CheckStateRole, 0); // through the item, too
    EXPECT_EQ(changed.count(), 2);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Clearing is announced as one reset, which tells views to drop the indexes they hold.
    model.Clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

// Every cell keeps each role apart, whatever the order they were set in; setting again replaces,
// the edit role is the display role, and cells or roles never set read as nothing.
TEST_F(ToolkitTest, TreeViewItemKeepsEveryRoleOfEveryCell)
{
    CTreeViewItem item;
    // Neither the columns nor the roles are in ascending order, so storage that depends on the
    // order of insertion would be caught.
    const int columns[] = {5, 0, 8, 2};
    const int roles[] = {1257, Qt::DisplayRole, Qt::UserRole, 436, Qt::ToolTipRole, 256 + 3};
    // The value encodes its own place: column 5 with role 1257 gives 51257. As the roles stay
    // below 10000, no two cells share a value.
    for (int column : columns)
        for (int role : roles)
            item.SetData(column, role, column * 10000 + role);
    // Written after the display role of the same cell, so it replaces that text; both roles must
    // then read "edited".
    item.SetData(2, Qt::EditRole, QStringLiteral("edited"));
    item.SetData(8, 436, QStringLiteral("replaced"));
    // A negative column is ignored: nothing is stored, and the cell reads as invalid at the end.
    item.SetData(-1, Qt::DisplayRole, 1);
    for (int column : columns) {
        for (int role : roles) {
            SCOPED_TRACE(QStringLiteral("column %1 role %2").arg(column).arg(role).toStdString());
            const QVariant value = item.data(column, role);
            if (column == 2 && role == Qt::DisplayRole)
                EXPECT_EQ(value.toString(), QStringLiteral("edited"));
            else if (column == 8 && role == 436)
                EXPECT_EQ(value.toString(), QStringLiteral("replaced"));
            else
                EXPECT_EQ(value.toInt(), column * 10000 + role);
        }
    }
    EXPECT_EQ(item.data(2, Qt::EditRole).toString(), QStringLiteral("edited"));
    EXPECT_FALSE(item.data(1, Qt::DisplayRole).isValid()) << "a column between set ones";
    EXPECT_FALSE(item.data(9, Qt::DisplayRole).isValid()) << "a column after the last";
    EXPECT_FALSE(item.data(0, Qt::DecorationRole).isValid()) << "a role never set";
    EXPECT_FALSE(item.data(-1, Qt::DisplayRole).isValid());
}

TEST_F(ToolkitTest, TreeViewRowsKnowTheirPlaceAfterRowsComeAndGo)
{
    CTreeViewModel model;
    model.SetColumnCount(1);
    QList<CTreeViewItem*> items;
    for (int i = 0; i < 12; ++i) {
        auto* item = new CTreeViewItem;
        item->SetText(0, QString::number(i));
        items << item;
    }
    ASSERT_TRUE(model.insertRows(0, items));
    struct Step {
        const char* name;
        std::function<void()> change;
        QString rows; // the rows' texts afterwards
    };
    // Puts two new rows, a and b, before the given row in a single insert.
    const auto two = [&](int at) {
        auto* a = new CTreeViewItem;
        a->SetText(0, QStringLiteral("a"));
        auto* b = new CTreeViewItem;
        b->SetText(0, QStringLiteral("b"));
        model.insertRows(at, {a, b});
    };
    // The expected texts follow from all the steps so far. After "1" is gone, removeRows(4, 3)
    // takes the rows now at 4 to 6, which are 5, 6 and 7. Later, two(4) inserts between 2 and 3,
    // because a and b already stand in front.
    const Step steps[] = {
        {"a row taken near the top", [&] { model.removeRows(1, 1); }, "0 2 3 4 5 6 7 8 9 10 11"},
        {"three more taken", [&] { model.removeRows(4, 3); }, "0 2 3 4 8 9 10 11"},
        {"rows put in front", [&] { two(0); }, "a b 0 2 3 4 8 9 10 11"},
        {"rows put in the middle", [&] { two(4); }, "a b 0 2 a b 3 4 8 9 10 11"},
        {"the last taken", [&] { model.removeRows(model.rowCount() - 1, 1); }, "a b 0 2 a b 3 4 8 9 10"},
    };
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.index(r, 0).data().toString();
        EXPECT_EQ(texts.join(QLatin1Char(' ')), step.rows);
        for (int r = 0; r < model.rowCount(); ++r) {
            CTreeViewItem* item = model.GetItem(model.index(r, 0));
            ASSERT_NE(item, nullptr);
            // The item's own idea of its row and the model's lookup are checked separately. Rows
            // below an insert or a removal have moved, so any position remembered from before
            // would be wrong here.
            EXPECT_EQ(item->Row(), r);
            EXPECT_EQ(model.IndexOf(item).row(), r);
            // A change reports the row the item is at now.
            changed.clear();
            // Writing the same text back still sends a change, so the signal can be tested without
            // altering the texts that later steps compare.
            item->SetText(0, item->Text(0));
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), r);
        }
    }
}

TEST_F(ToolkitTest, HeaderCheckBoxChecksEveryRowUnlessSwitchedOff)
{
    CTableWidget table;
    table.SetHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind")});
    for (int i = 0; i < 3; ++i)
        table.AddBottomLevelItem()->SetText(0, QString::number(i));
    table.SetHeaderCheckable(0, true);
    table.resize(300, 200);
    // The table has to be shown so that the header has its geometry before the check box rectangle
    // is used as a click target.
    table.show();
    CHeaderView* header = qobject_cast<CHeaderView*>(table.header());
    ASSERT_NE(header, nullptr);
    QSignalSpy clicked(header, &CHeaderView::SignalHeadClicked);
    // The click goes to the viewport, since that is the widget inside a scroll area that receives
    // mouse events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, header->CheckBoxRect(0).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<Qt::CheckState>(), Qt::Checked);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table.GetIndex(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << r;

    // With the automatic part off, the second click still toggles the header's own box from
    // checked to unchecked, but the rows keep the state the first click gave them.
    header->SetAutoCheckEnabled(false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, header->CheckBoxRect(0).center());
    EXPECT_EQ(header->GetCheckState(0), Qt::Unchecked);
    EXPECT_EQ(table.GetIndex(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(ToolkitTest, TableWidgetRowsAndCellWidgets)
{
    CTableWidget table;
    table.SetColumnCount(2);
    table.AddBottomLevelItem();
    table.AddBottomLevelItem();
    // Text and user data go to row 1 so that removing row 0 can show that they move up with their
    // row.
    table.SetText(1, 1, QStringLiteral("b"));
    table.SetUserDefineData(1, 0, QStringLiteral("guid"), 847);
    auto* widget = new QWidget;
    table.SetItemWidget(0, 1, widget);
    EXPECT_EQ(table.GetItemWidget(0, 1), widget);
    EXPECT_EQ(table.GetItemWidget(1, 1), nullptr);
    table.RemoveItem(0);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetIndex(0, 1).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(table.GetUserDefineData(0, 0, 847).toString(), QStringLiteral("guid"));
    // An item stands for a whole row, so indexes of different columns in one row lead to the same
    // item.
    EXPECT_EQ(table.GetItemFromIndex(table.GetIndex(0, 1)), table.GetItemFromIndex(table.GetIndex(0, 0)));
}

TEST_F(ToolkitTest, CombinationModelConcatenatesAndForwardsSubModelChanges)
{
    CCombination_Model combination;
    // The combination has rows of its own, and these come before the rows of the added models: own
    // at 0, Controller 1 at 1, Reader 1 at 2.
    combination.appendRow(new QStandardItem(QStringLiteral("own")));
    auto* devices = new QStandardItemModel;
    auto* controller = new QStandardItem(QStringLiteral("Controller 1"));
    controller->appendRow(new QStandardItem(QStringLiteral("Door 1")));
    controller->child(0)->setCheckable(true);
    controller->child(0)->setCheckState(Qt::Unchecked);
    devices->appendRow(controller);
    auto* readers = new QStandardItemModel;
    readers->appendRow(new QStandardItem(QStringLiteral("Reader 1")));
    combination.AddModel(devices);
    combination.AddModel(readers);

    ASSERT_EQ(combination.rowCount(), 3);
    // The combination's own rows count as a model here, which gives three, while GetAllModels()
    // further down lists only the two that were added.
    EXPECT_EQ(combination.GetModelCount(), 3);
    EXPECT_EQ(combination.index(0, 0).data().toString(), QStringLiteral("own"));
    const QModelIndex ctrl = combination.index(1, 0);
    EXPECT_EQ(ctrl.data().toString(), QStringLiteral("Controller 1"));
    EXPECT_EQ(combination.index(2, 0).data().toString(), QStringLiteral("Reader 1"));
    ASSERT_EQ(combination.rowCount(ctrl), 1);
    const QModelIndex door = combination.index(0, 0, ctrl);
    EXPECT_EQ(door.data().toString(), QStringLiteral("Door 1"));
    EXPECT_EQ(combination.parent(door), ctrl);
    // The mapping has to work below the top level too: the door's sub-model index belongs to
    // devices, and mapping it back must give the same combined index.
    EXPECT_EQ(combination.MapToSubModel(door).model(), devices);
    EXPECT_EQ(combination.MapFromSubModel(devices->index(0, 0, devices->index(0, 0))), door);

    // A check state set through the combination lands in the sub-model and comes back as a
    // change of the combination.
    QSignalSpy changed(&combination, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(combination.setData(door, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(controller->child(0)->checkState(), Qt::Checked);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), door);

    QSignalSpy inserted(&combination, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&combination, &QAbstractItemModel::rowsRemoved);
    readers->appendRow(new QStandardItem(QStringLiteral("Reader 2")));
    ASSERT_EQ(inserted.count(), 1);
    // Argument 0 of the signal is the parent and argument 1 the first row. Row 1 of readers
    // becomes row 3 after one own row, one controller and Reader 1.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(combination.index(3, 0).data().toString(), QStringLiteral("Reader 2"));
    // Removing the controller shifts the readers that follow, so Reader 1 moves from combined row
    // 2 to row 1.
    devices->removeRow(0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(combination.index(1, 0).data().toString(), QStringLiteral("Reader 1"));

    QList<QAbstractItemModel*> models;
    combination.GetAllModels(models);
    EXPECT_EQ(models, (QList<QAbstractItemModel*>{devices, readers}));
    combination.RemoveModel(readers);
    EXPECT_EQ(combination.rowCount(), 1);
    // RemoveModel() only detaches: the model stays alive and remains the caller's to delete.
    delete readers;
    combination.DeleteAllModels();
    // The list still holds two pointers from the earlier call, so finding it empty shows that the
    // call replaces its content instead of appending.
    combination.GetAllModels(models);
    EXPECT_TRUE(models.isEmpty());
}

TEST_F(ToolkitTest, MultiPageTableSortsAllRowsBeforePaging)
{
    QStandardItemModel model;
    for (int i = 0; i < 5; ++i) {
        // Row r0 gets key 4 and r4 gets key 0, so sorting by the role reverses the order in which
        // the rows were added. A sort by text or limited to one page would give a different first
        // page.
        auto* item = new QStandardItem(QStringLiteral("r%1").arg(i));
        item->setData(4 - i, Qt::UserRole); // the reverse order under role 256
        model.appendRow(item);
    }
    CMultiPageTableView table;
    table.m_nRowsPerPage = 2;
    table.SetModel(&model);
    table.SetSortingEnabled(true, 256);
    // Five rows at two a page fill two pages and leave one row on a third.
    EXPECT_EQ(table.GetPageCount(), 3);
    QAbstractItemModel* shown = table.GetTableView()->model();
    EXPECT_EQ(shown->rowCount(), 2);
    // Enabling sorting does not reorder anything yet; the rows keep their source order until the
    // header is clicked.
    EXPECT_EQ(shown->index(0, 0).data().toString(), QStringLiteral("r0"));

    table.resize(300, 200);
    table.show();
    QSignalSpy header(&table, &CMultiPageTableView::SignalTableHeaderClicked);
    QHeaderView* head = table.GetTableView()->header();
    // The click lands 5 pixels inside column 0 at half the header's height.
    QTest::mouseClick(head->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    ASSERT_EQ(header.count(), 1);
    const QString first = shown->index(0, 0).data().toString();
    // Sorted by role 256 over all rows: page 1 starts with r4 (ascending) or r0 (descending).
    EXPECT_TRUE(first == QStringLiteral("r4") || first == QStringLiteral("r0")) << first.toStdString();
    // The direction of the first click is left open; the last page is then expected to hold the
    // opposite end of the order.
    const bool ascending = first == QStringLiteral("r4");
    // Pages count from 1, and the third holds the fifth row alone.
    table.SetCurrentPage(3);
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->index(0, 0).data().toString(), ascending ? QStringLiteral("r0") : QStringLiteral("r4"));
    // The shown row has passed through paging and sorting, and the mapping must undo both to reach
    // the model that was set.
    const QModelIndex source = table.MapToSourceIndex(shown->index(0, 0));
    EXPECT_EQ(source.model(), &model);
    EXPECT_EQ(source.data().toString(), shown->index(0, 0).data().toString());

    model.removeRows(0, 3);
    // Two rows are left, so page 3 no longer exists. The update has to bring the current page back
    // to 1 rather than show an empty page.
    table.UpdatePage();
    EXPECT_EQ(table.GetPageCount(), 1);
    EXPECT_EQ(table.GetCurrentPage(), 1);
    EXPECT_EQ(shown->rowCount(), 2);
}

TEST_F(ToolkitTest, TreeViewItemKeepsTheFlagsOfEveryColumn)
{
    CTreeViewItem item;
    const Qt::ItemFlags defaults = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Qt::ItemFlags checkable = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // Column 9 gets text but no flags and must still answer with the default flags.
    item.SetText(9, QStringLiteral("text"));
    item.SetFlags(0, checkable);
    // Having no flags is a real setting and differs from never having set any: column 7 reads as
    // no flags, while column 1 reads as enabled and selectable.
    item.SetFlags(7, Qt::NoItemFlags);
    item.SetFlags(8, checkable);
    item.SetFlags(12, Qt::NoItemFlags);
    item.SetFlags(-1, Qt::NoItemFlags);
    struct Row {
        int column;
        Qt::ItemFlags flags;
    };
    const Row rows[] = {{0, checkable}, {1, defaults},  {7, Qt::NoItemFlags},  {8, checkable},
                        {9, defaults},  {11, defaults}, {12, Qt::NoItemFlags}, {-1, defaults}};
    for (const Row& row : rows)
        EXPECT_EQ(item.Flags(row.column), row.flags) << "column " << row.column;
    // Flags are no cell data, and cell data are no flags.
    EXPECT_EQ(item.Text(9), QStringLiteral("text"));
    // If flags were kept among the cell data under a reserved role number, the extremes of int are
    // where they could surface.
    for (int role :
         {int(Qt::DisplayRole), int(Qt::UserRole), std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(item.data(8, role).isValid()) << "role " << role;
        EXPECT_FALSE(item.data(12, role).isValid()) << "role " << role;
    }
    item.SetFlags(12, checkable);
    EXPECT_EQ(item.Flags(12), checkable);
}

namespace {

// The texts of column 0 in the order a model shows them.
QStringList ShownTexts(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.index(r, 0).data().toString();
    return texts;
}

} // namespace

// The sorting proxies keep each row's key between compares: every change of the source must
// still sort as a plain proxy sorts, whichever way the change is reported.
TEST_F(ToolkitTest, SortedViewsFollowEveryChangeOfTheirSource)
{
    CTreeViewModel model;
    model.SetColumnCount(2);
    // Each row carries three sortable values: its text in column 0, the text in lower case in
    // column 1 and a key under the user role of column 1. The steps below switch between them.
    const auto row = [](const QString& text, const QVariant& key) {
        auto* item = new CTreeViewItem;
        item->SetText(0, text);
        item->SetData(1, Qt::UserRole, key);
        item->SetText(1, text.toLower());
        return item;
    };
    model.insertRows(0, {row(QStringLiteral("m"), 5), row(QStringLiteral("C"), 3), row(QStringLiteral("x"), 9),
                         row(QStringLiteral("a"), 1)});

    CMultiPageTableView table;
    // Large enough to keep all rows on one page, so the shown model gives the complete sorted
    // order.
    table.m_nRowsPerPage = 1000;
    table.SetModel(&model);
    table.SetSortingEnabled(true, 0);
    table.SortByColumn(0, Qt::AscendingOrder);
    CMutilColumnFilterProxyModel household;
    household.setSourceModel(&model);
    household.sort(0, Qt::AscendingOrder);
    // Plain proxies sorted as the table and the household proxy are.
    QSortFilterProxyModel plainTable, plainHousehold;
    for (QSortFilterProxyModel* plain : {&plainTable, &plainHousehold}) {
        plain->setSourceModel(&model);
        plain->sort(0, Qt::AscendingOrder);
    }

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a cell's text changed", [&] { model.GetItem(model.index(0, 0))->SetText(0, QStringLiteral("z")); }},
        {"a cell changed through the model",
         [&] { model.setData(model.index(1, 0), QStringLiteral("b"), Qt::DisplayRole); }},
        {"rows put in front",
         [&] {
             model.insertRows(0, {row(QStringLiteral("n"), 7), row(QStringLiteral("B"), 2)});
         }},
        {"rows taken", [&] { model.removeRows(1, 2); }},
        {"a row without text", [&] { model.insertRow(2, row(QString(), 4)); }},
        {"the model emptied and filled again",
         [&] {
             // The new rows hold both "e" and "E". They tie once the next step ignores case, so
             // the proxies must also agree on how a tie is ordered.
             model.Clear();
             model.insertRows(0,
                              {row(QStringLiteral("q"), 8), row(QStringLiteral("e"), 6), row(QStringLiteral("E"), 0)});
         }},
        {"case ignored by the household proxy",
         [&] {
             // The table is left out, and so is its reference plainTable: these two go on
             // comparing with case.
             household.setSortCaseSensitivity(Qt::CaseInsensitive);
             plainHousehold.setSortCaseSensitivity(Qt::CaseInsensitive);
         }},
        {"by the number under the user role of column 1",
         [&] {
             table.SetSortingEnabled(true, Qt::UserRole);
             table.SortByColumn(1, Qt::DescendingOrder);
             for (QSortFilterProxyModel* proxy :
                  {static_cast<QSortFilterProxyModel*>(&household), &plainTable, &plainHousehold}) {
                 proxy->setSortRole(Qt::UserRole);
                 proxy->sort(1, Qt::DescendingOrder);
             }
         }},
        {"a number changed", [&] { model.GetItem(model.index(0, 0))->SetData(1, Qt::UserRole, 10); }},
        {"a text among the numbers",
         [&] { model.GetItem(model.index(1, 0))->SetData(1, Qt::UserRole, QStringLiteral("7")); }},
        {"by the text of column 1 again",
         [&] {
             // Role 0 is the display role. Each proxy, plain or not, must get the same role,
             // column and order here, or the comparison below would fail for reasons that have
             // nothing to do with kept keys.
             table.SetSortingEnabled(true, 0);
             table.SortByColumn(1, Qt::AscendingOrder);
             for (QSortFilterProxyModel* proxy :
                  {static_cast<QSortFilterProxyModel*>(&household), &plainTable, &plainHousehold}) {
                 proxy->setSortRole(Qt::DisplayRole);
                 proxy->sort(1, Qt::AscendingOrder);
             }
         }},
        {"a row moved to the other end", [&] { model.GetItem(model.index(0, 0))->SetText(1, QStringLiteral("~")); }},
    };
    QAbstractItemModel* shown = table.GetTableView()->model();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The paged table is brought up to date by hand before its rows are read, whereas the
        // household proxy follows the source by itself.
        table.UpdatePage();
        // Confirms that the reference shows every source row; otherwise two equally incomplete
        // lists could pass as equal.
        ASSERT_EQ(plainTable.rowCount(), model.rowCount());
        EXPECT_EQ(ShownTexts(*shown), ShownTexts(plainTable));
        EXPECT_EQ(ShownTexts(household), ShownTexts(plainHousehold));
    }

    // The household list's own model: the top-level rows of a QStandardItemModel all carry one
    // index id, so a key kept for a row that moved reads as that row's own. A seeded walk of
    // changes, each sorted as a plain proxy sorts.
    QStandardItemModel standard(0, 2);
    CMutilColumnFilterProxyModel sortedStandard;
    QSortFilterProxyModel plainStandard;
    const std::vector<QSortFilterProxyModel*> standardProxies{&sortedStandard, &plainStandard};
    for (QSortFilterProxyModel* proxy : standardProxies) {
        proxy->setSourceModel(&standard);
        proxy->sort(0, Qt::AscendingOrder);
    }
    // A fixed seed repeats the walk, so the change number in a failure message can be looked up
    // again.
    std::mt19937 random(52);
    // Twelve letters for a growing list make repeated texts common, which puts the order of equal
    // rows to the test.
    const auto text = [&random] { return QString(QChar(u'a' + static_cast<char16_t>(random() % 12))); };
    // Gives a number from 0 to count - 1. The count must be positive, since the remainder by zero
    // is undefined; the calls with the row count are reached only when there are at least three
    // rows.
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    for (int change = 0; change < 300; ++change) {
        const int rows = standard.rowCount();
        // Below three rows a change is always an insert, so removing and editing have rows to work
        // on. Otherwise two choices in five insert and one removes, which lets the list grow over
        // the walk.
        switch (rows < 3 ? 0 : pick(5)) {
        case 0:
        case 1: {
            auto* first = new QStandardItem(text());
            auto* second = new QStandardItem(text());
            second->setData(pick(9), Qt::UserRole);
            // One more than the row count is allowed, so a row can also be put after the last.
            standard.insertRow(pick(rows + 1), {first, second});
            break;
        }
        case 2:
            standard.removeRows(pick(rows), 1);
            break;
        case 3:
            // Without a role, setData() writes the edit role, which a standard item treats as its
            // display text, so the edit can change the sort order.
            standard.setData(standard.index(pick(rows), pick(2)), text());
            break;
        default: {
            const int column = pick(2);
            // Only column 1 carries numbers under the user role, so that role is drawn only there;
            // column 0 is sorted by its text.
            const int role = column == 1 && pick(2) ? Qt::UserRole : Qt::DisplayRole;
            const Qt::SortOrder order = pick(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
            for (QSortFilterProxyModel* proxy : standardProxies) {
                proxy->setSortRole(role);
                proxy->sort(column, order);
            }
            break;
        }
        }
        // Stops at the first difference, because later changes would only repeat it.
        ASSERT_EQ(ShownTexts(sortedStandard), ShownTexts(plainStandard)) << "after change " << change;
    }
}
