/*
 * Tests the titled tree panel over plain item models and, at the end, over the host's device tree.
 * The panel turns selection changes, row insertions, removals and clicks in its view into its own
 * signals, and the tests set a model first and then watch those signals. They also fix how invalid
 * indexes are treated, which differs from call to call, and the order in which a removal is
 * reported. Spies record from their creation on, so where one is created or emptied decides what a
 * later count means.
 */
#include "ui/Common/TreeViewWidget.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeView.h"
#include "Viewhub/IACSDeviceManagerModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "FakeDeviceList.h"

using Doorward::CTreeViewWidget;

namespace {

// Two controllers with two doors each.
void Fill(QStandardItemModel& model)
{
    for (const char* name : {"Gate", "Lobby"}) {
        auto* device = new QStandardItem(name);
        // appendRow hands the items over to the model, which deletes them.
        device->appendRow(new QStandardItem(QString(name) + " door 1"));
        device->appendRow(new QStandardItem(QString(name) + " door 2"));
        model.appendRow(device);
    }
}

class TreeViewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(m_model);
        m_panel.SetModel(&m_model);
    }

    // Declared before the panel and so destroyed after it, which keeps the model alive as long as
    // the panel that shows it.
    QStandardItemModel m_model;
    CTreeViewWidget m_panel;
};

TEST(TreeViewWidgetForm, StartsWithTitleHiddenButtonHiddenHeaderAndNoModel)
{
    CTreeViewWidget panel;
    EXPECT_EQ(panel.objectName(), "CTreeViewWidgetClass");
    EXPECT_EQ(panel.Form().m_pLabelName->text(), "Controller List");
    EXPECT_EQ(panel.Form().m_pLabelName->toolTip(), "Controller List");
    EXPECT_EQ(panel.Form().m_pDownLoadBtn->text(), "Download Settings");
    // isHidden tells of an explicit hide. isVisible would be no use here, as the panel itself has
    // not been shown.
    EXPECT_TRUE(panel.Form().m_pDownLoadBtn->isHidden());
    EXPECT_TRUE(panel.GetTreeView()->header()->isHidden());
    EXPECT_EQ(panel.GetModel(), nullptr);
    EXPECT_EQ(panel.GetTreeView()->editTriggers(), QAbstractItemView::NoEditTriggers);

    panel.SetTitle("Doors");
    EXPECT_EQ(panel.Form().m_pLabelName->text(), "Doors");
    EXPECT_EQ(panel.Form().m_pLabelName->toolTip(), "Doors");
    panel.SetDownLoadBtnToolTip("Download anti-passback configuration");
    EXPECT_EQ(panel.Form().m_pDownLoadBtn->toolTip(), "Download anti-passback configuration");
    panel.EnableDownLoadBtn(false);
    EXPECT_FALSE(panel.Form().m_pDownLoadBtn->isEnabled());
    // The other setter has just disabled the button; it must be enabled again for the click below,
    // because click() does nothing on a disabled button. Being hidden does not stop it.
    panel.SetDownLoadBtnEnabled(true);
    EXPECT_TRUE(panel.Form().m_pDownLoadBtn->isEnabled());
    panel.HideSearchWidget();
    EXPECT_TRUE(panel.Form().m_pLocationViewWidget->isHidden());
    panel.SetHeaderHidden(false);
    EXPECT_FALSE(panel.GetTreeView()->header()->isHidden());

    QSignalSpy download(&panel, &CTreeViewWidget::SignalDownLoadBtnClicked);
    panel.Form().m_pDownLoadBtn->click();
    EXPECT_EQ(download.count(), 1);
}

TEST_F(TreeViewWidgetTest, CurrentIndexChangesReportTheSelectedIndex)
{
    QSignalSpy changed(&m_panel, &CTreeViewWidget::SignalCurrentIndexChanged);
    const QModelIndex lobby = m_model.index(1, 0);
    m_panel.SetCurrentIndex(lobby);
    ASSERT_EQ(changed.count(), 1);
    // takeFirst also empties the spy, so the next count starts from zero.
    EXPECT_EQ(changed.takeFirst().at(0).value<QModelIndex>(), lobby);
    EXPECT_EQ(m_panel.GetCurrentIndex(), lobby);
    EXPECT_EQ(m_panel.GetSelectedIndexes(), QModelIndexList{lobby});

    m_panel.SetCurrentIndex(QModelIndex()); // ignored
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_panel.GetCurrentIndex(), lobby);

    m_panel.SetCurrentIndexDirect(QModelIndex()); // clears
    EXPECT_FALSE(m_panel.GetCurrentIndex().isValid());
    // The direct setter passes the invalid index on to listeners, whereas the ignored call above
    // raised no signal.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.takeFirst().at(0).value<QModelIndex>().isValid());

    // A selection whose selected part is empty reports the current index.
    m_panel.SetCurrentIndex(lobby);
    // Drops the report of the selection just made, so that the deselection is counted alone.
    changed.clear();
    // Deselect takes the row out of the selection but leaves it current, so lobby is still there
    // to be reported.
    m_panel.GetTreeView()->selectionModel()->select(lobby, QItemSelectionModel::Deselect);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QModelIndex>(), lobby);
}

TEST_F(TreeViewWidgetTest, RemovingRowsClearsTheCurrentIndexBeforeReportingTheParent)
{
    // Both handlers write to one list, which shows their order relative to each other; two
    // separate spies would not.
    std::vector<QString> order;
    QModelIndex removedParent;
    QObject::connect(&m_panel, &CTreeViewWidget::SignalCurrentIndexChanged, [&](QModelIndex index) {
        order.push_back(index.isValid() ? "changed valid" : "changed invalid");
    });
    QObject::connect(&m_panel, &CTreeViewWidget::SignalRowsToBeRemoved, [&](QModelIndex parent) {
        order.push_back("removed");
        removedParent = parent;
    });
    QSignalSpy inserted(&m_panel, &CTreeViewWidget::SignalRowsInserted);

    m_panel.SetCurrentIndex(m_model.index(0, 0, m_model.index(0, 0))); // Gate door 1
    // Forgets the entry added by selecting the door.
    order.clear();
    // The removal lies under the other controller: the current index is cleared all the same.
    m_model.item(1)->removeRow(1);
    EXPECT_EQ(order, (std::vector<QString>{"changed invalid", "removed"}));
    // The reported index is the parent of the removed row, here Lobby in row 1, not the row
    // itself.
    EXPECT_EQ(removedParent, m_model.index(1, 0));
    EXPECT_FALSE(m_panel.GetCurrentIndex().isValid());

    m_model.item(0)->appendRow(new QStandardItem("Gate door 3"));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).value<QModelIndex>(), m_model.index(0, 0));
    // An insertion reports its parent too, but brings no current index back.
    EXPECT_FALSE(m_panel.GetCurrentIndex().isValid());
}

TEST_F(TreeViewWidgetTest, ExpandAndCollapse)
{
    CTreeViewWidget& panel = m_panel;
    const QModelIndex gate = m_model.index(0, 0);
    const QModelIndex lobby = m_model.index(1, 0);
    panel.ExpandAll(QModelIndex()); // invalid still expands the whole view
    EXPECT_TRUE(panel.GetTreeView()->isExpanded(gate));
    EXPECT_TRUE(panel.GetTreeView()->isExpanded(lobby));
    panel.CollapseAll(QModelIndex()); // does nothing
    EXPECT_TRUE(panel.GetTreeView()->isExpanded(gate));
    // With a valid index the collapse reaches Gate and leaves its neighbour Lobby open.
    panel.CollapseAll(gate);
    EXPECT_FALSE(panel.GetTreeView()->isExpanded(gate));
    EXPECT_TRUE(panel.GetTreeView()->isExpanded(lobby));
    panel.SetExpanded(gate, true);
    EXPECT_TRUE(panel.GetTreeView()->isExpanded(gate));
    panel.SetIndentation(7);
    EXPECT_EQ(panel.GetTreeView()->indentation(), 7);
}

TEST_F(TreeViewWidgetTest, ReplacingTheModelDropsTheOldSelectionModel)
{
    // A QPointer turns null when its object is deleted. The view does not delete a selection model
    // it replaces, so the panel has to do it.
    QPointer<QItemSelectionModel> old = m_panel.GetTreeView()->selectionModel();
    QStandardItemModel other;
    Fill(other);
    m_panel.SetModel(&other);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(m_panel.GetModel(), &other);

    QSignalSpy changed(&m_panel, &CTreeViewWidget::SignalCurrentIndexChanged);
    m_panel.SetCurrentIndex(other.index(1, 0));
    // The panel must listen to the new selection model after the change. A count of one also rules
    // out a double connection.
    EXPECT_EQ(changed.count(), 1);

    // A screen that puts another model into the view directly does not change the remembered one.
    QStandardItemModel third;
    m_panel.GetTreeView()->setModel(&third);
    // The panel answers with the pointer it was given through SetModel rather than asking the
    // view.
    EXPECT_EQ(m_panel.GetModel(), &other);
}

TEST_F(TreeViewWidgetTest, AClickOnAnItemIsReportedAsSelected)
{
    m_panel.resize(287, 563);
    m_panel.show();
    // The item's rectangle and the click need a window that is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_panel));
    QSignalSpy selected(&m_panel, &CTreeViewWidget::SignalItemSelected);
    const QModelIndex lobby = m_model.index(1, 0);
    const QRect rect = m_panel.GetTreeView()->visualRect(lobby);
    ASSERT_FALSE(rect.isEmpty());
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the tree
    // view.
    QTest::mouseClick(m_panel.GetTreeView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QModelIndex>(), lobby);
}

TEST(TreeViewWidgetOverDevices, TheFirstReaderOfTheHostTreeLoadsWithoutAClick)
{
    // The site comes first, then the model, then the panel. Destruction runs the other way, so the
    // model goes before the manager it was given.
    DoorwardTest::CFakeDeviceList site;
    Site::DeviceLayout gateSpec = Site::MakeDevice("dev-A", "Gate", "AccessController");
    Site::AddDoors(gateSpec, 1);
    Site::CSite::Instance().PutDevice(gateSpec);
    Viewhub::ZebDeviceNodeParam filter;
    // Asks for card reader nodes, the kind expected of the first child below.
    filter.abNodes[Viewhub::ZebDeviceNodeParam::CardReaderFlag] = true;
    Viewhub::CIACSDeviceManagerModel model(filter, &site.Manager(), Viewhub::ControllerDeviceAbilityParam());
    CTreeViewWidget panel;
    panel.SetModel(&model);
    QSignalSpy changed(&panel, &CTreeViewWidget::SignalCurrentIndexChanged);
    const QModelIndex gate = model.index(0, 0);
    panel.ExpandAll(gate);
    // Stops here if nothing was loaded. index(0, 0, gate) would then be invalid, and
    // SetCurrentIndex ignores an invalid index.
    ASSERT_GT(model.rowCount(gate), 0);
    panel.SetCurrentIndex(model.index(0, 0, gate));
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex reader = changed.at(0).at(0).value<QModelIndex>();
    // The index belongs to the model set on the panel, so a listener can read its roles without
    // mapping it.
    EXPECT_EQ(reader.model(), panel.GetModel());
    EXPECT_EQ(reader.data(Viewhub::NodeTypeRole).toInt(), Viewhub::CardReaderNode);
    EXPECT_EQ(reader.data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-A");
}

} // namespace
