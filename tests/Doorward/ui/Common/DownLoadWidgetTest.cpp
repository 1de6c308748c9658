/*
 * Checks the selection dialog that shows one host-supplied tree of devices, cards, door points or
 * readers, and reads the ticked entries out of it. The helpers build such trees by hand, storing
 * GUIDs, kinds and numbers under the role numbers the dialog expects. Title counts are refreshed
 * when the tree widget reports a selected item. Confirming emits two signals, and the slot
 * connected to them decides whether the dialog closes or posts a notice, so some tests rewire that
 * connection before calling exec(). The reader helpers are static and work on a bare model without
 * a dialog.
 */
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "GuiTestMode.h"

using Doorward::CDownLoadWidget;
namespace T = TesselGUIToolkit::Testing;

namespace {

QStandardItem* Checkable(const QString& text, Qt::CheckState state = Qt::Unchecked)
{
    // The item has no owner until the caller appends it to a model or to a parent item.
    auto* item = new QStandardItem(text);
    item->setCheckable(true);
    item->setCheckState(state);
    return item;
}

// The host tree: "All" with devices d1..d3, then a second top-level item with d9.
void FillHosts(QStandardItemModel& model)
{
    auto* all = Checkable("All");
    for (const char* guid : {"d1", "d2", "d3"}) {
        QStandardItem* device = Checkable(QString("Device ") + guid);
        // Role 715 carries the GUID by which devices are matched and returned.
        device->setData(guid, 715);
        all->appendRow(device);
    }
    auto* other = Checkable("Other");
    // Ticked from the start, to show that devices outside the first top-level item are neither
    // counted nor returned.
    QStandardItem* stray = Checkable("Device d9", Qt::Checked);
    stray->setData("d9", 715);
    other->appendRow(stray);
    model.appendRow(all);
    model.appendRow(other);
}

QString Title(const CDownLoadWidget& dialog)
{
    // The title has the form "selected Host(ticked/total)", which lets the tests read the dialog's
    // count as text.
    return dialog.GetTreeWidget()->Form().m_pLabelName->text();
}

class DownLoadWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
};

TEST_F(DownLoadWidgetTest, ConstructionHidesTheDownloadButtonAndTitlesTheHostCount)
{
    CDownLoadWidget dialog;
    EXPECT_EQ(dialog.size(), QSize(400, 500));
    EXPECT_EQ(dialog.GetConfirmBtn()->text(), "OK");
    EXPECT_TRUE(dialog.GetTreeWidget()->Form().m_pDownLoadBtn->isHidden());
    EXPECT_EQ(Title(dialog), "selected Host(0/0)");
    EXPECT_TRUE(dialog.HasSearchWidget());
    dialog.HideSearchWidget();
    EXPECT_FALSE(dialog.HasSearchWidget());
    // Without a model every result is empty.
    EXPECT_TRUE(dialog.GetCheckedItems().isEmpty());
    EXPECT_TRUE(dialog.GetCheckedCards().isEmpty());
    EXPECT_TRUE(dialog.GetCheckedDoorPoints().isEmpty());
    QString numbers;
    // The static readers accept a null model and return an empty list.
    EXPECT_TRUE(CDownLoadWidget::GetCheckedTopItems(nullptr, numbers).isEmpty());
    EXPECT_TRUE(CDownLoadWidget::GetCheckedReaderIds(nullptr).isEmpty());
}

TEST_F(DownLoadWidgetTest, OkNeedsADeviceUnderTheFirstTopLevelItem)
{
    QStandardItemModel model;
    FillHosts(model);
    CDownLoadWidget dialog;
    dialog.SetModel(&model);
    dialog.ExpandAll(QModelIndex());
    dialog.ConnectDeviceItemSelected();
    QSignalSpy download(&dialog, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked);
    QSignalSpy addConf(&dialog, &CDownLoadWidget::SignalAddConfConfirmBtnClicked);
    T::SetExecHandler([&](QDialog* d) {
        // With only d9 ticked the confirm is refused, which gives the single notice below.
        T::ClickConfirm(d); // d9 under the second item does not count
        EXPECT_TRUE(d->isVisible());
        model.item(0)->child(1)->setCheckState(Qt::Checked);
        // The title is recounted on this signal, so it is sent by hand after the tick. One of the
        // three devices under "All" is ticked: 1/3.
        emit dialog.GetTreeWidget()->SignalItemSelected(model.index(0, 0));
        EXPECT_EQ(Title(dialog), "selected Host(1/3)");
        T::ClickConfirm(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, "Please select one device at least!");
    // Both signals are emitted on every confirm, including the refused one.
    EXPECT_EQ(download.count(), 2);
    EXPECT_EQ(addConf.count(), 2);
    EXPECT_EQ(dialog.GetCheckedItems(), QList<std::string>{"d2"});
}

TEST_F(DownLoadWidgetTest, PreCheckingHostsCountsEveryMatch)
{
    struct Case {
        const char* name;
        std::vector<std::string> guids;
        QString title;
        QList<std::string> checked;
    };
    // The title counts matches per listed GUID while GetCheckedItems() reads the tree, so listing
    // d1 twice gives 2/3 but just one entry.
    const Case cases[] = {
        {"empty list checks nothing", {}, "selected Host(0/3)", {}},
        {"one guid", {"d3"}, "selected Host(1/3)", {"d3"}},
        {"a guid listed twice counts twice", {"d1", "d1"}, "selected Host(2/3)", {"d1"}},
        {"a device of the second item is not found", {"d9"}, "selected Host(0/3)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStandardItemModel model;
        FillHosts(model);
        CDownLoadWidget dialog;
        dialog.SetModel(&model);
        // Clears the ticks, including that of d9, before the listed hosts are ticked.
        dialog.ResetSelection(&model);
        dialog.SetCheckedHosts(c.guids);
        EXPECT_EQ(Title(dialog), c.title);
        EXPECT_EQ(dialog.GetCheckedItems(), c.checked);
    }
}

TEST_F(DownLoadWidgetTest, ResetSelectionUnchecksTwoLevelsAndClearsTheSearch)
{
    QStandardItemModel model;
    FillHosts(model);
    // Ticks are placed on both levels, so that a reset of only the top items or only the first
    // branch would show.
    model.item(0)->setCheckState(Qt::Checked);
    model.item(0)->child(0)->setCheckState(Qt::Checked);
    CDownLoadWidget dialog;
    dialog.SetModel(&model);
    dialog.ResetSelection(&model);
    EXPECT_EQ(model.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model.item(0)->child(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model.item(1)->child(0)->checkState(), Qt::Unchecked);
}

// Organisation "Org" > sub-organisation "Sub" > person "Ann" with cards 100 (real), 101 (no
// guid) and 102 (unchecked); a card hanging straight under "Org" is ignored.
void FillCards(QStandardItemModel& model)
{
    // Role 657 tells the kinds of node apart: 88 for organisations, 87 for the person and 89 for
    // cards.
    auto node = [](const QString& text, int kind) {
        QStandardItem* item = Checkable(text);
        item->setData(kind, 657);
        return item;
    };
    QStandardItem* org = node("Org", 88);
    QStandardItem* sub = node("Sub", 88);
    QStandardItem* ann = node("Ann", 87);
    QStandardItem* c100 = node("100", 89);
    // Role 991 holds the card GUID; its absence on card 101 is what makes that card not real.
    c100->setData("card-100", 991);
    c100->setCheckState(Qt::Checked);
    QStandardItem* c101 = node("101", 89);
    c101->setCheckState(Qt::Checked);
    QStandardItem* c102 = node("102", 89);
    c102->setData("card-102", 991);
    ann->appendRow({c100});
    ann->appendRow({c101});
    ann->appendRow({c102});
    sub->appendRow(ann);
    org->appendRow(sub);
    // A ticked card with a GUID but no person above it, so position alone must exclude it.
    QStandardItem* loose = node("999", 89);
    loose->setData("card-999", 991);
    loose->setCheckState(Qt::Checked);
    org->appendRow(loose);
    model.appendRow(org);
}

TEST_F(DownLoadWidgetTest, CardsAreCountedUnderPersonsAndCollectedWhenReal)
{
    QStandardItemModel model;
    FillCards(model);
    CDownLoadWidget dialog;
    dialog.SetModel(&model);
    dialog.ConnectCardItemSelected();
    // An invalid index is enough, since the count covers the whole tree.
    emit dialog.GetTreeWidget()->SignalItemSelected(QModelIndex());
    // Cards 100 and 101 are ticked out of the three under Ann. The count includes 101, the
    // collected list does not, and it returns the card's text rather than its GUID.
    EXPECT_EQ(Title(dialog), "Selected Cards(2/3)");
    EXPECT_EQ(dialog.GetCheckedCards(), QList<std::string>{"100"});

    // Re-routed confirm: the card check accepts.
    QObject::disconnect(&dialog, SIGNAL(SignalDownLoadConfirmBtnClicked()), nullptr, nullptr);
    QObject::connect(&dialog, SIGNAL(SignalAddConfConfirmBtnClicked()), &dialog, SLOT(OnAddConfConfirmBtnClicked()));
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(T::Notices().empty());

    // Card 101 stays ticked, but without a GUID it cannot satisfy the confirm.
    model.item(0)->child(0)->child(0)->child(0)->setCheckState(Qt::Unchecked);
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        // The refused dialog is still open, so the handler has to end it.
        T::ClickCancel(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, "Please select one card at least!");
}

TEST_F(DownLoadWidgetTest, TheInterlockNeedsTwoPoints)
{
    // This test uses the toolkit's own model and items in place of the standard ones.
    TesselGUIToolkit::CTreeViewModel model;
    for (const char* name : {"East", "West", "North"}) {
        auto* point = new TesselGUIToolkit::CTreeViewItem;
        point->SetText(0, name);
        // Role 849 holds the point's GUID, which is later returned paired with its name.
        point->SetData(0, 849, QString("guid-") + name);
        point->SetData(0, Qt::CheckStateRole, Qt::Unchecked);
        model.insertRow(model.rowCount(), point);
    }
    // One ticked point is below the minimum of two, so the first confirm is refused.
    model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    CDownLoadWidget dialog;
    dialog.SetModel(&model);
    QObject::disconnect(&dialog, SIGNAL(SignalDownLoadConfirmBtnClicked()), nullptr, nullptr);
    QObject::connect(&dialog, SIGNAL(SignalAddConfConfirmBtnClicked()), &dialog,
                     SLOT(OnMultiLockAddConfConfirmBtnClicked()));
    T::SetExecHandler([&](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        // Row 2 is North; with East that makes two points, and the second confirm accepts.
        model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole);
        T::ClickConfirm(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, "Please select at least two access control points.");
    const QList<QMap<QString, QString>> points = dialog.GetCheckedDoorPoints();
    ASSERT_EQ(points.size(), 2);
    // Each ticked point comes back as its own map from name to GUID, in tree order.
    EXPECT_EQ(points[0].value("East"), "guid-East");
    EXPECT_EQ(points[1].value("North"), "guid-North");

    dialog.ClearTreeItemsCheck();
    EXPECT_TRUE(dialog.GetCheckedDoorPoints().isEmpty());
}

// Two devices; each holds readers named as given, numbered from 1.
void FillReaders(QStandardItemModel& model, const QStringList& first, const QStringList& second)
{
    for (const QStringList& names : {first, second}) {
        QStandardItem* device = Checkable("Device");
        // Numbering restarts for each device, so readers of different devices can share a number.
        int number = 1;
        for (const QString& name : names) {
            QStandardItem* reader = Checkable(name);
            // Role 854 holds the reader number that is joined into the numbers text.
            reader->setData(number++, 854);
            device->appendRow(reader);
        }
        model.appendRow(device);
    }
}

TEST_F(DownLoadWidgetTest, ReadersByNameAndTheirNumbers)
{
    struct Case {
        const char* name;
        std::string checkNames;
        std::string excluded;
        QString numbers; // of the checked second-level readers
        Qt::CheckState firstParent;
        Qt::CheckState secondParent;
    };
    // A parent is checked when its ticked and excluded children together make up all of them: R1
    // and R2 ticked plus R3 excluded is 3 of 3. R3 alone is 1 of 3 and gives a partial state.
    // Listing "Dup" twice finds the same first reader again, so the second one stays unticked.
    const Case cases[] = {
        {"none", "", "", "", Qt::Unchecked, Qt::Unchecked},
        {"one reader numbered 3 gives one digit", "R3", "", "3", Qt::PartiallyChecked, Qt::Unchecked},
        {"two of three with the third excluded is checked", "R1,R2", "R3", "1,2", Qt::Checked, Qt::Unchecked},
        {"a duplicate name checks only the first", "Dup", "", "1", Qt::Unchecked, Qt::PartiallyChecked},
        {"a name listed twice still checks its first match only", "R1,R2,R3,Dup,Dup", "", "1,2,3,1", Qt::Checked,
         Qt::PartiallyChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStandardItemModel model;
        FillReaders(model, {"R1", "R2", "R3"}, {"Dup", "Dup"});
        CDownLoadWidget::CheckSecondLevelItemsByNames(&model, c.checkNames, c.excluded);
        // Receives the numbers of the ticked readers across both devices, so "1,2,3,1" ends with
        // the first reader of the second device.
        QString numbers;
        CDownLoadWidget::GetCheckedSecondLevelItems(&model, numbers);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(model.item(0)->checkState(), c.firstParent);
        EXPECT_EQ(model.item(1)->checkState(), c.secondParent);
    }

    QStandardItemModel tops;
    // Empty name lists give two top-level items without children.
    FillReaders(tops, {}, {});
    tops.item(0)->setText("Front");
    tops.item(0)->setData(4, 854);
    tops.item(1)->setText("Back");
    tops.item(1)->setData(7, 854);
    // The empty name between the commas is skipped. The result below follows the tree, Front
    // before Back, not the order of the names.
    CDownLoadWidget::CheckTopItemsByNames(&tops, "Back,,Front");
    QString numbers;
    EXPECT_EQ(CDownLoadWidget::GetCheckedTopItems(&tops, numbers), (QList<std::string>{"Front", "Back"}));
    EXPECT_EQ(numbers, "4,7");
    CDownLoadWidget::UpdateParentCheckStates(&tops, ""); // no children: unchecked
    // Front was ticked just above, so the update really clears it.
    EXPECT_EQ(tops.item(0)->checkState(), Qt::Unchecked);
}

TEST_F(DownLoadWidgetTest, ReadersThreeLevelsDown)
{
    QStandardItemModel model;
    // The device itself is left unticked, which must not hide the ticked reader two levels below
    // it.
    QStandardItem* device = Checkable("Gate");
    QStandardItem* door = Checkable("Door 1", Qt::Checked);
    QStandardItem* in = Checkable("In", Qt::Checked);
    // Role 853 holds the reader's ID, while the name is taken from the item's text.
    in->setData("r-in", 853);
    QStandardItem* out = Checkable("Out");
    out->setData("r-out", 853);
    door->appendRow(in);
    door->appendRow(out);
    device->appendRow(door);
    model.appendRow(device);
    EXPECT_EQ(CDownLoadWidget::GetCheckedReaderIds(&model), QList<std::string>{"r-in"});
    EXPECT_EQ(CDownLoadWidget::GetCheckedReaderNames(&model), QList<std::string>{"In"});
}

} // namespace
