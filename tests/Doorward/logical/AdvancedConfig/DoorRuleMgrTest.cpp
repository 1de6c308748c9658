/*
 * Checks the managers for first-card doors, multi-card authentication and cross-device
 * anti-passback, and the pending file that remembers devices still to be told of a change.
 * Managers write to a test database and send to a simulated site, and the tests compare the stored
 * rows, the documents sent and the state the devices end up with. Faults come from refusing
 * triggers, failed queries or commits, devices off line or refusing, and a pending file that
 * cannot be read. The anti-passback manager is a singleton, and resetting it stands for a restart
 * of the program.
 */
#include "AccessDBTestSupport.h"
#include "GoldenDocument.h"
#include "PythonReader.h"
#include "ScopedUmask.h"
#include "UnreadableFile.h"

#include "Conduit/CrossAntiBack.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Testing.h"
#include "Rowvault/Testing.h"
#include "Site/Site.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/CrossDeviceAntiBackMgr.h"
#include "logical/AdvancedConfig/FirstCardMgr.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Doorward;

// Controllers "dev-A" (doors 1-3, readers 1-6), "dev-B" (door 1, readers 1-2) and "srv".
class CDoorRuleTest : public DoorwardTest::CAccessDBTest {
protected:
    // The site is loaded before the device manager is built over it, and the holder then gets a
    // raw pointer to that manager, through which the rule managers find devices. The singleton is
    // reset last, so that its next use starts from this test's tables.
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 3);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        Site::DeviceLayout srv = Site::MakeDevice("srv", "Server", "AccessController");
        spec.devices = {a, b, srv};
        Site().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
    }
    // Failures still armed are dropped first, so that a test that ended early does not pass them
    // on to the next. The holder's pointer is cleared before the device manager is destroyed, as
    // it would otherwise dangle.
    void TearDown() override
    {
        Rowvault::Testing::ClearFailures();
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        Keel::Testing::ResetSingleton<CSchedulePublicMgr>();
        Keel::Testing::ResetSingleton<CHolidayGroupMgr>();
        Keel::Testing::ResetSingleton<CWeekPlanMgr>();
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site().Reset();
        CAccessDBTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static Site::AdvancedState State(const std::string& device) { return Site().ReadAccess(device).advanced; }
    // Returns the ID of the new row, by which a test can later tell the old row from its
    // replacement. The row is stored under dev-A whatever the door is, so a door unknown to the
    // site can be stored too.
    std::string AddDoorRow(const std::string& door, int enabled, int delay)
    {
        FirstCardDoorRelInfo row;
        row.DeviceGUID = "dev-A";
        row.DoorGUID = door;
        row.EnableFirstCard = enabled;
        row.FirstCardOpenDelay = delay;
        bool ok = false;
        const std::string id = m_firstCard.AddFirstCardDoorRel(row, ok);
        EXPECT_TRUE(ok);
        return id;
    }
    // The first-card flag is not set here, yet the stored row counts as IsFirstCard = 1: adding a
    // relation makes the card a first card.
    void AddCardRel(const std::string& card)
    {
        FirstCardCardRelInfo rel;
        rel.DeviceGUID = "dev-A";
        rel.CardGUID = card;
        bool ok = false;
        m_firstCard.AddFirstCardCardRels({rel}, ok);
        ASSERT_TRUE(ok);
    }

    // Owns the manager that the holder only points to; replace it only after the holder has been
    // pointed elsewhere.
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    // Plain members, built with the fixture and so new for each test, unlike the singletons that
    // have to be reset.
    CFirstCardMgr m_firstCard;
    CMultiAuthMgr m_multiAuth;
};

TEST_F(CDoorRuleTest, FirstCardDoorsReachTheController)
{
    AddDoorRow("dev-A:door:2", 1, 25);
    AddDoorRow("dev-A:door:3", 0, 10);
    // Stored under dev-A although the site has no such door: three rows are sent, and two doors
    // show up in the device's state.
    AddDoorRow("no-such-door", 1, 7);
    ASSERT_TRUE(m_firstCard.LGCFirstCardSet("dev-A"));
    DoorwardTest::ExpectGoldenDocument(Site().LastDocumentText("dev-A", 4007), "first-card-4007.xml");
    const auto doors = State("dev-A").firstCardDoors;
    ASSERT_EQ(2u, doors.size()) << "the unknown door goes out as -1, which the controller passes over";
    EXPECT_EQ(std::make_pair(1, 25), doors.at(2));
    EXPECT_EQ(std::make_pair(0, 10), doors.at(3));

    // No rows: an empty list is still sent.
    ASSERT_TRUE(m_firstCard.LGCFirstCardSet("dev-B"));
    DoorwardTest::ExpectGoldenDocument(Site().LastDocumentText("dev-B", 4007), "first-card-empty-4007.xml");

    EXPECT_FALSE(m_firstCard.LGCFirstCardSet(std::string(256, 'd')));
    // Breaks the next query of the door table. The log is cleared as well, so that an empty log
    // proves the manager stopped before sending: an empty list sent by mistake would wipe the
    // device's settings.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCFirstCardDoorRel", 1);
    Site().ClearCallLog();
    EXPECT_FALSE(m_firstCard.LGCFirstCardSet("dev-A")) << "unread rows are not sent as none";
    EXPECT_TRUE(Site().CallLog().empty());
    // Done last, because the rest of the test would have no device list.
    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    EXPECT_FALSE(m_firstCard.LGCFirstCardSet("dev-A"));
}

TEST_F(CDoorRuleTest, FirstCardDoorRowChanges)
{
    AddDoorRow("dev-A:door:1", 1, 20);
    struct Row {
        const char* name;
        std::string door;
        int enabled;
        int delay;
        bool changed;
        int downloaded; // IsDownLoadFirstCard after the call when unchanged
    };
    // The 9 set below is a marker. An unchanged setting takes over the stored flag, 0, while a
    // changed one keeps its 9. A door with no stored row counts as unchanged and gets 0, so this
    // call alone does not reveal that the row is missing.
    const std::vector<Row> rows = {{"same", "dev-A:door:1", 1, 20, false, 0},
                                   {"delay differs", "dev-A:door:1", 1, 30, true, 9},
                                   {"switch differs", "dev-A:door:1", 0, 20, true, 9},
                                   {"no stored row", "dev-A:door:2", 1, 20, false, 0}};
    for (const Row& row : rows) {
        FirstCardDoorRelInfo setting;
        setting.DeviceGUID = "dev-A";
        setting.DoorGUID = row.door;
        setting.EnableFirstCard = row.enabled;
        setting.FirstCardOpenDelay = row.delay;
        setting.IsDownLoadFirstCard = 9;
        bool ok = false;
        EXPECT_EQ(row.changed, m_firstCard.IsFirstCardDoorRelChanged(setting, ok)) << row.name;
        EXPECT_TRUE(ok) << row.name;
        EXPECT_EQ(row.downloaded, setting.IsDownLoadFirstCard) << row.name;
    }
    EXPECT_EQ(10, FirstCardDoorRelInfo().FirstCardOpenDelay);
}

TEST_F(CDoorRuleTest, FirstCardWritesAreAllOrNothing)
{
    // The delay of 20 and this ID together identify the original row. Checking both after each
    // refused step shows that this very row survived, not a copy of it under a new ID.
    const std::string old = AddDoorRow("dev-A:door:1", 1, 20);
    AddCardRel("card-1");
    AddCardRel("card-2");
    AddCardRel("card-3");
    FirstCardDoorRelInfo edited;
    edited.DeviceGUID = "dev-A";
    edited.DoorGUID = "dev-A:door:1";
    edited.EnableFirstCard = 0;
    edited.FirstCardOpenDelay = 40;

    // An empty table name selects a failing commit in place of a trigger that refuses the
    // operation.
    struct Step {
        const char* name;
        std::string table, op, condition;
    };
    // A refused step of a replace: the old row stays, the result is empty.
    for (const Step& step : std::vector<Step>{{"delete refused", "ACCFirstCardDoorRel", "DELETE", "1"},
                                              {"insert refused", "ACCFirstCardDoorRel", "INSERT", "1"},
                                              {"commit fails", "", "COMMIT", ""}}) {
        if (step.table.empty())
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 1);
        else
            RefuseRowsWhere(step.table, step.op, step.condition);
        // Starts as the opposite of what is expected, so the call has to set it.
        bool ok = true;
        EXPECT_TRUE(m_firstCard.ReplaceFirstCardDoorRel(edited, ok).empty()) << step.name;
        EXPECT_FALSE(ok) << step.name;
        EXPECT_EQ(1, CountRows("ACCFirstCardDoorRel", "IDFirstCard = ? AND FirstCardOpenDelay = 20", {old}))
            << step.name;
        // The trigger has to go before the next step, or the delete refused in the first step
        // would also stop the later ones before they reach their own fault.
        if (!step.table.empty()) {
            ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_" + step.op + "_" + step.table));
        }
    }
    bool ok = false;
    // The stored row carries the returned ID and the new delay, and the table holds one row: the
    // old one went in the same call.
    const std::string id = m_firstCard.ReplaceFirstCardDoorRel(edited, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, CountRows("ACCFirstCardDoorRel", "IDFirstCard = ? AND FirstCardOpenDelay = 40", {id}));
    EXPECT_EQ(1, CountRows("ACCFirstCardDoorRel"));

    // A refused row in the middle of a card batch: nothing of the batch is kept.
    RefuseRowsWhere("ACCFirstCardCardRel", "UPDATE", "OLD.CardGUID = 'card-2'");
    EXPECT_FALSE(m_firstCard.ResetFirstCardFlags("dev-A", {"card-1", "card-2", "card-3"}, ok));
    EXPECT_FALSE(ok);
    // card-1 comes before the refused card-2, so its flag may already have been cleared. Three set
    // flags mean that update was undone.
    EXPECT_EQ(3, CountRows("ACCFirstCardCardRel", "IsFirstCard = 1"));
    RefuseRowsWhere("ACCFirstCardCardRel", "DELETE", "OLD.CardGUID = 'card-2'");
    EXPECT_FALSE(m_firstCard.DeleteFirstCardCardRels("dev-A", {"card-1", "card-2"}, ok));
    EXPECT_EQ(3, CountRows("ACCFirstCardCardRel"));
    // The device's delete reports the card delete failing, and keeps the door rows with it.
    m_firstCard.DeleteFirstCardByDeviceGUID("dev-A", ok);
    EXPECT_FALSE(ok);
    // The trigger refusing card-2 is still in place. Door and card rows share one outcome here:
    // had the doors been deleted on their own, the device would be left with cards but no doors.
    EXPECT_EQ(1, CountRows("ACCFirstCardDoorRel"));
    EXPECT_EQ(3, CountRows("ACCFirstCardCardRel"));
    // This query is expected to fill the doors; the one after it fills doors and cards together.
    FirstCardParam doorsOnly;
    m_firstCard.QueryFirstCardDoorRelByDeviceGUID(doorsOnly, "dev-A", ok);
    EXPECT_EQ(1u, doorsOnly.Doors.size());
    FirstCardParam param;
    m_firstCard.QueryFirstCardParam(param, "dev-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(1u, param.Doors.size());
    EXPECT_EQ(3u, param.Cards.size());

    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_UPDATE_ACCFirstCardCardRel"));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_ACCFirstCardCardRel"));
    // A reset clears the flag and keeps the row. card-2 is not in the list, so it stays a first
    // card.
    EXPECT_TRUE(m_firstCard.ResetFirstCardFlags("dev-A", {"card-1", "card-3"}, ok));
    EXPECT_FALSE(m_firstCard.IsFirstCard("dev-A", "card-1", ok));
    EXPECT_TRUE(m_firstCard.IsFirstCard("dev-A", "card-2", ok));
    // A cleared card made first again: its cleared row goes, one new row comes.
    AddCardRel("card-1");
    EXPECT_EQ(1, CountRows("ACCFirstCardCardRel", "CardGUID = 'card-1'"));
    m_firstCard.DeleteFirstCardByDeviceGUID("dev-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(0, CountRows("ACCFirstCardDoorRel"));
    EXPECT_EQ(0, CountRows("ACCFirstCardCardRel"));
}

// The name is derived from the number, so CardGroup(4, ...) is stored as "Group 4", which a later
// test looks for in SQL. The times are seconds since 1970 in UTC.
MultiAuthCardGroupInfo CardGroup(int id, int64_t begin, int64_t end)
{
    MultiAuthCardGroupInfo g;
    g.DeviceGUID = "dev-A";
    g.CardGroupName = "Group " + std::to_string(id);
    g.CardGroupID = id;
    g.ValidBeginTime = begin;
    g.ValidEndTime = end;
    return g;
}

// The groups and counts are parallel comma-separated lists: the first count belongs to the first
// group, and so on. The default plan names no existing template, which the manager sends as plan
// index -1 and does not refuse.
AuthGroupInfo AuthGroup(int door, int interval, const std::string& groups, const std::string& counts, int type,
                        const std::string& plan = "no-such-template")
{
    AuthGroupInfo g;
    g.DeviceGUID = "dev-A";
    g.DoorNo = door;
    g.Internal = interval;
    g.PlanTemplate = plan;
    g.AuthType = type;
    // Offline follows the type: set for type 1, clear for the others.
    g.Offline = type == 1 ? 1 : 0;
    g.GroupNo = groups;
    g.SwipCount = counts;
    return g;
}

TEST_F(CDoorRuleTest, MultiAuthenticationReachesTheController)
{
    // These schedule singletons supply a template that really exists, so that one group can be
    // sent with a valid plan index. TearDown resets them.
    Keel::CSingleton<CWeekPlanMgr>::Instance()->Init();
    Keel::CSingleton<CHolidayGroupMgr>::Instance()->Init();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    schedules->Init();
    const std::string plan = schedules->GetEnableTemplateGuid();
    ASSERT_FALSE(plan.empty());

    // 2026-03-29 00:30 and 01:30 UTC: each side of the summer-time change in Europe.
    ASSERT_TRUE(m_multiAuth.AddCardGroup(CardGroup(3, 1774744200, 1774747800)));
    // Added after group 3 on purpose: the ascending order checked below can then not come from the
    // order of insertion.
    ASSERT_TRUE(m_multiAuth.AddCardGroup(CardGroup(1, 0, 86400)));
    ASSERT_TRUE(m_multiAuth.AddAuthGroup(AuthGroup(2, 5, "3,1,", "2,1,", 2, plan))); // as the page writes them
    // A second group for door 2, with interval 8 where the first has 5. A door is sent with one
    // swipe timeout, and the expected 8 shows which group decides it.
    ASSERT_TRUE(m_multiAuth.AddAuthGroup(AuthGroup(2, 8, "1", "3", 1)));
    // Door 7 lies outside the doors 1 to 3 that the site gives dev-A.
    ASSERT_TRUE(m_multiAuth.AddAuthGroup(AuthGroup(7, 4, "1", "1", 0)));
    ASSERT_TRUE(m_multiAuth.LGCDownLoadMultiAuthConfigInfo("dev-A"));
    // The validity times are written in local time, so the expected document depends on the time
    // zone the test runs in: one for a TZ starting with CET, another for anything else.
    DoorwardTest::ExpectGoldenDocument(Site().LastDocumentText("dev-A", 4006),
                                       std::string("multi-auth-4006-") +
                                           (qgetenv("TZ").startsWith("CET") ? "cet" : "cst") + ".xml");

    const Site::AdvancedState state = State("dev-A");
    ASSERT_EQ(2u, state.rolePeriods.size());
    EXPECT_EQ(1, state.rolePeriods[0].roleId) << "in ascending CardGroupID";
    // The controller's own doors without a group, 1 and 3, are sent as disabled, so a door whose
    // last group was removed does not keep its old rule. With 2 and 7 that makes four.
    ASSERT_EQ(4u, state.doorVerify.size()) << "doors 1 and 3 disabled, 2 and 7 with their groups";
    EXPECT_FALSE(state.doorVerify.at(1).enabled);
    const Site::AdvancedState::DoorVerify& door2 = state.doorVerify.at(2);
    EXPECT_TRUE(door2.enabled);
    EXPECT_EQ(8, door2.swipeTimeout) << "the door's last group gives the interval";
    ASSERT_EQ(2u, door2.teams.size());
    const auto& roles = door2.teams[0].roles;
    ASSERT_EQ(3u, roles.size());
    // Rows are role, members, swipe position. Groups "3,1," with counts "2,1," give role 3 twice
    // at position 1 and role 1 once at position 2. Type 2 appends role -2 with one member at
    // position 3. The trailing commas add no role.
    const int expected[3][3] = {{3, 2, 1}, {1, 1, 2}, {-2, 1, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i][0], roles[i].id);
        EXPECT_EQ(expected[i][1], roles[i].memberNum);
        EXPECT_EQ(expected[i][2], roles[i].swipeNo);
    }
    EXPECT_EQ(1, door2.teams[0].planIndex);
    EXPECT_EQ(-1, door2.teams[1].planIndex) << "a template that no longer exists";
    // Type 1 closes its team with role -1, where type 2 uses -2.
    EXPECT_EQ(-1, door2.teams[1].roles.back().id);
    EXPECT_TRUE(state.doorVerify.at(7).enabled) << "a door the host does not list is still sent";
}

TEST_F(CDoorRuleTest, MultiAuthenticationRefusesWhatItCannotSend)
{
    struct Row {
        const char* name;
        MultiAuthCardGroupInfo cardGroup;
        AuthGroupInfo authGroup;
        bool failCardGroupRead = false;
    };
    // The rows can all be stored, so the refusal has to come when the document is built. "1,2"
    // with "1" leaves the second group without a count, and -3600 is an hour before 1970. The last
    // row holds valid data, so only the failed read can explain its refusal.
    const std::vector<Row> rows = {
        {"fewer counts than groups", CardGroup(1, 0, 100), AuthGroup(1, 5, "1,2", "1", 0)},
        {"a count that is no number", CardGroup(1, 0, 100), AuthGroup(1, 5, "1", "x", 0)},
        {"validity before 1970", CardGroup(1, -3600, 100), AuthGroup(1, 5, "1", "1", 0)},
        {"card groups cannot be read", CardGroup(1, 0, 100), AuthGroup(1, 5, "1", "1", 0), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, since bad data left from the row before would cause a refusal of
        // its own.
        ASSERT_TRUE(Raw().Execute("DELETE FROM ACCMultiAuthCardGroup; DELETE FROM AuthGroup"));
        ASSERT_TRUE(m_multiAuth.AddCardGroup(row.cardGroup)) << row.name;
        ASSERT_TRUE(m_multiAuth.AddAuthGroup(row.authGroup)) << row.name;
        if (row.failCardGroupRead)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCMultiAuthCardGroup", 1, "", 2);
        // Cleared after the setup and checked after both calls: a refused configuration must not
        // reach the device even in part.
        Site().ClearCallLog();
        std::string xml;
        EXPECT_FALSE(m_multiAuth.BuildMultiAuthXml(xml, "dev-A")) << row.name;
        EXPECT_FALSE(m_multiAuth.LGCDownLoadMultiAuthConfigInfo("dev-A")) << row.name;
        EXPECT_TRUE(Site().CallLog().empty()) << row.name;
        Rowvault::Testing::ClearFailures();
    }
    EXPECT_FALSE(m_multiAuth.LGCDownLoadMultiAuthConfigInfo(std::string(256, 'd')));
}

TEST_F(CDoorRuleTest, MultiAuthenticationGroupsSaveUnderNewGuids)
{
    ASSERT_TRUE(m_multiAuth.AddCardGroup(CardGroup(4, 0, 100)));
    std::vector<MultiAuthCardGroupInfo> groups;
    // Read back because the new row's GUID is not known to the test until then. The edit and the
    // SQL checks below both depend on it.
    m_multiAuth.GetCardGroups(groups, "dev-A");
    ASSERT_EQ(1u, groups.size());
    MultiAuthCardGroupInfo edited = groups[0];
    edited.CardGroupName = "Edited";
    // A refused insert: the delete before it is rolled back.
    RefuseRowsWhere("ACCMultiAuthCardGroup", "INSERT", "1");
    EXPECT_FALSE(m_multiAuth.ModifyCardGroup(edited));
    EXPECT_EQ(1, CountRows("ACCMultiAuthCardGroup", "IDMultiAuthCardGroup = ? AND CardGroupName = 'Group 4'",
                           {groups[0].IDMultiAuthCardGroup}));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_INSERT_ACCMultiAuthCardGroup"));
    // An edit is a delete and an insert, so the row comes back under a new GUID. A caller holding
    // the old GUID has to read the groups again.
    EXPECT_TRUE(m_multiAuth.ModifyCardGroup(edited));
    EXPECT_EQ(1, CountRows("ACCMultiAuthCardGroup", "CardGroupName = 'Edited' AND IDMultiAuthCardGroup <> ?",
                           {groups[0].IDMultiAuthCardGroup}));
    EXPECT_EQ(1, CountRows("ACCMultiAuthCardGroup"));

    ASSERT_TRUE(m_multiAuth.AddAuthGroup(AuthGroup(1, 5, "4", "1", 0)));
    std::vector<AuthGroupInfo> auth;
    m_multiAuth.GetAuthGroups(auth, "dev-A");
    ASSERT_EQ(1u, auth.size());
    AuthGroupInfo changed = auth[0];
    // Only the count changes, so SwipCount tells the old row from the new one in the checks below.
    changed.SwipCount = "2";
    // The condition "1" holds for every row, so any insert into the table is refused.
    RefuseRowsWhere("AuthGroup", "INSERT", "1");
    EXPECT_FALSE(m_multiAuth.SaveAuthGroup(changed));
    EXPECT_EQ(1, CountRows("AuthGroup", "GUID = ? AND SwipCount = '1'", {auth[0].GUID}));
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_INSERT_AuthGroup"));
    EXPECT_TRUE(m_multiAuth.SaveAuthGroup(changed));
    EXPECT_EQ(1, CountRows("AuthGroup", "GUID <> ? AND SwipCount = '2'", {auth[0].GUID}));
    EXPECT_EQ(1, CountRows("AuthGroup"));
    // Here a group is named by device and number, not by GUID, so this works although the edit
    // gave the row a new GUID.
    EXPECT_TRUE(m_multiAuth.DeleteCardGroup("dev-A", 4));
    EXPECT_EQ(0, CountRows("ACCMultiAuthCardGroup"));
}

// Builds a route over dev-A and dev-B. The reader rows stay the same whatever the arguments; only
// the mode and the device list vary. The order in that list matters: in mode 0 the first device is
// the one that keeps the route.
MultiAntiBackParam Route(int mode, const std::string& follow)
{
    MultiAntiBackParam p;
    p.EnableAntiBack = 1;
    p.AntiBackMode = mode;
    p.AntiBackRule = 1;
    p.AntiBackSectorID = 6;
    // Mode 1 is server-based and names srv; the other mode leaves the server empty.
    p.AntiBackServerGUID = mode == 1 ? "srv" : "";
    p.FirstReaderGUID = "dev-A:reader:1";
    // Lists devices separated by semicolons. A list that leaves out dev-B no longer matches the
    // reader rows below, which one test uses as a faulty route.
    p.FollowDeviceList = follow;
    MultiAntiBackReaderInfo r1;
    r1.DeviceGUID = "dev-A";
    r1.ReaderGUID = "dev-A:reader:1";
    r1.NextReaderList = "dev-B:reader:1;dev-A:reader:2";
    r1.EnableAntiBack = 1;
    // EnableAntiBack is left at its default here, and the device later reads back this reader as
    // not enabled. Both kinds of reader are thus covered.
    MultiAntiBackReaderInfo r2;
    r2.DeviceGUID = "dev-B";
    r2.ReaderGUID = "dev-B:reader:1";
    r2.NextReaderList = "dev-A:reader:1";
    p.Readers = {r1, r2};
    return p;
}

// Server-based over dev-B alone: dev-A takes no part.
MultiAntiBackParam ServerRouteOverB()
{
    // dev-A appears neither in the device list nor in the readers. Whenever a save of this route
    // still tells dev-A something, the name can only come from the previously stored route or from
    // the pending file.
    MultiAntiBackParam onlyB;
    onlyB.EnableAntiBack = 1;
    onlyB.AntiBackMode = 1;
    onlyB.AntiBackServerGUID = "srv";
    onlyB.FirstReaderGUID = "dev-B:reader:1";
    onlyB.FollowDeviceList = "dev-B";
    MultiAntiBackReaderInfo reader;
    reader.DeviceGUID = "dev-B";
    reader.ReaderGUID = "dev-B:reader:1";
    reader.NextReaderList = "dev-B:reader:2";
    reader.EnableAntiBack = 1;
    onlyB.Readers = {reader};
    return onlyB;
}

// The devices the pending file keeps as still holding an old route, read by Python's reader.
std::vector<std::string> PendingAntiPassbackDevices()
{
    // A missing key reads as an empty array, so no entry and an empty list give the same result. A
    // reader other than Qt's shows that the file is valid JSON outside the program too.
    std::vector<std::string> out;
    const QJsonDocument doc = DoorwardTest::ReadJsonWithPython(QString::fromStdString(CPendingDeviceWork::FilePath()));
    for (const QJsonValue& v : doc.object().value(QStringLiteral("antiPassbackUncleared")).toArray())
        out.push_back(v.toString().toStdString());
    return out;
}

TEST_F(CDoorRuleTest, CrossDeviceAntiPassbackIsKeptOnItsTarget)
{
    CCrossDeviceAntiBackMgr* mgr = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance();
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();

    MultiAntiBackParam cardBased = Route(0, "dev-A;dev-B");
    // The save takes its argument by reference and writes the new ID into it. That is why the
    // tests pass copies where the same route is saved more than once.
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(cardBased));
    EXPECT_FALSE(cardBased.IDAntiBack.empty());
    conduit::AntiSubMarineBackCfg kept;
    ASSERT_TRUE(config->Get("dev-A", kept)) << "card-based: kept on the first device";
    EXPECT_TRUE(kept.enabled);
    EXPECT_EQ(6, kept.sectorId);
    EXPECT_EQ("", kept.serverDevice);
    // The GUID dev-A:reader:1 is resolved to the reader's number on its own device and to its
    // display text.
    EXPECT_EQ(1, kept.firstReaderNo);
    EXPECT_EQ("Door 1 Entry", kept.firstReaderText);
    ASSERT_EQ(2u, kept.devices.size());
    EXPECT_EQ("SIMdev-A", kept.devices[0].deviceCode);
    ASSERT_EQ(1u, kept.devices[0].readers.size());
    ASSERT_EQ(2u, kept.devices[0].readers[0].nextReaders.size());
    // The next readers span devices: this one is dev-B's reader 1, the second is dev-A's reader 2.
    // The number alone does not name a reader; it counts within its device.
    EXPECT_EQ(1, kept.devices[0].readers[0].nextReaders[0].readerNo);
    EXPECT_EQ("Door 1 Entry", kept.devices[0].readers[0].nextReaders[0].readerText);
    EXPECT_FALSE(kept.devices[1].readers[0].enabled);
    // Nothing was stored before the first save, so there is no device to tell to drop an older
    // route.
    EXPECT_TRUE(kept.previousDevices.empty());

    // Server-based: sent to the server, which is not among the route's devices.
    MultiAntiBackParam serverBased = Route(1, "dev-A;dev-B");
    // This reader belongs to srv, which is not a device of the route. The save still succeeds,
    // with -1 for the reader.
    serverBased.FirstReaderGUID = "srv:reader:9";
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(serverBased));
    ASSERT_TRUE(config->Get("srv", kept));
    EXPECT_EQ("srv", kept.serverDevice);
    // The route has sector 6, but a server-based route is sent with -1: the sector counts only for
    // the card-based mode.
    EXPECT_EQ(-1, kept.sectorId);
    EXPECT_EQ(-1, kept.firstReaderNo) << "a first reader no device of the route has";
    EXPECT_EQ(2u, kept.devices.size());
    // The devices of the card-based route before. Naming them lets them drop what they held, now
    // that the server keeps the route.
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), kept.previousDevices);
    MultiAntiBackParam stored;
    ASSERT_TRUE(mgr->LGCQueryAntiInfoByModAndRule(stored));
    EXPECT_EQ(serverBased.IDAntiBack, stored.IDAntiBack);
    // Each save stores the route under a new ID, and the query returns the latest one.
    EXPECT_NE(cardBased.IDAntiBack, stored.IDAntiBack);
    EXPECT_EQ(2u, stored.Readers.size());

    // Disabled: the old server is told to drop the old devices, server included.
    MultiAntiBackParam off = serverBased;
    off.EnableAntiBack = 0;
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(off));
    // Get returns false when the device holds no route, so this says that srv has dropped it.
    EXPECT_FALSE(config->Get("srv", kept));
    EXPECT_EQ(1, CountRows("ACCMultiAntiBack", "EnableAntiBack = 0 AND IDAntiBack = ?", {off.IDAntiBack}));
    EXPECT_NE(serverBased.IDAntiBack, off.IDAntiBack);

    // The first argument lists the devices whose passage records go, the second is the device that
    // is told.
    ASSERT_TRUE(mgr->LGCClearAntiBackRecord({"dev-A", "dev-B"}, "dev-A"));
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), State("dev-A").clearedPassageRecords);
    Site().SetOnline("dev-A", false);
    EXPECT_FALSE(mgr->LGCClearAntiBackRecord({"dev-A"}, "dev-A"));
}

TEST_F(CDoorRuleTest, CrossDeviceAntiPassbackTablesAgreeWithTheDevices)
{
    CCrossDeviceAntiBackMgr* mgr = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance();
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    // The state to be preserved: after each failed save below, both the tables and the devices
    // must still hold this route.
    MultiAntiBackParam first = Route(0, "dev-A;dev-B");
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(first));

    struct Row {
        const char* name;
        MultiAntiBackParam config;
        // Run right before the save. The first two rows need no fault, as the route itself is
        // wrong.
        std::function<void()> fault;
    };
    // Its list names dev-A alone, while Route still adds a reader on dev-B.
    MultiAntiBackParam outside = Route(0, "dev-A");
    MultiAntiBackParam none = Route(0, "");
    // With the order reversed, dev-B would become the keeper and dev-A would have to drop the
    // route. A half-done save would thus show on either device.
    MultiAntiBackParam changed = Route(0, "dev-B;dev-A");
    const std::vector<Row> rows = {
        {"a follower on a device outside the route", outside, [] {}},
        {"no device to keep it", none, [] {}},
        {"the target refuses", changed,
         [] { Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refuseCode = 9; }); }},
        {"a reader row is refused", changed, [this] { RefuseRowsWhere("ACCMultiAntiBackReader", "INSERT", "1"); }},
        {"the commit fails", changed, [] { Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.fault();
        MultiAntiBackParam attempt = row.config;
        EXPECT_FALSE(mgr->LGCCrossDeviceAntiBackSet(attempt)) << row.name;
        // The faults are lifted before the checks, so that the reads below see what the save left
        // and do not fail themselves. IF EXISTS is needed because only one of the rows creates the
        // trigger.
        Rowvault::Testing::ClearFailures();
        Raw().Execute("DROP TRIGGER IF EXISTS refuse_INSERT_ACCMultiAntiBackReader");
        Site().EditScript("dev-B", [](Site::DeviceScript& s) { s.refuseCode = 0; });
        MultiAntiBackParam stored;
        ASSERT_TRUE(mgr->LGCQueryAntiInfoByModAndRule(stored)) << row.name;
        EXPECT_EQ(first.IDAntiBack, stored.IDAntiBack) << row.name;
        EXPECT_EQ("dev-A;dev-B", stored.FollowDeviceList) << row.name;
        EXPECT_EQ(2, CountRows("ACCMultiAntiBackReader")) << row.name;
        conduit::AntiSubMarineBackCfg kept;
        // Also holds for the rows where the database refuses: a route that reached a device but
        // could not be stored must not stay there, or device and tables would disagree.
        ASSERT_TRUE(config->Get("dev-A", kept)) << row.name << ": the devices keep the stored route";
        ASSERT_EQ(2u, kept.devices.size()) << row.name;
        EXPECT_EQ("dev-A", kept.devices[0].deviceGuid) << row.name;
        EXPECT_FALSE(config->Get("dev-B", kept)) << row.name << ": nothing left on the other device";
    }
}

TEST_F(CDoorRuleTest, ADeviceThatHeldAMovedOrDisabledRouteKeepsNoneOfIt)
{
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    // Takes the route by value, so the result is a disabled copy and the argument stays as it was.
    auto off = [](MultiAntiBackParam p) {
        p.EnableAntiBack = 0;
        return p;
    };
    struct Step {
        const char* name;
        MultiAntiBackParam config;
        const char* holder; // the one device that keeps the route, "" for none
    };
    // The order is part of the test: each step starts from the route the step before it left, so
    // moving or dropping a step changes what the next one has to clear.
    const std::vector<Step> steps = {
        {"card-based on dev-A first", Route(0, "dev-A;dev-B"), "dev-A"},
        {"the route moves to dev-B first", Route(0, "dev-B;dev-A"), "dev-B"},
        {"a mode change moves it to the server", Route(1, "dev-A;dev-B"), "srv"},
        {"disabled after the mode change", off(Route(1, "dev-A;dev-B")), ""},
        {"card-based again", Route(0, "dev-A;dev-B"), "dev-A"},
        {"a mode change to the server", Route(1, "dev-B;dev-A"), "srv"},
        {"back to card-based", Route(0, "dev-B;dev-A"), "dev-B"},
        {"disabled", off(Route(0, "dev-B;dev-A")), ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Every step runs on a manager built afresh, which knows the previous route only from
        // the tables, as after a restart.
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        MultiAntiBackParam attempt = step.config;
        ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(attempt));

        // Reset once more, so that the query below answers from the tables and not from what the
        // saving manager remembers.
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        MultiAntiBackParam stored;
        ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored));
        EXPECT_EQ(attempt.IDAntiBack, stored.IDAntiBack);
        EXPECT_EQ(std::string(step.holder).empty() ? 0 : 1, stored.EnableAntiBack);
        for (const char* device : {"dev-A", "dev-B", "srv"}) {
            conduit::AntiSubMarineBackCfg kept;
            const bool holds = config->Get(device, kept);
            // For a disabled step the holder is "", which equals none of the three names, so all
            // of them must be without a route.
            if (device != std::string(step.holder)) {
                EXPECT_FALSE(holds) << device << " still keeps a route (enabled " << kept.enabled << ")";
                continue;
            }
            ASSERT_TRUE(holds) << device;
            EXPECT_TRUE(kept.enabled) << device;
            // Joins the kept devices in their order: dev-B, dev-A gives "dev-B;dev-A". Comparing
            // this with the stored list checks the order as well as the members.
            std::string follow;
            for (const auto& d : kept.devices)
                follow += (follow.empty() ? "" : ";") + d.deviceGuid;
            EXPECT_EQ(stored.FollowDeviceList, follow) << device << " keeps the stored route";
            EXPECT_EQ(stored.AntiBackMode == 1 ? "srv" : "", kept.serverDevice) << device;
        }
    }
}

TEST_F(CDoorRuleTest, AnOfflineDeviceOfTheOldRouteMissesTheWordAndKeepsIt)
{
    CCrossDeviceAntiBackMgr* mgr = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance();
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    MultiAntiBackParam first = Route(0, "dev-A;dev-B");
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(first));
    Site().SetOnline("dev-A", false);
    MultiAntiBackParam moved = Route(1, "dev-A;dev-B");
    // The save succeeds because its target, srv, is reachable. A device of the old route that is
    // off line does not hold up a change.
    ASSERT_TRUE(mgr->LGCCrossDeviceAntiBackSet(moved));
    Site().SetOnline("dev-A", true);
    conduit::AntiSubMarineBackCfg kept;
    EXPECT_TRUE(config->Get("dev-A", kept)) << "it was not reached";
    EXPECT_TRUE(config->Get("srv", kept));
}

// Route A->B is kept on dev-A; dev-A is off line when the route moves to one without it, so it
// keeps A->B. It is remembered in the pending file and named again by the next save, after a
// restart too, which clears it once it hears the word.
TEST_F(CDoorRuleTest, AnOfflineDeviceOfAnOldRouteIsClearedByALaterSaveAfterARestart)
{
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    // Only a shorter name for the function: each call reads the file again and so sees its current
    // content.
    const auto pending = PendingAntiPassbackDevices;
    const MultiAntiBackParam onlyB = ServerRouteOverB();

    MultiAntiBackParam first = Route(0, "dev-A;dev-B");
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(first));
    // State looks into the simulation itself, so it can tell what dev-A holds even while the
    // device is off line.
    ASSERT_TRUE(State("dev-A").hasCrossAntiBack);
    EXPECT_TRUE(pending().empty());

    Site().SetOnline("dev-A", false);
    MultiAntiBackParam moved = onlyB;
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(moved));
    EXPECT_TRUE(State("dev-A").hasCrossAntiBack) << "off line: it missed the word";
    EXPECT_EQ((std::vector<std::string>{"dev-A"}), pending());
    conduit::AntiSubMarineBackCfg kept;
    ASSERT_TRUE(config->Get("srv", kept));
    EXPECT_EQ("dev-B", kept.devices.at(0).deviceGuid);
    EXPECT_EQ(1, CountRows("ACCMultiAntiBack", "IDAntiBack = ? AND FollowDeviceList = 'dev-B'", {moved.IDAntiBack}));

    // Still off line at the next save: still pending.
    MultiAntiBackParam again = onlyB;
    // The stored route before this save is already the one over dev-B. dev-A is no longer in the
    // tables, so the pending file is all that still names it. A save that rewrote the file from
    // the stored route alone would lose it.
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(again));
    EXPECT_TRUE(State("dev-A").hasCrossAntiBack);
    EXPECT_EQ((std::vector<std::string>{"dev-A"}), pending());

    // From here the manager has no memory of dev-A; it has to take the name from the file.
    Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
    Site().SetOnline("dev-A", true);
    MultiAntiBackParam later = onlyB;
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(later));
    EXPECT_FALSE(State("dev-A").hasCrossAntiBack) << "told again and cleared";
    EXPECT_FALSE(config->Get("dev-A", kept));
    ASSERT_TRUE(config->Get("srv", kept));
    // The order shows the sources: dev-B and the server srv from the stored route, then dev-A from
    // the pending file.
    EXPECT_EQ((std::vector<std::string>{"dev-B", "srv", "dev-A"}), kept.previousDevices);
    EXPECT_TRUE(pending().empty());
    MultiAntiBackParam stored;
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored));
    EXPECT_EQ(later.IDAntiBack, stored.IDAntiBack);
}

// Route A->B is kept on dev-A; dev-A is off line when the route moves to srv over dev-B, so it
// keeps A->B. Disabling the function clears it too once it hears the word (still off line: it
// stays remembered for the next save), with or without a restart between the saves.
TEST_F(CDoorRuleTest, DisablingClearsADeviceThatMissedAnEarlierRouteChange)
{
    const auto pending = PendingAntiPassbackDevices;
    const MultiAntiBackParam onlyB = ServerRouteOverB();
    MultiAntiBackParam disabled = onlyB;
    disabled.EnableAntiBack = 0;

    struct Row {
        const char* name;
        bool restart;               // the manager is built afresh before each save
        bool offlineAtFirst;        // dev-A is still off line at the first disabling save; the next one,
                                    // with nothing enabled stored, clears it
        bool clearedByHand = false; // A->B was taken off dev-A on the site before it came back:
                                    // it answers that it keeps no route, which leaves nothing to do
    };
    // The flags are restart, off line at the first disable, and cleared by hand. The rows cover
    // the manager with its memory and without it, since what it remembers and what the file holds
    // must lead to the same end.
    const Row rows[] = {
        {"without a restart", false, false},
        {"after a restart", true, false},
        {"still off line at the first disable", true, true},
        {"still off line at the first disable, without a restart", false, true},
        {"cleared on the site by hand, without a restart", false, false, true},
        {"cleared on the site by hand, after a restart", true, false, true},
    };
    auto* mgrConfig = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string savedId;
        // Takes the route by value, so the shared routes are not altered by the ID a save writes
        // back; savedId keeps that ID for the final comparison with the tables.
        auto save = [&](MultiAntiBackParam config) {
            if (row.restart)
                Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
            const bool ok = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(config);
            savedId = config.IDAntiBack;
            return ok;
        };
        // Brings the site, the tables and the pending file back to nothing held and nothing
        // remembered, so that a row does not depend on how the one before it ended.
        Site().SetOnline("dev-A", true);
        ASSERT_TRUE(save(disabled));
        ASSERT_TRUE(CPendingDeviceWork::SetUnclearedAntiPassbackDevices({}));
        ASSERT_TRUE(save(Route(0, "dev-A;dev-B")));
        ASSERT_TRUE(State("dev-A").hasCrossAntiBack);
        Site().SetOnline("dev-A", false);
        ASSERT_TRUE(save(onlyB));
        ASSERT_TRUE(State("dev-A").hasCrossAntiBack) << "off line: it missed the word";
        ASSERT_EQ((std::vector<std::string>{"dev-A"}), pending());

        if (row.offlineAtFirst) {
            // The save succeeds although dev-A cannot be told. Afterwards the tables hold only a
            // disabled route, yet the file must go on naming dev-A.
            ASSERT_TRUE(save(disabled));
            EXPECT_TRUE(State("dev-A").hasCrossAntiBack);
            EXPECT_EQ((std::vector<std::string>{"dev-A"}), pending()) << "still remembered";
        }
        if (row.clearedByHand) {
            // Changes the simulated device behind the manager's back: the pending file still names
            // dev-A, which has nothing left to drop. The next save must take that as done and not
            // keep the device on the list for good.
            ASSERT_TRUE(Site().EditAccess("dev-A", [](Site::AccessState& state, const Site::DeviceLayout&) {
                state.advanced.hasCrossAntiBack = false;
                state.advanced.crossAntiBack = Site::AdvancedState::CrossAntiBack();
            }));
        }
        Site().SetOnline("dev-A", true);
        ASSERT_TRUE(save(disabled));
        EXPECT_FALSE(State("dev-A").hasCrossAntiBack) << "dev-A still enforces A->B";
        conduit::AntiSubMarineBackCfg kept;
        for (const char* device : {"dev-A", "dev-B", "srv"})
            EXPECT_FALSE(mgrConfig->Get(device, kept)) << device;
        EXPECT_TRUE(pending().empty());
        // Asked of the class as well as of the file, since anything it still held by itself would
        // bring dev-A back with a later save.
        EXPECT_TRUE(CPendingDeviceWork::UnclearedAntiPassbackDevices().empty()) << "dev-A is still remembered";
        Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
        MultiAntiBackParam stored;
        ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored));
        EXPECT_EQ(savedId, stored.IDAntiBack);
        EXPECT_EQ(0, stored.EnableAntiBack);
    }
}

// The host's device list, which runs a step once, at the first look-up of a device after the
// server's route changed: the word of a save has then gone out and the save is still running.
class CWatchingDeviceManager : public Viewhub::CSiteDeviceManager {
public:
    // Notes whether srv holds a route now, as the state a change is measured against. An empty
    // function disarms the watcher. Call it right before the save, or an earlier change on srv
    // would go unnoticed.
    void AfterTheServerChanged(std::function<void()> step)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_serverHeld = Site::CSite::Instance().ReadAccess("srv").advanced.hasCrossAntiBack;
        m_step = std::move(step);
    }
    orvane::IAbstractZebDevice* GetDevice(const std::string& guid) override
    {
        // The step is swapped out under the lock, so it runs once, and is called after the lock is
        // released. A step that looks up a device itself would otherwise block on the mutex, which
        // is not recursive.
        std::function<void()> step;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_step && Site::CSite::Instance().ReadAccess("srv").advanced.hasCrossAntiBack != m_serverHeld)
                step.swap(m_step);
        }
        // Runs before the look-up is answered, so the code asking for the device goes on with the
        // fault already in place.
        if (step)
            step();
        return CSiteDeviceManager::GetDevice(guid);
    }

private:
    std::mutex m_mutex;
    bool m_serverHeld = false;
    std::function<void()> m_step;
};

// dev-A keeps A->B and is off line while the route moves to srv over dev-B, or while the
// function is disabled after that move left dev-A remembered. A save that cannot read the list
// of devices still to clear, or cannot write it once the word went out, must not stand: it
// would forget dev-A, which then enforces A->B for good. It fails, and the store and the
// devices stay as they were. Once the file can be read again and dev-A is on line, the next
// save clears it.
TEST_F(CDoorRuleTest, ASaveThatCannotKeepItsDevicesStillToClearFails)
{
    auto watching = std::make_unique<CWatchingDeviceManager>();
    CWatchingDeviceManager* devices = watching.get();
    // The holder is pointed to the new manager before the assignment below destroys the old one.
    // The raw pointer is taken earlier, because the unique_ptr is empty after the move.
    CHostPointerHolder::Instance()->SetDeviceManager(devices);
    m_devices = std::move(watching);
    // Reset after the swap, so the anti-passback manager is built anew with the watching list in
    // place.
    Keel::Testing::ResetSingleton<CCrossDeviceAntiBackMgr>();
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    const std::string path = CPendingDeviceWork::FilePath();
    const auto pending = PendingAntiPassbackDevices;
    const MultiAntiBackParam moved = ServerRouteOverB();
    MultiAntiBackParam disabled = moved;
    disabled.EnableAntiBack = 0;

    // The file made unreadable, what it held kept to be put back.
    QByteArray held;
    // The content is saved before the file is removed. A file that does not exist yet leaves held
    // empty, and the result of unlink is not checked for the same reason.
    const auto makeUnreadable = [&] {
        QFile file(QString::fromStdString(path));
        held = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        ::unlink(path.c_str());
        ASSERT_TRUE(DoorwardTest::MakeUnreadableFile(path));
    };
    // With nothing held there was no content to restore, so the path is left without a file.
    // Otherwise the bytes go back exactly as they were.
    const auto makeReadable = [&] {
        ASSERT_EQ(0, ::unlink(path.c_str()));
        if (held.isEmpty())
            return;
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(held.size(), file.write(held));
    };

    struct Row {
        const char* name;
        bool disabling;    // else the route moves to srv over dev-B
        bool afterTheWord; // the file turns unreadable once the word went out; else before the save
    };
    const Row rows[] = {
        {"an enabling save that cannot read the list", false, false},
        {"an enabling save that cannot write the list", false, true},
        {"a disabling save that cannot read the list", true, false},
        {"a disabling save that cannot write the list", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The optional pointer receives the ID the save assigned, for the saves that are expected
        // to change the store.
        const auto save = [](MultiAntiBackParam p, std::string* id = nullptr) {
            const bool ok = Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(p);
            if (id)
                *id = p.IDAntiBack;
            return ok;
        };
        Site().SetOnline("dev-A", true);
        ASSERT_TRUE(save(disabled));
        ASSERT_TRUE(CPendingDeviceWork::SetUnclearedAntiPassbackDevices({}));
        std::string storedId;
        // storedId is the ID the tables must still show after the failing save; the disabling rows
        // replace it below.
        ASSERT_TRUE(save(Route(0, "dev-A;dev-B"), &storedId));
        ASSERT_TRUE(State("dev-A").hasCrossAntiBack);
        Site().SetOnline("dev-A", false);
        // A disabling row needs dev-A to be remembered already, so the move over dev-B is saved
        // first while dev-A is off line. In an enabling row that move is the save that has to
        // fail.
        if (row.disabling) {
            ASSERT_TRUE(save(moved, &storedId));
            ASSERT_EQ((std::vector<std::string>{"dev-A"}), pending());
        }
        // False in the enabling rows, where the route is still on dev-A, and true in the disabling
        // rows, where the move has put it on srv.
        const bool serverHeld = State("srv").hasCrossAntiBack;

        if (row.afterTheWord)
            devices->AfterTheServerChanged(makeUnreadable);
        else
            makeUnreadable();
        EXPECT_FALSE(save(row.disabling ? disabled : moved)) << "the save is said to have succeeded";
        // Disarmed in case the step never ran, or it would break the file during the later save
        // that has to succeed.
        devices->AfterTheServerChanged(nullptr);
        struct stat st {};
        // lstat looks at the path itself. MakeUnreadableFile leaves a socket there, so finding one
        // proves both that the fault was set and that the save did not replace it with a file of
        // its own.
        ASSERT_EQ(0, ::lstat(path.c_str(), &st));
        ASSERT_TRUE(S_ISSOCK(st.st_mode)) << "the fault did not happen";
        MultiAntiBackParam stored;
        ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored));
        EXPECT_EQ(storedId, stored.IDAntiBack) << "the store changed";
        EXPECT_EQ(1, stored.EnableAntiBack);
        // In the rows where the file breaks after the word went out, srv had already changed. It
        // must be put back: the new route taken off again, or the dropped one restored.
        EXPECT_EQ(serverHeld, State("srv").hasCrossAntiBack) << "the server keeps what the store does not hold";
        EXPECT_TRUE(State("dev-A").hasCrossAntiBack) << "off line: it kept A->B";

        makeReadable();
        Site().SetOnline("dev-A", true);
        // The very save that failed is repeated; only the file and dev-A's connection differ.
        ASSERT_TRUE(save(row.disabling ? disabled : moved, &storedId));
        EXPECT_FALSE(State("dev-A").hasCrossAntiBack) << "dev-A still enforces A->B";
        conduit::AntiSubMarineBackCfg kept;
        EXPECT_FALSE(config->Get("dev-A", kept));
        EXPECT_FALSE(config->Get("dev-B", kept));
        // After a move srv holds the route, after disabling nothing does.
        EXPECT_EQ(!row.disabling, config->Get("srv", kept));
        EXPECT_TRUE(pending().empty());
        ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCQueryAntiInfoByModAndRule(stored));
        EXPECT_EQ(storedId, stored.IDAntiBack);
        // An ASSERT inside the file lambdas leaves only the lambda. Without this check the loop
        // would go on with a pending file in an unknown state.
        if (HasFatalFailure())
            return;
    }
}

// A pending file cut short (a disk that filled up under another program) is taken as holding
// nothing, kept aside for recovery, and the next write replaces it whole, leaving no temporary
// file behind.
TEST_F(CDoorRuleTest, AnUnreadablePendingFileIsReplacedWhole)
{
    const QString path = QString::fromStdString(CPendingDeviceWork::FilePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Cut off in the middle of a string, so it cannot be parsed as JSON at all.
        file.write("{\"antiPassbackUncleared\": [\"dev-");
    }
    // Damaged content reads as an empty list and does not fail the saves below, unlike a file that
    // cannot be opened.
    EXPECT_TRUE(CPendingDeviceWork::UnclearedAntiPassbackDevices().empty());
    MultiAntiBackParam first = Route(0, "dev-A;dev-B");
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(first));
    Site().SetOnline("dev-A", false);
    // Reversing the list moves the route to dev-B while dev-A is off line. That leaves a device to
    // remember and so forces a write of the file.
    MultiAntiBackParam moved = Route(0, "dev-B;dev-A");
    ASSERT_TRUE(Keel::CSingleton<CCrossDeviceAntiBackMgr>::Instance()->LGCCrossDeviceAntiBackSet(moved));
    const QJsonDocument doc = DoorwardTest::ReadJsonWithPython(path);
    EXPECT_EQ(QJsonArray({QStringLiteral("dev-A")}),
              doc.object().value(QStringLiteral("antiPassbackUncleared")).toArray());
    // The pattern also matches names with a suffix. Two files are expected, the new one and the
    // copy set aside; a temporary file with the same beginning would make it three.
    const QStringList left = QFileInfo(path).dir().entryList({QStringLiteral("PendingDeviceWork*")}, QDir::Files);
    ASSERT_EQ(2, left.size()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("PendingDeviceWork.json")));
}

// The file holds which devices still keep revoked rights: only its owner may read or change
// it, whatever the umask.
TEST_F(CDoorRuleTest, ThePendingFileIsWrittenForItsOwnerAlone)
{
    // With a umask of 0 the system removes no permission bits, so the mode found below is the one
    // the writing code asked for.
    DoorwardTest::CScopedUmask open(0);
    const std::string path = CPendingDeviceWork::FilePath();
    ASSERT_TRUE(CPendingDeviceWork::SetUnclearedAntiPassbackDevices({"dev-A"}));
    EXPECT_EQ(0600, DoorwardTest::ModeOf(path));
    // An older build's file, open to everyone, is replaced by one of its owner's.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0666));
    // A write through another setter must bring the file back to 0600 and still carry over the
    // anti-passback list. The setters share one file, so each has to keep the entries of the
    // others.
    ASSERT_TRUE(CPendingDeviceWork::SetFirstCardRevocations("dev-A", {"C-1"}));
    EXPECT_EQ(0600, DoorwardTest::ModeOf(path));
    const QJsonDocument doc = DoorwardTest::ReadJsonWithPython(QString::fromStdString(path));
    EXPECT_EQ(QJsonArray({QStringLiteral("dev-A")}),
              doc.object().value(QStringLiteral("antiPassbackUncleared")).toArray());
}

// What a damaged file held can still be recovered: it is set aside, byte for byte, under a name
// that a warning gives, before anything new is written; a file that exists but cannot be read
// is never overwritten, and every change fails until it can be read again.
TEST_F(CDoorRuleTest, ADamagedPendingFileIsKeptAsideAndAnUnreadableOneIsNeverOverwritten)
{
    const QString path = QString::fromStdString(CPendingDeviceWork::FilePath());
    const QDir folder = QFileInfo(path).dir();
    // Breaks off inside a list of revocations. The exact bytes matter, as they are compared with
    // the copy later.
    const QByteArray damaged = "{\"firstCardRevocations\": {\"dev-A\": [\"C-1\", \"C-";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // Starts before the change, so that a warning given while the file is set aside is caught.
    Keel::Testing::LogCapture log;
    // The entry written is of a different kind from the damaged one: any change to the file has to
    // set the old content aside first.
    ASSERT_TRUE(CPendingDeviceWork::SetFloorDiffering("dev-B", true));
    const QStringList kept = folder.entryList({QStringLiteral("PendingDeviceWork.damaged-*.json")}, QDir::Files);
    ASSERT_EQ(1, kept.size());
    QFile copy(folder.filePath(kept.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged, copy.readAll());
    // Looks for the copy's actual file name in an entry of level Warn; a general message without
    // the name would not tell anyone where to find the data.
    bool warned = false;
    for (const Keel::Testing::LogCapture::Entry& e : log.Entries())
        warned = warned || (e.level == Keel::details::LogLevel::Warn &&
                            e.text.find(kept.first().toStdString()) != std::string::npos);
    EXPECT_TRUE(warned) << "a warning names the kept copy";
    EXPECT_TRUE(CPendingDeviceWork::IsFloorDiffering("dev-B"));

    ASSERT_TRUE(QFile::remove(path));
    // Takes the place of the valid file just removed, so the cases below meet a path that exists
    // but cannot be read.
    ASSERT_TRUE(DoorwardTest::MakeUnreadableFile(path.toStdString()));
    struct Row {
        const char* name;
        std::function<bool()> change;
    };
    // One change for each setter. They only clear or empty something, and must fail all the same:
    // what the file holds is unknown, so even these cannot be written without risking the other
    // entries.
    const Row rows[] = {
        {"first-card revocations", [] { return CPendingDeviceWork::SetFirstCardRevocations("dev-A", {}); }},
        {"floor layout", [] { return CPendingDeviceWork::SetFloorDiffering("dev-A", false); }},
        {"anti-passback devices", [] { return CPendingDeviceWork::SetUnclearedAntiPassbackDevices({}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.change());
        struct stat st {};
        ASSERT_EQ(0, ::lstat(path.toStdString().c_str(), &st));
        EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "left as it was";
    }
    // Still the one copy from before: an unreadable file is not set aside as a damaged one would
    // be.
    EXPECT_EQ(1, folder.entryList({QStringLiteral("PendingDeviceWork.damaged-*.json")}, QDir::Files).size());
}

} // namespace
