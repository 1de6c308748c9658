/*
 * Checks the page that binds elevator relays to floors by dragging tiles between three pools and
 * the floor widgets. A move changes the relay objects held by the elevator manager at once, while
 * the controller and the database follow only at Save, the controller first. The tests therefore
 * compare three places: the tiles on the page, the floor strings kept by the simulated controller,
 * and the FloorRelay rows. Host notices arrive from another thread and take effect only after
 * Deliver. A restart is played by destroying the page, stopping the manager and starting it again,
 * and pointers taken before that must not be used afterwards.
 */
#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "PythonReader.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/AdvancedConfig/Elevator/ElevatorFloor.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"
#include "ui/AdvancedConfig/RelayClassConfig.h"
#include "ui/AdvancedConfig/RelayConfigWidget.h"
#include "ui/AdvancedConfig/RelayWidgets.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

// Elevator controllers "lift" (3 floors) and "tower" (2 floors), and an access controller
// without the relay function.
class RelayConfigWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout lift = Site::MakeDevice("lift", "Lift", "ElevatorController");
        lift.floors = 3;
        Site::DeviceLayout tower = Site::MakeDevice("tower", "Tower", "ElevatorController");
        tower.floors = 2;
        Site::DeviceLayout door = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(door, 1);
        spec.devices = {lift, tower, door};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        // The manager takes up the devices it can see when it starts, so the site must be loaded
        // and the device manager set before this.
        Mgr()->Init();
        // The switch is static and shared by all tiles, and a page without the right turns it off.
        // Setting it here keeps one test from deciding whether the next can drag.
        CRelayWidget::SetDragEnabled(true);
    }
    void TearDown() override
    {
        // The page is also a child inside the host and would be deleted twice if the host went
        // first. It must go before the manager stops, too, since its tiles and floors show objects
        // the manager holds.
        m_page.reset();
        m_host.reset();
        Mgr()->UnInit();
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        // Counted after page and manager are gone but while the device manager still exists: by
        // now each device taken must have been given back, and none wrongly.
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        m_devices.reset();
        Site().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static CElevatorConfigMgr* Mgr() { return Keel::CSingleton<CElevatorConfigMgr>::Instance(); }
    // Before a second call m_page must be reset: the new host replaces the old one, which deletes
    // its children, and m_page would be left pointing at a deleted page.
    CRelayConfigWidget& MakePage(bool right = true)
    {
        m_host = std::make_unique<QWidget>();
        auto* tab = new QWidget(m_host.get());
        m_page.reset(new CRelayConfigWidget(tab));
        m_host->resize(1100, 700);
        m_page->resize(1100, 700);
        m_host->show();
        m_page->SetConfigRight(right);
        return *m_page;
    }
    // Looks the device up by its GUID role, so the result does not depend on the names that rename
    // notices change. An unlisted device gives an invalid index.
    QModelIndex Row(const std::string& guid) const
    {
        auto* model = m_page->DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data(CRelayConfigWidget::kDeviceGuidRole).toString().toStdString() == guid)
                return model->index(r, 0);
        return QModelIndex();
    }
    void Choose(const std::string& guid) { m_page->Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(Row(guid)); }
    static std::vector<int> Numbers(const CRealys* pool)
    {
        std::vector<int> out;
        for (const CRelayWidget* t : pool->ShownTiles())
            out.push_back(t->GetRelayNo());
        return out;
    }
    // Ask again after anything that rebuilds the floors, as the widgets may have been replaced.
    // Null means the floor is not on screen.
    CFloor* FloorWidget(int n) const
    {
        auto floors = m_page->Floors()->ShownFloors();
        for (CFloor* f : floors)
            if (f->GetHostIndex() == n)
                return f;
        return nullptr;
    }
    // What a finished drag does: the target takes the drop, the source lets the relay go.
    static bool Drag(CAcceptDropsWidget* from, CAcceptDropsWidget* to, CElevatorRelay* relay)
    {
        // The payload carries the relay's GUID, and both sides find the relay by it.
        std::unique_ptr<QMimeData> data(MakeRelayPayload(relay->GetRelayGUID()));
        if (!to->CanEnter(data.get(), from) || !to->Drop(data.get(), from))
            return false;
        // Runs only after the target took the drop. Done earlier, a refused drop would leave the
        // relay in neither place.
        from->RemoveRelayByGUID(relay->GetRelayGUID());
        return true;
    }
    QString LastNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    // Waits for the host thread to hand over its notices, up to the given limit, and then lets the
    // GUI thread work on them. The second pass gives work queued during the first a chance to run.
    void Deliver()
    {
        ASSERT_TRUE(Viewhub::test::FlushNotifications(5000));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CRelayConfigWidget> m_page;
};

TEST_F(RelayConfigWidgetTest, ListsRelayControllersAndShowsTheirFloorsAndPools)
{
    CRelayConfigWidget& page = MakePage();
    ASSERT_EQ(2, page.DeviceModel()->rowCount()) << "the access controller is observed but not listed";
    EXPECT_EQ(3, page.ObservedDeviceCount());
    EXPECT_FALSE(page.Form().m_RelayTypeBtn->isEnabled());
    Choose("lift");
    EXPECT_EQ("lift", page.CurrentDeviceGUID());
    ASSERT_EQ(3u, page.Floors()->ShownFloors().size());
    // Each pool holds the relays of one type, and each type has its own range of numbers: keys
    // from 1, calls from 129 and the third type from 257, with one relay per floor in each.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers(page.Pool(1)));
    EXPECT_EQ((std::vector<int>{129, 130, 131}), Numbers(page.Pool(2)));
    EXPECT_EQ((std::vector<int>{257, 258, 259}), Numbers(page.Pool(3)));
    EXPECT_EQ(QStringLiteral("9-1"), page.Pool(2)->ShownTiles().front()->GetText());
    CFloor* first = FloorWidget(1);
    ASSERT_NE(nullptr, first);
    // The Not Use tile counts as a shown tile even when it is hidden, so an empty floor has one
    // tile and a full one has four.
    EXPECT_EQ(1u, first->ShownTiles().size());
    EXPECT_FALSE(first->NotUseTile()->isHidden()) << "an empty floor shows its Not Use tile";
    EXPECT_TRUE(page.Form().m_RelayTypeBtn->isEnabled());
    EXPECT_TRUE(page.Form().m_pToolWidget->IsSaveBtnEnabled());
}

TEST_F(RelayConfigWidgetTest, MovesReachTheControllerAndTheStoreAtSave)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    CFloor* first = FloorWidget(1);
    CFloor* second = FloorWidget(2);
    ASSERT_TRUE(first && second);
    // Call relay first, key relay second: the floor still shows key before call.
    ASSERT_TRUE(Drag(page.Pool(2), first, lift->GetRelayByNo(130)));
    ASSERT_TRUE(Drag(page.Pool(1), first, lift->GetRelayByNo(1)));
    std::vector<int> shown;
    for (CRelayWidget* t : first->ShownTiles())
        if (t != first->NotUseTile())
            shown.push_back(t->GetRelayNo());
    EXPECT_EQ((std::vector<int>{1, 130}), shown);
    EXPECT_TRUE(first->NotUseTile()->isHidden());
    EXPECT_EQ((std::vector<int>{2, 3}), Numbers(page.Pool(1)));
    EXPECT_EQ((std::vector<int>{129, 131}), Numbers(page.Pool(2)));

    // A key relay from floor 2 onto floor 1 swaps the two key relays.
    ASSERT_TRUE(Drag(page.Pool(1), second, lift->GetRelayByNo(2)));
    // The drop puts relay 2 on floor 1 and sends relay 1 back to floor 2. Drag then removes relay
    // 2 from floor 2 by GUID, so the relay that has just arrived there must stay.
    ASSERT_TRUE(Drag(second, first, lift->GetRelayByNo(2)));
    EXPECT_EQ(2, lift->GetFloorByNo(1)->GetRelayByType(1)->GetRelayNo());
    ASSERT_NE(nullptr, lift->GetFloorByNo(2)->GetRelayByType(1));
    EXPECT_EQ(1, lift->GetFloorByNo(2)->GetRelayByType(1)->GetRelayNo());

    // Refused: back onto the floor it came from; a key relay over the call pool turns that tab.
    std::unique_ptr<QMimeData> key(MakeRelayPayload(lift->GetRelayByNo(2)->GetRelayGUID()));
    EXPECT_FALSE(first->CanEnter(key.get(), first));
    // The call tab is brought forward first, because CanEnter does more than refuse: it turns the
    // tabs to the pool that fits the relay, here the key pool at index 0.
    page.Form().m_NotUserdRelayTab->setCurrentIndex(1);
    EXPECT_FALSE(page.Pool(2)->CanEnter(key.get(), first));
    EXPECT_EQ(0, page.Form().m_NotUserdRelayTab->currentIndex());
    // A payload may name a relay the device does not have, and the drop must then be refused
    // without changing the floor.
    std::unique_ptr<QMimeData> unknown(MakeRelayPayload("no-such-relay"));
    EXPECT_FALSE(first->Drop(unknown.get(), page.Pool(1)));

    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    const auto floors = Site().ReadAccess("lift").advanced.floorRelays;
    // All floors are sent, floor 3 included, although nothing was dropped on it.
    ASSERT_EQ(3u, floors.size());
    // The string holds one pair for each relay type, in the order key, call, third type, with 0,0
    // for none. Floor 1 has key relay 2, written 1,2, and call relay 130, written 9,2, the same
    // numbering that labels tile 129 as 9-1.
    EXPECT_EQ(std::make_pair(1, std::string("1,2,9,2,0,0,")), floors[0]);
    EXPECT_EQ(std::make_pair(2, std::string("1,1,0,0,0,0,")), floors[1]);
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:130' AND FloorGUID = 'lift:floor:1'"));

    // A new start reads the same layout back.
    m_page.reset();
    Mgr()->UnInit();
    Mgr()->Init();
    MakePage();
    Choose("lift");
    EXPECT_EQ((std::vector<int>{3}), Numbers(m_page->Pool(1)));
    // One is taken off for the Not Use tile, which stays in the list while hidden: 3 - 1 = 2.
    EXPECT_EQ(2u, FloorWidget(1)->ShownTiles().size() - 1) << "key and call relay, Not Use tile hidden";
}

TEST_F(RelayConfigWidgetTest, ARefusedDocumentOrRowStoresNothingAndKeepsTheMoves)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_TRUE(Drag(page.Pool(1), FloorWidget(3), lift->GetRelayByNo(3)));
    // The controller refuses the document, so the save must stop before the store: no row may bind
    // a floor the controller does not know of.
    Site().EditScript("lift", [](Site::DeviceScript& s) { s.refuseCode = 4001; });
    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    EXPECT_EQ(0, CountRows("FloorRelay", "FloorGUID <> ''"));
    EXPECT_TRUE(lift->GetRelayByNo(3)->IsModified());

    Site().EditScript("lift", [](Site::DeviceScript& s) { s.refuseCode = 0; });
    // Now the controller accepts and the database refuses the row instead. The relay must still
    // count as modified, or the next save would have nothing to store.
    RefuseRowsWhere("FloorRelay", "UPDATE", "OLD.RelayGUID = 'lift:relay:3'");
    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    EXPECT_TRUE(lift->GetRelayByNo(3)->IsModified());
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_FloorRelay"));
    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:3' AND FloorGUID = 'lift:floor:3'"));
}

TEST_F(RelayConfigWidgetTest, DefaultAndClearChangeTheSettingsOnlyWhenConfirmed)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    // Answers are queued before the click because the question is asked inside it; 0 declines and
    // 1 confirms.
    T::ScriptAnswers({0});
    page.Form().m_DefaultSettingBtn->click();
    EXPECT_EQ(nullptr, lift->GetFloorByNo(1)->GetRelayByType(1)) << "answered no: nothing changes";
    T::ScriptAnswers({1});
    page.Form().m_DefaultSettingBtn->click();
    // The views are brought up to date through the event loop, so the tiles are read only after it
    // has run.
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Default Setting is succeeded"), LastNotice());
    // The default layout gives floor n the nth relay of each type. With three floors and three
    // relays per type the pools end up empty, and each floor shows its Not Use tile plus three
    // relays.
    EXPECT_EQ(2, lift->GetFloorByNo(2)->GetRelayByType(1)->GetRelayNo());
    EXPECT_TRUE(Numbers(page.Pool(1)).empty());
    EXPECT_EQ(4u, FloorWidget(2)->ShownTiles().size());

    T::ScriptAnswers({1});
    page.Form().m_ClearAllSetting->click();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Clear All Setting is succeeded"), LastNotice());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers(page.Pool(1)));
    EXPECT_EQ(0, CountRows("FloorRelay", "FloorGUID <> ''")) << "nothing stored before Save";
}

TEST_F(RelayConfigWidgetTest, DefaultAndClearOnADeviceWithoutSettingsReportFailure)
{
    // The manager keeps settings of the devices it knew when it started; a listed device it
    // holds none for (here: it is stopped) has nothing to restore or clear.
    const int storedRows = CountRows("FloorRelay");
    Mgr()->UnInit();
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    ASSERT_EQ(nullptr, Mgr()->GetDeviceConfig("lift"));
    struct Row {
        const char* name;
        TesselGUIToolkit::CToolPushButton* button;
        QString failure;
    };
    const std::vector<Row> rows = {
        {"Default Setting", page.Form().m_DefaultSettingBtn, QStringLiteral("Default Setting failed!")},
        {"Clear All Setting", page.Form().m_ClearAllSetting, QStringLiteral("Clear All Setting failed!")},
    };
    for (const Row& row : rows) {
        T::ScriptAnswers({1});
        // Counting the notices as well as reading the last one catches a success message posted
        // before the failure.
        const size_t before = T::Notices().size();
        row.button->click();
        QApplication::processEvents();
        EXPECT_EQ(row.failure, LastNotice()) << row.name;
        EXPECT_EQ(before + 1, T::Notices().size()) << row.name << ": one notice, no success";
        EXPECT_TRUE(page.Floors()->ShownFloors().empty()) << row.name;
        EXPECT_EQ(storedRows, CountRows("FloorRelay")) << row.name;
    }
    // Started again, the manager still holds the device's settings as stored.
    Mgr()->Init();
    ASSERT_NE(nullptr, Mgr()->GetDeviceConfig("lift"));
    EXPECT_EQ(3, Mgr()->GetDeviceConfig("lift")->GetFloorCount());
}

TEST_F(RelayConfigWidgetTest, WithoutTheRightNothingMoves)
{
    CRelayConfigWidget& page = MakePage(false);
    Choose("lift");
    EXPECT_FALSE(page.Form().m_RelayTypeBtn->isEnabled());
    EXPECT_FALSE(page.Form().m_DefaultSettingBtn->isEnabled());
    EXPECT_FALSE(page.Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(page.Form().m_NotUserdRelayTab->isEnabled());
    EXPECT_FALSE(page.Pool(1)->ShownTiles().front()->CanStartDrag());
    const size_t notices = T::Notices().size();
    // The signal is emitted past the disabled button, so the page itself has to check the right,
    // and it must do so without posting a notice.
    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(notices, T::Notices().size()) << "a save road without the right does nothing";
    // The right can change while the page is open; tiles already on screen must follow both ways
    // without being built again.
    page.SetConfigRight(true);
    EXPECT_TRUE(page.Form().m_RelayTypeBtn->isEnabled());
    EXPECT_TRUE(page.Pool(1)->ShownTiles().front()->CanStartDrag());
    page.SetConfigRight(false);
    EXPECT_FALSE(page.Pool(1)->ShownTiles().front()->CanStartDrag());
}

TEST_F(RelayConfigWidgetTest, TheClassDialogChangesClassesAtOnce)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    // Runs while the dialog is open. The three columns stand for the relay types in the order of
    // the pools, so the first two are keys and calls.
    T::SetExecHandler([&](QDialog* dialog) {
        auto* config = qobject_cast<CRelayClassConfig*>(dialog);
        ASSERT_NE(nullptr, config);
        ASSERT_EQ(3u, config->Columns().size());
        auto it = config->Columns().begin();
        CRelayClassWidget* keys = *it++;
        CRelayClassWidget* calls = *it;
        EXPECT_EQ(QStringLiteral("Key Ladder Relays"), keys->GetTitle());
        EXPECT_EQ(QStringLiteral("Call Ladder Relays"), calls->GetTitle());
        // Dropping a relay on the pool it came from is refused. Were it accepted, the removal at
        // the end of Drag would take the relay out of the pool.
        EXPECT_FALSE(Drag(calls->GetPool(), calls->GetPool(), lift->GetRelayByNo(129)));
        EXPECT_TRUE(Drag(calls->GetPool(), keys->GetPool(), lift->GetRelayByNo(129)));
        T::ClickConfirm(dialog);
    });
    page.Form().m_RelayTypeBtn->click();
    // The type has changed as soon as the dialog closes, and relay 129 sits behind 1, 2, 3 in the
    // key pool although its number belongs to the call range. The row with the new type is looked
    // for only after Save.
    EXPECT_EQ(1, lift->GetRelayByNo(129)->GetRelayType());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 129}), Numbers(page.Pool(1)));
    EXPECT_EQ((std::vector<int>{130, 131}), Numbers(page.Pool(2)));
    emit page.Form().m_pToolWidget->SignalSaveBtnClicked();
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:129' AND RelayType = 1"));
}

TEST_F(RelayConfigWidgetTest, HostNoticesRenameRebuildAndRemoveControllers)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    m_devices->PostDeviceNotice("tower", 7, "North Tower");
    // This controller is observed but not listed, so its rename has to pass without a trace.
    m_devices->PostDeviceNotice("dev-A", 7, "Door A");
    Deliver();
    EXPECT_EQ(QStringLiteral("North Tower"), Row("tower").data().toString());
    EXPECT_EQ(2, page.DeviceModel()->rowCount()) << "a rename of an unlisted device adds no row";

    // A rebuild of the shown device puts the default layout on screen, not stale relays.
    m_devices->PostDeviceNotice("lift", 35);
    Deliver();
    ASSERT_NE(nullptr, FloorWidget(1));
    // Four tiles are the Not Use tile and one relay of each type, which is the default layout and
    // not the empty floor shown before.
    EXPECT_EQ(4u, FloorWidget(1)->ShownTiles().size());
    EXPECT_TRUE(Numbers(page.Pool(1)).empty());
    // A known device's information notice reads its relays again; the views follow.
    m_devices->PostDeviceNotice("lift", 0);
    Deliver();
    EXPECT_EQ(2, page.DeviceModel()->rowCount()) << "a listed device gets no second row";
    ASSERT_NE(nullptr, FloorWidget(2));
    // Compares addresses: after the relays are read again the widget must show the floor object
    // the manager holds now, not the one it was built with.
    EXPECT_EQ(Mgr()->GetDeviceConfig("lift")->GetFloorByNo(2), FloorWidget(2)->GetFloor());

    Site().RemoveDevice("lift");
    Deliver();
    EXPECT_FALSE(Row("lift").isValid());
    EXPECT_EQ(nullptr, Mgr()->GetDeviceConfig("lift"));
    EXPECT_TRUE(page.Floors()->ShownFloors().empty());
    // With the last listed controller gone nothing is selected any more, and the buttons that need
    // a device must be off.
    Site().RemoveDevice("tower");
    Deliver();
    EXPECT_EQ(0, page.DeviceModel()->rowCount());
    EXPECT_FALSE(page.Form().m_pToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(page.Form().m_RelayTypeBtn->isEnabled());
}

TEST_F(RelayConfigWidgetTest, NoticesWaitWhileTheClassDialogRuns)
{
    CRelayConfigWidget& page = MakePage();
    Choose("lift");
    // Removes the device from inside the dialog and pumps the notices through. The page has to
    // hold them back, since the dialog still shows relays of that device.
    T::SetExecHandler([&](QDialog* dialog) {
        Site().RemoveDevice("lift");
        Deliver();
        EXPECT_NE(nullptr, Mgr()->GetDeviceConfig("lift")) << "the dialog's relays stay alive while it runs";
        EXPECT_TRUE(Row("lift").isValid());
        T::ClickClose(dialog);
    });
    page.Form().m_RelayTypeBtn->click();
    // There is no Deliver between the click and these checks: the notices held back are worked off
    // once the dialog has closed and before the click returns.
    EXPECT_EQ(nullptr, Mgr()->GetDeviceConfig("lift"));
    EXPECT_FALSE(Row("lift").isValid());
    EXPECT_TRUE(page.CurrentDeviceGUID().empty());
    EXPECT_TRUE(page.Floors()->ShownFloors().empty());
}

TEST_F(RelayConfigWidgetTest, FloorGridFollowsTheWidth)
{
    CFloors floors(nullptr);
    floors.resize(112, 300);
    // Called by hand because the widget is not shown, and Qt delivers the resize event of a hidden
    // widget only when it appears.
    floors.Relayout();
    EXPECT_EQ(1, floors.Columns());
    EXPECT_EQ(100, floors.CellWidth());
    floors.resize(1000, 300);
    floors.Relayout();
    // Nine cells of 100 fill 900 of the 1000; the rest does not make a tenth column, and the cells
    // are not widened to use it up.
    EXPECT_EQ(9, floors.Columns());
    EXPECT_EQ(100, floors.CellWidth());
}

// What a start reads from the store is no change: a Save with nothing moved sends no floor
// document, on the first start (the rows just made) and after a restart.
TEST_F(RelayConfigWidgetTest, AnUnchangedSaveAfterAStartSendsNoFloorDocument)
{
    // Holds the row count of the previous pass; -1 means there is none to compare with yet.
    int rows = -1;
    for (const char* start : {"first start", "restart"}) {
        SCOPED_TRACE(start);
        // On the first pass there is no page, and the start made by SetUp is the one tested. Later
        // the page must go before the manager is stopped.
        if (m_page) {
            m_page.reset();
            Mgr()->UnInit();
            Mgr()->Init();
        }
        MakePage();
        QTreeView* tree = m_page->Form().m_pDeviceTreeWidget->GetTreeView();
        // Chooses the device by a click on its row, the way an operator would, instead of setting
        // the index. The selection is checked right after, since a loop that found no row would
        // pass silently.
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            const QModelIndex index = tree->model()->index(r, 0);
            if (index.data(CRelayConfigWidget::kDeviceGuidRole).toString() == QLatin1String("lift"))
                DoorwardTest::ClickRow(tree, index);
        }
        ASSERT_EQ("lift", m_page->CurrentDeviceGUID());
        EXPECT_FALSE(Mgr()->GetDeviceConfig("lift")->HasModifiedRelay());
        // Cleared just before the save, so that calls made while loading the page are not counted.
        Site().ClearCallLog();
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pToolWidget, "m_pSaveBtn"));
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        // 4221 is the command that carries the floor document. Save may make other calls and still
        // reports success, but not this one.
        for (const Site::CallEntry& call : Site().CallLog())
            EXPECT_NE(4221, call.command) << call.function;
        EXPECT_TRUE(Site().ReadAccess("lift").advanced.floorRelays.empty());
        const int stored = CountRows("FloorRelay", "DeviceGUID = 'lift'");
        EXPECT_GT(stored, 0);
        if (rows >= 0) {
            EXPECT_EQ(rows, stored) << "a restart binds the rows it finds and adds none";
        }
        rows = stored;
    }
}

// The floor document reached the controller but the store refused the bindings: the controller
// is marked as differing in the pending file, so after a restart, when the page shows the stored
// layout, Save sends that layout although nothing changed; the mark goes once both stand.
TEST_F(RelayConfigWidgetTest, AFailedStoreAfterTheDocumentIsHealedByTheNextSaveAfterARestart)
{
    // Reads the pending file from disk with a separate JSON reader, so the check does not rest on
    // the code that wrote it. A file without the list counts as not marked.
    const auto marked = [] {
        const QJsonDocument doc =
            DoorwardTest::ReadJsonWithPython(QString::fromStdString(CPendingDeviceWork::FilePath()));
        return doc.object().value(QStringLiteral("floorDiffering")).toArray().contains(QStringLiteral("lift"));
    };
    const auto floor3 = [] {
        for (const auto& floor : Site().ReadAccess("lift").advanced.floorRelays)
            if (floor.first == 3)
                return floor.second;
        return std::string("<none>");
    };
    // Counts the floor documents sent to this device since the call log was last cleared, so each
    // save below is measured on its own.
    const auto sent = [] {
        int n = 0;
        for (const Site::CallEntry& call : Site().CallLog())
            n += call.device == "lift" && call.command == 4221;
        return n;
    };
    // Captures this and reads m_page at each call, because the page is replaced halfway through
    // the test.
    const auto clickLift = [this] {
        QTreeView* tree = m_page->Form().m_pDeviceTreeWidget->GetTreeView();
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            const QModelIndex index = tree->model()->index(r, 0);
            if (index.data(CRelayConfigWidget::kDeviceGuidRole).toString() == QLatin1String("lift"))
                DoorwardTest::ClickRow(tree, index);
        }
        return m_page->CurrentDeviceGUID() == "lift";
    };
    CRelayConfigWidget& page = MakePage();
    ASSERT_TRUE(clickLift());
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_TRUE(Drag(page.Pool(1), FloorWidget(3), lift->GetRelayByNo(3)));
    // Only the row of relay 3 is refused, and only in the database, so the controller takes the
    // document before the save fails.
    RefuseRowsWhere("FloorRelay", "UPDATE", "OLD.RelayGUID = 'lift:relay:3'");
    Site().ClearCallLog();
    ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pToolWidget, "m_pSaveBtn"));
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    EXPECT_EQ(1, sent());
    const std::string bound = floor3();
    EXPECT_EQ("1,3,0,0,0,0,", bound) << "the controller took relay 3 for floor 3";
    EXPECT_EQ(0, CountRows("FloorRelay", "RelayGUID = 'lift:relay:3' AND FloorGUID = 'lift:floor:3'"));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_FloorRelay"));

    // From here on page and lift refer to destroyed objects; the code below goes through m_page
    // and asks the manager again.
    m_page.reset();
    Mgr()->UnInit();
    Mgr()->Init();
    MakePage();
    ASSERT_TRUE(clickLift());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers(m_page->Pool(1))) << "the page shows relay 3 unused";
    // No relay counts as modified after the restart, so the mark in the file is the only thing
    // left that can make Save send the document.
    EXPECT_FALSE(Mgr()->GetDeviceConfig("lift")->HasModifiedRelay());
    EXPECT_TRUE(marked());
    Site().ClearCallLog();
    ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pToolWidget, "m_pSaveBtn"));
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(1, sent()) << "the stored layout goes out without a change on the page";
    // The stored layout wins: it overwrites the controller's binding of relay 3, and the move that
    // failed is not brought back.
    EXPECT_NE(bound, floor3()) << "the controller no longer binds relay 3 to floor 3";
    EXPECT_EQ(0, CountRows("FloorRelay", "RelayGUID = 'lift:relay:3' AND FloorGUID = 'lift:floor:3'"));
    EXPECT_FALSE(marked());

    // A third save shows that the mark is really used up; if it lingered, each later save would
    // send the document again.
    Site().ClearCallLog();
    ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pToolWidget, "m_pSaveBtn"));
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(0, sent()) << "healed: nothing to send";
}

} // namespace
