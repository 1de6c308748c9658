/*
 * Checks the tree of copy targets and the dialog around it, for devices (mode 0), doors (1) and
 * readers (2). The fixture loads a small site and hands a device manager to the shared holder,
 * from which the model builds its rows. Ticking an item of the wanted kind records its GUID in the
 * model, and the dialog's confirm looks at that record to accept or to post a notice. The site,
 * the holder and the notice recorder are process-wide, so the fixture has to set and clear them
 * for each test.
 */
#include "ui/Common/CopyToDlg.h"

#include "controller/AccessGroup/CopyToDeviceModel.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Singleton.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QStandardItem>

#include <gtest/gtest.h>

#include "GuiTestMode.h"

using Doorward::CCopyToDeviceModel;
using Doorward::CCopyToDlg;
namespace T = TesselGUIToolkit::Testing;

namespace {

// "Name[child,child]" for every row, so a whole tree compares as one text.
QString Render(const QStandardItemModel& model, const QModelIndex& parent = QModelIndex())
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        // Only column 0 is followed, both for the text and for the children.
        const QModelIndex index = model.index(r, 0, parent);
        QString text = index.data().toString();
        // A childless row gets no brackets, so a door whose readers are all missing reads as plain
        // "Door 1".
        if (model.rowCount(index) > 0)
            text += "[" + Render(model, index) + "]";
        rows << text;
    }
    return rows.join(",");
}

Viewhub::CInformationMgr* HostNotices()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// A with doors 1 and 2 (readers 1-4) and a reader 5 of no door; B with one door; C without
// doors; a door station S.
class CopyToTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        HostNotices()->ClearNotices();
        Site::DeviceLayout a = Site::MakeDevice("A", "Gate", "AccessController");
        Site::AddDoors(a, 2);
        // Number 5 follows the four readers that come with the two doors. No door is assigned, so
        // it has to appear directly under the device.
        Site::ReaderLayout loose;
        loose.number = 5;
        loose.guid = "A:reader:5";
        loose.name = "Desk";
        a.readers.push_back(loose);
        Site::DeviceLayout b = Site::MakeDevice("B", "Lobby", "AccessController");
        Site::AddDoors(b, 1);
        // Cleared after AddDoors so that Lobby has a door without readers, which reader mode must
        // still list.
        b.readers.clear();
        Site::SiteLayout spec;
        // The load order is the order of the tree. The door station sits between two controllers
        // to show that it is skipped without disturbing them.
        spec.devices = {a, Site::MakeDevice("S", "Station", "DoorStation"), b,
                        Site::MakeDevice("C", "Bare", "AccessController")};
        Site::CSite::Instance().Load(spec);
        Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(&m_manager);
    }
    void TearDown() override
    {
        // The holder keeps a raw pointer to a member of this fixture, so it is cleared before that
        // member is destroyed.
        Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
        Site::CSite::Instance().Reset();
        T::Reset();
    }

    Viewhub::CSiteDeviceManager m_manager;
};

TEST_F(CopyToTest, TheTreeOffersEveryTargetOfTheKindButTheSource)
{
    struct Case {
        const char* name;
        std::string source;
        int mode;
        QString tree;
    };
    // The source is matched by GUID at the level it belongs to. "A:reader:2" is the exit of Door
    // 1, so that door keeps only its entry; "A:door:2" removes the door with both its readers; a
    // device GUID in door mode matches no door, so nothing is left out.
    const Case cases[] = {
        {"devices without the source", "A", 0, "Lobby,Bare"},
        {"devices, the source unknown", "nobody", 0, "Gate,Lobby,Bare"},
        {"doors without the source door; a device whose only door is the source drops out", "B:door:1", 1,
         "Gate[Door 1,Door 2]"},
        {"doors of every controller, the source device included", "A", 1, "Gate[Door 1,Door 2],Lobby[Door 1]"},
        {"readers under their doors, a door-less reader after the doors", "A:reader:2", 2,
         "Gate[Door 1[Door 1 Entry],Door 2[Door 2 Entry,Door 2 Exit],Desk],Lobby[Door 1]"},
        {"a door without readers stays; the source door is left out", "A:door:2", 2,
         "Gate[Door 1[Door 1 Entry,Door 1 Exit],Desk],Lobby[Door 1]"},
        {"an unknown kind lists devices without children and drops them", "A", 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCopyToDeviceModel model(c.source, c.mode);
        EXPECT_EQ(Render(model), c.tree);
    }

    // No device has the GUID "x", so Gate stays in the tree as row 0.
    CCopyToDeviceModel devices("x", 0);
    const QModelIndex gate = devices.index(0, 0);
    EXPECT_EQ(gate.data(CCopyToDeviceModel::NodeTypeRole).toInt(), CCopyToDeviceModel::DeviceNode);
    EXPECT_EQ(gate.data(CCopyToDeviceModel::DeviceGuidRole).toString(), "A");
    EXPECT_EQ(gate.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(devices.GetCheckedDevices().isEmpty()); // building records nothing

    // Without a manager the model comes out empty instead of failing.
    Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
    CCopyToDeviceModel none("A", 1);
    EXPECT_EQ(none.rowCount(), 0);
}

TEST_F(CopyToTest, CheckMarksOfTheTargetKindAreRecordedInOrder)
{
    // Desk is the source and therefore absent, which leaves just the two doors under Gate.
    CCopyToDeviceModel model("A:reader:5", 2);
    QStandardItem* gate = model.item(0);
    QStandardItem* door1 = gate->child(0);
    QStandardItem* entry1 = door1->child(0);
    QStandardItem* exit1 = door1->child(1);
    QStandardItem* entry2 = gate->child(1)->child(0);

    gate->setCheckState(Qt::Checked);  // a device in reader mode adds nothing
    door1->setCheckState(Qt::Checked); // nor does a door
    EXPECT_TRUE(model.GetCheckedDevices().isEmpty());

    // The ticks go 2, 3, 1 on purpose: the record follows the order of ticking, not the order of
    // the tree.
    exit1->setCheckState(Qt::Checked);
    entry2->setCheckState(Qt::Checked);
    entry1->setCheckState(Qt::Checked);
    EXPECT_EQ(model.GetCheckedDevices(), (QList<std::string>{"A:reader:2", "A:reader:3", "A:reader:1"}));
    // A partial state neither adds nor removes, so reader 1 is still recorded and the count stays
    // 3.
    entry1->setCheckState(Qt::PartiallyChecked); // no change
    EXPECT_EQ(model.GetCheckedDevices().size(), 3);
    entry2->setCheckState(Qt::Unchecked);
    // Going from partial to unchecked does remove the reader.
    entry1->setCheckState(Qt::Unchecked);
    EXPECT_EQ(model.GetCheckedDevices(), QList<std::string>{"A:reader:2"});

    // Items that are no toolkit items, or carry no valid type, are ignored.
    auto* plain = new QStandardItem("plain");
    // The item carries the type and GUID of a reader, so only its class sets it apart from a real
    // target.
    plain->setData(CCopyToDeviceModel::CardReaderNode, CCopyToDeviceModel::NodeTypeRole);
    plain->setData("P", CCopyToDeviceModel::CardReaderGuidRole);
    plain->setCheckable(true);
    model.appendRow(plain);
    plain->setCheckState(Qt::Checked);
    EXPECT_EQ(model.GetCheckedDevices(), QList<std::string>{"A:reader:2"});
}

TEST_F(CopyToTest, OkNeedsATargetAndNamesTheKindThatIsMissing)
{
    struct Case {
        const char* name;
        int kind;
        std::string source;
        QString notice; // empty: none
    };
    const Case cases[] = {
        {"devices: no notice", 0, "A", ""},
        {"doors", 1, "A:door:1", "Please select at least one access control point."},
        {"readers", 2, "A:reader:1", "Select at least one card reader to copy the settings to."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostNotices()->ClearNotices();
        CCopyToDlg dialog(c.source, c.kind);
        EXPECT_EQ(dialog.size(), QSize(320, 480));
        EXPECT_TRUE(dialog.GetTreeView()->isHeaderHidden());
        // The first target of the kind: a device, the first door, or the first reader.
        QStandardItem* target = dialog.GetModel().item(0);
        // Doors lie one level below the device and readers two. As the source is missing from the
        // tree, the picks are Lobby, Door 2 of Gate and the exit of Door 1.
        if (c.kind >= 1)
            target = target->child(0);
        if (c.kind == 2)
            target = target->child(0);
        // The handler plays the user while exec() runs, so it must be installed first.
        T::SetExecHandler([&](QDialog* d) {
            T::ClickConfirm(d);
            EXPECT_TRUE(d->isVisible());
            // Unticking has to empty the record again, or the second confirm would accept.
            target->setCheckState(Qt::Checked);
            target->setCheckState(Qt::Unchecked);
            T::ClickConfirm(d); // ticked and unticked: still nothing
            EXPECT_TRUE(d->isVisible());
            target->setCheckState(Qt::Checked);
            T::ClickConfirm(d);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        ASSERT_EQ(dialog.GetSelectedDevices().size(), 1);
        EXPECT_NE(dialog.GetSelectedDevices()[0], c.source);
        const auto& notices = HostNotices()->Notices();
        // In device mode the two early confirms are refused as well, but silently.
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        // One notice for each of the two refused confirms.
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].text, c.notice);
        EXPECT_TRUE(notices[0].bAddedAsEvent);
        EXPECT_EQ(notices[0].parent.data(), &dialog);
    }

    CCopyToDlg closed("A", 0);
    T::SetExecHandler([&](QDialog* d) {
        // A ticked target must not turn closing into acceptance.
        closed.GetModel().item(0)->setCheckState(Qt::Checked);
        T::ClickClose(d);
    });
    EXPECT_EQ(closed.exec(), QDialog::Rejected);
}

} // namespace
