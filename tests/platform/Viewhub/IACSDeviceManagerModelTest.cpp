/*
 * Loads small sites into the shared Site::CSite instance and checks which rows the device tree
 * model builds from them, what its lookups return and how many device holds it keeps with the
 * manager. The models are built from a node filter, a manager and a set of ability flags, and are
 * read through plain Qt indexes and data roles. As the site is shared by all cases, whoever loads
 * it also resets it. The last part turns to the tree view and checks that it opens nodes by itself
 * when rows arrive.
 */
#include "Site/Site.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/SiteDeviceManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

using Viewhub::CIACSDeviceManagerModel;
using Viewhub::ZebDeviceNodeParam;

// Sets only the two child kinds and leaves device types and the offline setting at their defaults;
// cases that need those change the returned filter. With both arguments false the tree has
// controllers without children.
ZebDeviceNodeParam Nodes(bool doors, bool readers)
{
    ZebDeviceNodeParam filter;
    filter.abNodes[ZebDeviceNodeParam::DoorFlag] = doors;
    filter.abNodes[ZebDeviceNodeParam::CardReaderFlag] = readers;
    return filter;
}

// Gives each case the same three devices and a new manager, so the live and bad-release counts
// start afresh. Models are locals of the test body and are therefore destroyed before the manager
// they point to.
class DeviceTreeModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Gate", "AccessController");
        Site::AddDoors(a, 2);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Lobby", "AccessController");
        Site::AddDoors(b, 1);
        // The door station stands between the two controllers on purpose: Lobby must still come
        // out as row 1, so a device that is not listed leaves no gap in the rows.
        spec.devices = {a, Site::MakeDevice("dev-S", "Station", "DoorStation"), b};
        Site::CSite::Instance().Load(spec);
    }
    void TearDown() override { Site::CSite::Instance().Reset(); }

    Viewhub::CSiteDeviceManager m_manager;
};

TEST_F(DeviceTreeModelTest, ListsEachControllerWithTheNodeKindsTheFilterAsksFor)
{
    struct Case {
        const char* name;
        bool doors;
        bool readers;
        int childrenOfGate; // 2 doors, 4 readers
        // The -1 of the last case is never compared, since the loop moves on before it looks at a
        // child.
        int firstChildType;
    };
    const Case cases[] = {
        {"readers only", false, true, 4, Viewhub::CardReaderNode},
        {"doors only", true, false, 2, Viewhub::DoorNode},
        {"doors then readers", true, true, 6, Viewhub::DoorNode},
        {"controllers only", false, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIACSDeviceManagerModel model(Nodes(c.doors, c.readers), &m_manager, Viewhub::ControllerDeviceAbilityParam());
        ASSERT_EQ(model.rowCount(), 2); // the door station is no access controller
        const QModelIndex gate = model.index(0, 0);
        EXPECT_EQ(gate.data().toString(), "Gate");
        EXPECT_EQ(gate.data(Viewhub::NodeTypeRole).toInt(), Viewhub::ControllerNode);
        EXPECT_EQ(gate.data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-A");
        EXPECT_EQ(model.index(1, 0).data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-B");
        // Gate has 2 doors and 4 readers, so the cases expect 4, 2, 2 + 4 = 6 and 0 children. It
        // is an ASSERT because the row of the last child is worked out from this number.
        ASSERT_EQ(model.rowCount(gate), c.childrenOfGate);
        if (c.childrenOfGate == 0)
            continue;
        const QModelIndex first = model.index(0, 0, gate);
        EXPECT_EQ(first.data(Viewhub::NodeTypeRole).toInt(), c.firstChildType);
        EXPECT_EQ(first.data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-A");
        // With both kinds asked for, doors come before readers: row 0 is a door and row 5 is
        // reader 4.
        const QModelIndex last = model.index(c.childrenOfGate - 1, 0, gate);
        if (c.readers) {
            EXPECT_EQ(last.data(Viewhub::NodeTypeRole).toInt(), Viewhub::CardReaderNode);
            EXPECT_EQ(last.data(Viewhub::CardReaderNoRole).toInt(), 4);
            ::CardReaderInfo reader;
            // The guid stored in the row must lead back to the full record. Reader 4 belongs to
            // door 2, so reader numbers run on through the controller and do not start again at
            // each door.
            ASSERT_TRUE(model.GetCardReader(last.data(Viewhub::CardReaderGuidRole).toString().toStdString(), reader));
            EXPECT_EQ(reader.iDoorNo, 2);
        } else {
            EXPECT_EQ(last.data(Viewhub::DoorNoRole).toInt(), 2);
            ::DoorInfo door;
            ASSERT_TRUE(model.GetDoor(last.data(Viewhub::DoorGuidRole).toString().toStdString(), door));
            EXPECT_EQ(door.strDeviceGUID, "dev-A");
        }
    }
}

// The model takes one hold on each device it lists and must return it exactly once. The inner
// block ends the model's life before the final counts are read.
TEST_F(DeviceTreeModelTest, HoldsTheListedDevicesAndGivesEachBackOnce)
{
    {
        CIACSDeviceManagerModel model(Nodes(true, true), &m_manager, Viewhub::ControllerDeviceAbilityParam());
        orvane::IAbstractZebDevice* gate = model.FindDeviceByDeviceGUID("dev-A");
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->GetName(), "Gate");
        EXPECT_EQ(model.FindDeviceByDeviceGUID("dev-S"), nullptr); // known to the host, not listed
        EXPECT_EQ(model.FindDeviceByDeviceGUID("nobody"), nullptr);
        ::DoorInfo door;
        EXPECT_FALSE(model.GetDoor("no-door", door));
        // One hold each for dev-A and dev-B. The lookups above, whether they found something or
        // not, have added none.
        EXPECT_EQ(m_manager.GetLiveDeviceCount(), 2);
        model.Reload();
        // A reload takes the devices again, so it must also give back the earlier holds; otherwise
        // the count would be 4 here.
        EXPECT_EQ(m_manager.GetLiveDeviceCount(), 2);
    }
    EXPECT_EQ(m_manager.GetLiveDeviceCount(), 0);
    // The live count alone could hide a device returned twice; this count has to stay at zero as
    // well.
    EXPECT_EQ(m_manager.GetBadReleaseCount(), 0);
}

TEST_F(DeviceTreeModelTest, TypeAndOnlineFiltersAndReload)
{
    ZebDeviceNodeParam stations = Nodes(false, false);
    // Naming a device type replaces the usual choice of controllers: Station, left out in the
    // other cases, is now the only row.
    stations.vecDeviceTypes = {15};
    CIACSDeviceManagerModel stationModel(stations, &m_manager, Viewhub::ControllerDeviceAbilityParam());
    ASSERT_EQ(stationModel.rowCount(), 1);
    EXPECT_EQ(stationModel.index(0, 0).data().toString(), "Station");

    // Taken offline before the model is built, so the filter is tested on the first build and the
    // later reload shows the device coming back.
    Site::CSite::Instance().SetOnline("dev-B", false);
    ZebDeviceNodeParam online = Nodes(false, true);
    online.bShowOffline = false;
    CIACSDeviceManagerModel onlineModel(online, &m_manager, Viewhub::ControllerDeviceAbilityParam());
    ASSERT_EQ(onlineModel.rowCount(), 1);
    EXPECT_EQ(onlineModel.index(0, 0).data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-A");

    // The spy is attached after construction, so it counts only what the change and the reload
    // send.
    QSignalSpy changed(&onlineModel, &CIACSDeviceManagerModel::SignalDataChanged);
    Site::CSite::Instance().SetOnline("dev-B", true);
    onlineModel.Reload();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(onlineModel.rowCount(), 2);
    EXPECT_EQ(m_manager.GetLiveDeviceCount(), 3); // two models: one station, two controllers
}

// A change at the site reaches the model in two steps: the host's notification has to be flushed,
// and then the event posted to the model has to be delivered. No event loop runs here, so the test
// does both by hand and in that order; the rows are checked only after that.
TEST_F(DeviceTreeModelTest, ADeviceAddedOrRemovedAtTheHostRebuildsTheTree)
{
    CIACSDeviceManagerModel model(Nodes(false, true), &m_manager, Viewhub::ControllerDeviceAbilityParam());
    QSignalSpy changed(&model, &CIACSDeviceManagerModel::SignalDataChanged);
    Site::CSite::Instance().PutDevice(Site::MakeDevice("dev-N", "New", "AccessController"));
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    QCoreApplication::sendPostedEvents(&model);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(2, 0).data().toString(), "New");

    ASSERT_TRUE(Site::CSite::Instance().RemoveDevice("dev-A"));
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    QCoreApplication::sendPostedEvents(&model);
    // After the removal the remaining rows move up: dev-B goes from row 1 to row 0 and dev-N from
    // row 2 to row 1.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.FindDeviceByDeviceGUID("dev-A"), nullptr);
    EXPECT_EQ(model.index(0, 0).data(Viewhub::OwnerDeviceGuidRole).toString(), "dev-B");
}

// A null manager is accepted. The model then has no rows, and a lookup answers null without
// reaching for a device.
TEST(DeviceTreeModelNoHost, WithoutADeviceManagerTheTreeIsEmpty)
{
    CIACSDeviceManagerModel model(Nodes(true, true), nullptr, Viewhub::ControllerDeviceAbilityParam());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.GetModelCount(), 0);
    EXPECT_EQ(model.FindDeviceByDeviceGUID("dev-A"), nullptr);
}

} // namespace

#include "Viewhub/ExpandTreeView.h"

#include <QStandardItemModel>

namespace {

TEST(ExpandTreeViewTest, OpensTheNodesThatRowsArriveUnder)
{
    QStandardItemModel model;
    auto* org = new QStandardItem("Org");
    org->appendRow(new QStandardItem("Team"));
    model.appendRow(org);
    Viewhub::CExpandTreeView view;
    view.setModel(&model);
    EXPECT_TRUE(view.isExpanded(model.index(0, 0))); // opened with the model

    // Closes everything first, so any node found open below was opened by the arriving rows.
    view.collapseAll();
    // Sub gets its child before it joins the model, so the model reports a single insertion, under
    // Team. From that one signal the view has to open Org, Team and Sub itself.
    auto* sub = new QStandardItem("Sub");
    sub->appendRow(new QStandardItem("Ann"));
    org->child(0)->appendRow(sub); // under Org > Team
    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    EXPECT_TRUE(view.isExpanded(org->child(0)->index()));
    EXPECT_TRUE(view.isExpanded(sub->index()));

    // With the setting off, a new row under Org must leave it closed.
    view.SetAutoExpand(false);
    view.collapseAll();
    org->appendRow(new QStandardItem("Other"));
    EXPECT_FALSE(view.isExpanded(model.index(0, 0)));
}

// Each function flag a page asks for lists exactly the controllers that have it; a filter
// without flags lists every controller, and one with two flags needs both.
TEST(DeviceTreeAbilityTest, ListsOnlyTheControllersWithEveryFlagAsked)
{
    struct Row {
        const char* name;
        // Positions in abyAbility that are set to 1; the others stay as the default made them.
        std::vector<int> asked;
        QStringList listed;
    };
    // full: the kind's defaults (every flag); first: only first card; host: cross-device host
    // only; lift: an elevator controller (no door function).
    const Row rows[] = {
        {"no flag", {}, {"full", "first", "host", "lift"}},
        {"reader authentication", {1}, {"full"}},
        {"multi-authentication", {2}, {"full"}},
        {"first card", {3}, {"full", "first"}},
        {"anti-passback", {4}, {"full"}},
        {"interlock", {5}, {"full"}},
        {"white list", {6}, {"full"}},
        {"custom Wiegand", {9}, {"full"}},
        {"cross-device host", {10}, {"full", "host"}},
        {"cross-device server", {11}, {"full"}},
        {"blacklist upload", {14}, {"full"}},
        {"the last flag", {16}, {"full"}},
        {"host and first card", {3, 10}, {"full"}},
    };
    Site::SiteLayout spec;
    // Guid and name are the same text for each device, so one list serves for both the row data
    // and the lookups by guid.
    Site::DeviceLayout full = Site::MakeDevice("full", "full", "AccessController");
    Site::DeviceLayout first = Site::MakeDevice("first", "first", "AccessController");
    first.caps.abilityFlags = {3};
    Site::DeviceLayout host = Site::MakeDevice("host", "host", "AccessController");
    host.caps.abilityFlags = {10};
    spec.devices = {full, first, host, Site::MakeDevice("lift", "lift", "ElevatorController")};
    Site::CSite::Instance().Load(spec);
    Viewhub::CSiteDeviceManager manager;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Viewhub::ControllerDeviceAbilityParam ability;
        for (int flag : row.asked)
            ability.abyAbility[flag] = 1;
        CIACSDeviceManagerModel model(Nodes(false, false), &manager, ability);
        QStringList listed;
        for (int r = 0; r < model.rowCount(); ++r)
            listed << model.index(r, 0).data(715).toString();
        // The lists are compared in order, so the rows must also keep the order in which the site
        // names its devices.
        EXPECT_EQ(row.listed, listed);
        // A controller that the flags filter out must be unknown to the lookup too, not merely
        // missing from the rows.
        for (const QString& guid : {"full", "first", "host", "lift"})
            EXPECT_EQ(listed.contains(guid), model.FindDeviceByDeviceGUID(guid.toStdString()) != nullptr)
                << guid.toStdString();
    }
    // This case does not use the fixture, so it has to empty the shared site itself.
    Site::CSite::Instance().Reset();
}

} // namespace
