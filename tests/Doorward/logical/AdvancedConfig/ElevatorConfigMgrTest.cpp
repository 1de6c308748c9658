#include "AccessDBTestSupport.h"
#include "GoldenDocument.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Testing.h"
#include "Rowvault/Testing.h"
#include "Site/Site.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/AdvancedConfig/Elevator/ElevatorFloor.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace {

using namespace Doorward;

// Elevator controllers "lift" (3 floors) and "tower" (17 floors), and an access controller.
class CElevatorTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Site::SiteLayout spec;
        Site::DeviceLayout lift = Site::MakeDevice("lift", "Lift", "ElevatorController");
        lift.floors = 3;
        Site::DeviceLayout tower = Site::MakeDevice("tower", "Tower", "ElevatorController");
        tower.floors = 17;
        Site::DeviceLayout door = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(door, 1);
        spec.devices = {lift, tower, door};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Mgr()->Init();
        ASSERT_TRUE(Mgr()->IsInit());
    }
    void TearDown() override
    {
        Mgr()->UnInit();
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetLiveFloorRelayCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static CElevatorConfigMgr* Mgr() { return Keel::CSingleton<CElevatorConfigMgr>::Instance(); }
    static std::vector<int> Numbers(const std::vector<CElevatorRelay*>& relays)
    {
        std::vector<int> out;
        for (const CElevatorRelay* r : relays)
            out.push_back(r->GetRelayNo());
        return out;
    }
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

TEST_F(CElevatorTest, FirstLoadStoresEveryRelayUnboundUnderItsDefaultClass)
{
    EXPECT_EQ(9, CountRows("FloorRelay", "DeviceGUID = 'lift' AND FloorGUID = ''"));
    EXPECT_EQ(3, CountRows("FloorRelay", "DeviceGUID = 'lift' AND RelayType = 2"));
    EXPECT_EQ(0, CountRows("FloorRelay", "DeviceGUID = 'dev-A'"));
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_NE(nullptr, lift);
    EXPECT_EQ(3, lift->GetFloorCount());
    EXPECT_EQ(2, lift->GetFloorNoByGUID("lift:floor:2"));
    EXPECT_EQ(-1, lift->GetFloorNoByGUID(""));
    EXPECT_EQ(nullptr, lift->GetHostFloorByNo(0));
    std::vector<CElevatorRelay*> keys, calls, autoKeys;
    lift->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers(keys));
    EXPECT_EQ((std::vector<int>{129, 130, 131}), Numbers(calls));
    EXPECT_EQ((std::vector<int>{257, 258, 259}), Numbers(autoKeys));
    // The rows just stored are what the relays hold: nothing is left to send or store.
    EXPECT_FALSE(lift->HasModifiedRelay());

    // 17 floors use two groups of 16 in each block.
    CElevatorDeviceConfig* tower = Mgr()->GetDeviceConfig("tower");
    tower->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_EQ(17u, keys.size());
    EXPECT_EQ(145, calls.back()->GetRelayNo());
    EXPECT_EQ(10, calls.back()->GetBoardNo());
    EXPECT_EQ(1, calls.back()->GetIndexInBoard());

    // Sent as loaded, the floors make the same document; storing finds nothing to write.
    ASSERT_EQ(0, lift->SendFloorConfig());
    DoorwardTest::ExpectGoldenDocument(Site().LastDocumentText("lift", 4221), "elevator-floors-4221.xml");
    ASSERT_TRUE(lift->SaveModifiedRelays());
    EXPECT_FALSE(lift->HasModifiedRelay());
}

TEST_F(CElevatorTest, DefaultBindingsReachTheControllerAndSurviveAReload)
{
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_TRUE(Mgr()->RestoreDefault("lift"));
    CElevatorFloor* second = lift->GetFloorByNo(2);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->GetRelayByType(1)->GetRelayNo());
    EXPECT_EQ(130, second->GetRelayByType(2)->GetRelayNo());
    EXPECT_EQ(258, second->GetRelayByType(3)->GetRelayNo());
    EXPECT_EQ("1,2,9,2,17,2,", second->BuildCfgValue());
    std::vector<CElevatorRelay*> keys, calls, autoKeys;
    lift->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_TRUE(keys.empty() && calls.empty() && autoKeys.empty());

    // The page moves the key relay of floor 2 back to the pool as a call relay.
    CElevatorRelay* moved = second->GetRelayByType(1);
    second->RemoveRelay(moved->GetRelayGUID());
    moved->SetFloorGUID("");
    moved->SetRelayType(2);
    moved->SetRelayType(4);
    EXPECT_EQ(2, moved->GetRelayType()) << "a class outside 0-3 changes nothing";
    EXPECT_EQ("0,0,9,2,17,2,", second->BuildCfgValue());
    ASSERT_EQ(0, lift->SendFloorConfig());
    ASSERT_TRUE(lift->SaveModifiedRelays());
    const auto floors = Site().ReadAccess("lift").advanced.floorRelays;
    ASSERT_EQ(3u, floors.size());
    EXPECT_EQ(std::make_pair(2, std::string("0,0,9,2,17,2,")), floors[1]);
    EXPECT_EQ(std::make_pair(3, std::string("1,3,9,3,17,3,")), floors[2]);

    // A new start reads the same bindings back from the rows.
    Mgr()->UnInit();
    Mgr()->Init();
    lift = Mgr()->GetDeviceConfig("lift");
    EXPECT_EQ(nullptr, lift->GetFloorByNo(2)->GetRelayByType(1));
    EXPECT_EQ(130, lift->GetFloorByNo(2)->GetRelayByType(2)->GetRelayNo());
    lift->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_EQ((std::vector<int>{2}), Numbers(calls));

    lift->ClearAllBindings();
    EXPECT_EQ("0,0,0,0,0,0,", lift->GetFloorByNo(1)->BuildCfgValue());
    lift->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_EQ(2u, keys.size()) << "every relay back in the pool, classes kept";
    EXPECT_EQ(4u, calls.size());
    EXPECT_EQ(3u, autoKeys.size());
}

TEST_F(CElevatorTest, RowsThatCannotBeWrittenAreNotLost)
{
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_TRUE(lift->SaveModifiedRelays());
    // A fourth floor brings relays that have no rows yet.
    Site::DeviceLayout grown;
    ASSERT_TRUE(Site().FindDevice("lift", grown));
    grown.floors = 4;
    Site().PutDevice(grown);
    ASSERT_TRUE(Mgr()->AddDevice("lift"));
    EXPECT_EQ(4, lift->GetFloorCount());
    CElevatorRelay* fresh = lift->GetRelayByNo(4);
    ASSERT_NE(nullptr, fresh);
    lift->AddFloorsByGUID({"lift:floor:4"});

    // A refused update keeps the relay marked, and the next save writes it.
    CElevatorRelay* first = lift->GetRelayByNo(1);
    first->SetFloorGUID("lift:floor:1");
    RefuseRowsWhere("FloorRelay", "UPDATE", "OLD.RelayGUID = 'lift:relay:1'");
    EXPECT_FALSE(lift->SaveModifiedRelays());
    EXPECT_TRUE(first->IsModified());
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:1' AND FloorGUID = ''"));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_FloorRelay"));
    ASSERT_TRUE(lift->SaveModifiedRelays());
    EXPECT_FALSE(first->IsModified());
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:1' AND FloorGUID = 'lift:floor:1'"));
    EXPECT_EQ(1, CountRows("FloorRelay", "RelayGUID = 'lift:relay:4' AND RelayType = 1"))
        << "the relay without a row got one";
    EXPECT_EQ(12, CountRows("FloorRelay", "DeviceGUID = 'lift'"));
    EXPECT_FALSE(lift->HasModifiedRelay());
    EXPECT_TRUE(lift->SaveModifiedRelays()) << "nothing changed: nothing written, success";
}

TEST_F(CElevatorTest, AFirstLoadWhoseRowsAreNotStoredStoresThemAtTheFirstSave)
{
    Mgr()->UnInit();
    ASSERT_TRUE(Raw().Execute("DELETE FROM FloorRelay"));
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 1);
    Mgr()->Init();
    Rowvault::Testing::ClearFailures();
    EXPECT_EQ(0, CountRows("FloorRelay", "DeviceGUID = 'lift'")) << "the failed commit kept nothing";
    CElevatorDeviceConfig* lift = Mgr()->GetDeviceConfig("lift");
    ASSERT_NE(nullptr, lift);
    EXPECT_EQ(3, lift->GetFloorCount());
    ASSERT_TRUE(Mgr()->RestoreDefault("lift"));
    ASSERT_EQ(0, lift->SendFloorConfig());
    ASSERT_TRUE(lift->SaveModifiedRelays());
    EXPECT_EQ(9, CountRows("FloorRelay", "DeviceGUID = 'lift' AND FloorGUID <> ''"));
    Mgr()->UnInit();
    Mgr()->Init();
    EXPECT_EQ(258, Mgr()->GetDeviceConfig("lift")->GetFloorByNo(2)->GetRelayByType(3)->GetRelayNo());
    EXPECT_EQ(9, CountRows("FloorRelay", "DeviceGUID = 'lift'"));
}

TEST_F(CElevatorTest, DevicesComeAndGo)
{
    struct Row {
        const char* name;
        std::string device;
        bool added;
        bool inMap;
    };
    // Init takes every listed device; AddDevice only elevator controllers.
    Mgr()->UnInit();
    Mgr()->Init();
    // A controller without floors or relays: nothing unbound, an empty document, and a save
    // that reports failure.
    CElevatorDeviceConfig* bare = Mgr()->GetDeviceConfig("dev-A");
    ASSERT_NE(nullptr, bare);
    std::vector<CElevatorRelay*> keys, calls, autoKeys;
    bare->GetUnboundRelaysByType(keys, calls, autoKeys);
    EXPECT_TRUE(keys.empty() && calls.empty() && autoKeys.empty());
    ASSERT_EQ(0, bare->SendFloorConfig());
    EXPECT_NE(std::string::npos, Site().LastDocumentText("dev-A", 4221).find("<data></data>"));
    EXPECT_FALSE(bare->SaveModifiedRelays());
    ASSERT_TRUE(Mgr()->RemoveDevice("dev-A"));
    for (const Row& row : std::vector<Row>{{"an access controller is passed over", "dev-A", true, false},
                                           {"an unknown device", "nowhere", false, false},
                                           {"a known controller is loaded again", "lift", true, true}}) {
        EXPECT_EQ(row.added, Mgr()->AddDevice(row.device)) << row.name;
        EXPECT_EQ(row.inMap, Mgr()->GetDeviceConfig(row.device) != nullptr) << row.name;
    }
    EXPECT_EQ(9, CountRows("FloorRelay", "DeviceGUID = 'lift'")) << "a reload adds no rows";
    EXPECT_TRUE(Mgr()->RemoveDevice("lift"));
    EXPECT_EQ(nullptr, Mgr()->GetDeviceConfig("lift"));
    EXPECT_EQ(0, CountRows("FloorRelay", "DeviceGUID = 'lift'"));
    EXPECT_FALSE(Mgr()->RemoveDevice("lift"));
    EXPECT_FALSE(Mgr()->RestoreDefault("lift"));
    Site().SetOnline("tower", false);
    EXPECT_NE(0, Mgr()->GetDeviceConfig("tower")->SendFloorConfig()) << "an offline controller refuses";
}

TEST_F(CElevatorTest, ADeviceNoticeWaitsForARunningJob)
{
    std::unique_lock<std::recursive_mutex> job = Mgr()->Lock();
    std::future<bool> notice = std::async(std::launch::async, [] { return Mgr()->RestoreDefault("lift"); });
    EXPECT_EQ(std::future_status::timeout, notice.wait_for(std::chrono::milliseconds(100)));
    EXPECT_EQ(nullptr, Mgr()->GetDeviceConfig("lift")->GetFloorByNo(1)->GetRelayByType(1)) << "not yet applied";
    job.unlock();
    ASSERT_EQ(std::future_status::ready, notice.wait_for(std::chrono::seconds(30))) << "watchdog";
    EXPECT_TRUE(notice.get());
    EXPECT_NE(nullptr, Mgr()->GetDeviceConfig("lift")->GetFloorByNo(1)->GetRelayByType(1));
}

} // namespace
