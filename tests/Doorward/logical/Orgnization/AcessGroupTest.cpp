// Access groups and their store over a fresh access-control database: rows first, memory only
// when the rows were written, notices last; the rights a group gives a card.
#include "StoreTestSupport.h"

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Doorward::AccessGroupDoorRecord;
using Doorward::CAccessGroupMgrObserver;
using Doorward::CAccessGroupObserver;
using Doorward::CAcessGroup;
using Doorward::CAcessGroupManager;
using Doorward::CardAuthorities;
using Doorward::CRefPtr;
using DoorwardTest::CNoticeRecorder;
using DoorwardTest::FlushNotices;

// The store is one process-wide singleton, so a group added in one table row stays visible to the
// next row until it is deleted. Loops that count groups or collect rights rely on this clean-up.
CAcessGroupManager& Groups()
{
    return *Keel::CSingleton<CAcessGroupManager>::Instance();
}

// Row counts are read from the tables through CountRows, not from the groups, so a test can tell a
// change that reached memory only from one that reached the database.
class AcessGroupTest : public DoorwardTest::CStoreTest {
protected:
    // Makes the table refuse one kind of statement until the returned guard goes.
    struct Refusal {
        // Null until Refuse has filled the guard in; a guard without a test drops nothing when it
        // goes.
        AcessGroupTest* test = nullptr;
        std::string name;
        // Dropping the trigger in the destructor ends the refusal at the end of the enclosing
        // block, even when a check in that block has failed.
        ~Refusal()
        {
            if (test)
                test->Raw().Execute("DROP TRIGGER " + name);
        }
    };
    std::unique_ptr<Refusal> Refuse(const std::string& table, const std::string& op)
    {
        // A row that wants no refusal passes an empty table name and gets a null guard, so refused
        // and plain rows run through the same code.
        if (table.empty())
            return nullptr;
        // The condition "1" holds for every row, so the table refuses the whole statement kind,
        // not just selected rows.
        RefuseRowsWhere(table, op, "1");
        auto r = std::make_unique<Refusal>();
        r->test = this;
        // This must spell the trigger's name as RefuseRowsWhere creates it, for example
        // refuse_DELETE_AccessGroupObject. With another name the drop would miss, and the refusal
        // would reach into later steps.
        r->name = "refuse_" + op + "_" + table;
        return r;
    }

    // A group with door 7 on "devA", the whole device "devW" and the person "P1".
    CRefPtr<CAcessGroup> FilledGroup(const std::string& name = "Group")
    {
        // The name can be chosen because some tests look groups up by it. Template "T1" and
        // organisation "org1" are the starting values that later checks compare against.
        CRefPtr<CAcessGroup> g = Groups().AddAcessGroup(name, "T1", "remark", "org1", false);
        EXPECT_TRUE(g);
        // The failure is already recorded by the line above; returning the null pointer leaves it
        // to the caller's ASSERT to stop the test before the group is used.
        if (!g)
            return g;
        EXPECT_TRUE(g->AddDoor(7, "devA", false));
        EXPECT_TRUE(g->AddDevice("devW", false));
        EXPECT_TRUE(g->AddPersonel("P1", true, false));
        // The adds above post notices of their own. Delivering them here keeps them out of the
        // recorder that a caller registers afterwards.
        EXPECT_TRUE(FlushNotices());
        return g;
    }

    int ObjectRows(const std::string& groupId)
    {
        // Doors and whole devices share this table, one row each, which is why a filled group
        // counts 2: door 7 and "devW".
        return CountRows("AccessGroupObject", "AccessGroupID = ?", {groupId});
    }
    int PersonRows(const std::string& groupId)
    {
        return CountRows("AccessGroupPersonel", "AccessGroupID = ?", {groupId});
    }
};

// Each row runs one act on a freshly filled group and compares the return value, the notice types,
// the row counts and the group's memory. A refused or pointless act must return false, post
// nothing and leave both tables and memory as they were.
TEST_F(AcessGroupTest, ChangesWriteFirstThenMemoryThenNotice)
{
    using Check = std::function<void(CAcessGroup&)>;
    struct Row {
        const char* name;
        std::string refuseTable; // empty: the table takes everything
        std::string refuseOp;
        std::function<bool(CAcessGroup&)> act;
        bool result;
        // Types of the notices expected, in order; empty means the act must stay silent. In the
        // rows below 1 follows an added door, 4 a removed whole device, 6 a removed person, 7 a
        // new template, 8 a new name, 9 a download state and 10 the removal of all members.
        std::vector<int> kinds;
        int objectRows; // after the act; the filled group has 2
        int personRows; // the filled group has 1
        // May be null where the return value and the row counts already say enough.
        Check check;
    };
    // A door is held by its number alone: adding 7 on "devB" fails while 7 is held on "devA", and
    // the device stays "devA". Setting a value again differs by property: the current name is
    // turned down with false and no notice, while the current download state returns true and is
    // announced once more.
    const Row rows[] = {
        {"adding a held door",
         "",
         "",
         [](CAcessGroup& g) { return g.AddDoor(7, "devB", false); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetDoorDeviceID(7), "devA"); }},
        {"adding a door",
         "",
         "",
         [](CAcessGroup& g) { return g.AddDoor(2, "devA", true); },
         true,
         {1},
         3,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetDoorDeviceID(2), "devA"); }},
        {"adding a door the table refuses",
         "AccessGroupObject",
         "INSERT",
         [](CAcessGroup& g) { return g.AddDoor(3, "devA", false); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_FALSE(g.HasDoor(3)); }},
        {"adding a held whole device",
         "",
         "",
         [](CAcessGroup& g) { return g.AddDevice("devW", false); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_TRUE(g.HasDevice("devW")); }},
        {"adding a person without notice",
         "",
         "",
         [](CAcessGroup& g) { return g.AddPersonel("P2", false, false); },
         true,
         {},
         2,
         2,
         [](CAcessGroup& g) { EXPECT_TRUE(g.HasPersonel("P2")); }},
        {"adding a held person",
         "",
         "",
         [](CAcessGroup& g) { return g.AddPersonel("P1", true, true); },
         false,
         {},
         2,
         1,
         nullptr},
        {"removing a person the table refuses",
         "AccessGroupPersonel",
         "DELETE",
         [](CAcessGroup& g) { return g.RemovePersonel("P1", true); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_TRUE(g.HasPersonel("P1")); }},
        {"removing a person",
         "",
         "",
         [](CAcessGroup& g) { return g.RemovePersonel("P1", true); },
         true,
         {6},
         2,
         0,
         [](CAcessGroup& g) { EXPECT_FALSE(g.HasPersonel("P1")); }},
        {"removing a door not held", "", "", [](CAcessGroup& g) { return g.RemoveDoor(8); }, false, {}, 2, 1, nullptr},
        {"removing a whole device",
         "",
         "",
         [](CAcessGroup& g) { return g.RemoveDevice("devW"); },
         true,
         {4},
         1,
         1,
         [](CAcessGroup& g) { EXPECT_FALSE(g.HasDevice("devW")); }},
        {"renaming to the current name",
         "",
         "",
         [](CAcessGroup& g) { return g.SetGroupName("Group"); },
         false,
         {},
         2,
         1,
         nullptr},
        {"renaming refused by the table",
         "AccessGroup",
         "UPDATE",
         [](CAcessGroup& g) { return g.SetGroupName("New"); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetGroupName(), "Group"); }},
        {"renaming",
         "",
         "",
         [](CAcessGroup& g) { return g.SetGroupName("New"); },
         true,
         {8},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetGroupName(), "New"); }},
        {"a new template",
         "",
         "",
         [](CAcessGroup& g) { return g.SetPlanTemplate("T9"); },
         true,
         {7},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetPlanTemplate(), "T9"); }},
        {"a new remark posts nothing",
         "",
         "",
         [](CAcessGroup& g) { return g.SetRemark("r2"); },
         true,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetRemark(), "r2"); }},
        {"the current download state is announced again",
         "",
         "",
         [](CAcessGroup& g) { return g.SetDownloadStatus(1); },
         true,
         {9},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetDownloadStatus(), 1); }},
        {"a download state the table refuses",
         "AccessGroup",
         "UPDATE",
         [](CAcessGroup& g) { return g.SetDownloadStatus(2); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetDownloadStatus(), 1); }},
        {"an organisation text the table refuses",
         "AccessGroup",
         "UPDATE",
         [](CAcessGroup& g) { return g.SetOrgnizationGuid("org1@org2", 2); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) { EXPECT_EQ(g.GetOrgnizationGuid(), "org1"); }},
        {"removing all members when the object rows are refused",
         "AccessGroupObject",
         "DELETE",
         [](CAcessGroup& g) { return g.RemoveAllMembers(); },
         false,
         {},
         2,
         1,
         [](CAcessGroup& g) {
             // Only the object rows are refused here, yet the person has to survive too, in memory
             // and as its one row. Removing all members covers two tables and must stand or fall
             // as a whole.
             EXPECT_TRUE(g.HasPersonel("P1"));
             EXPECT_TRUE(g.HasDoor(7));
         }},
        {"removing all members",
         "",
         "",
         [](CAcessGroup& g) { return g.RemoveAllMembers(); },
         true,
         {10},
         0,
         0,
         [](CAcessGroup& g) {
             // GetDoors also lists whole devices, so an empty result shows that "devW" has gone
             // along with door 7.
             std::vector<AccessGroupDoorRecord> doors;
             g.GetDoors(doors);
             EXPECT_TRUE(doors.empty());
             EXPECT_FALSE(g.HasPersonel("P1"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new group for each row keeps the expected counts independent of what earlier acts did;
        // each one starts with 2 object rows and 1 person row.
        CRefPtr<CAcessGroup> group = FilledGroup();
        ASSERT_TRUE(group);
        CNoticeRecorder<CAccessGroupObserver> observer;
        group->RegisterObserver(&observer);
        {
            // The refusal covers the act alone. It has to be gone before the group is deleted at
            // the end of the loop, because a table still refusing DELETE would make that deletion
            // fail.
            auto refusal = Refuse(row.refuseTable, row.refuseOp);
            EXPECT_EQ(row.act(*group), row.result);
        }
        // Notices are delivered apart from the call that posts them, so the recorder is complete
        // only after the flush. Without it, an empty list would not prove that the act was silent.
        ASSERT_TRUE(FlushNotices());
        EXPECT_EQ(observer.Types(), row.kinds);
        EXPECT_EQ(ObjectRows(group->GetAcessGroupID()), row.objectRows);
        EXPECT_EQ(PersonRows(group->GetAcessGroupID()), row.personRows);
        // Calling an empty std::function throws std::bad_function_call, hence the test first.
        if (row.check)
            row.check(*group);
        // The recorder is local to this iteration and must be off the group before it is
        // destroyed. Deleting the group below posts a notice to the group's observers as well.
        group->SyncUnregisterObserver(&observer);
        EXPECT_TRUE(Groups().DeleteAcessGroup(group->GetAcessGroupID()));
    }
}

// The four changes use each kind of payload. A door travels as a number in nDoorID with an empty
// object id; a device or person travels in strObjectID with door -1; a download state fills
// nDownloadStatus only.
TEST_F(AcessGroupTest, NoticesCarryTheirFields)
{
    CRefPtr<CAcessGroup> group = FilledGroup();
    ASSERT_TRUE(group);
    CNoticeRecorder<CAccessGroupObserver> observer;
    group->RegisterObserver(&observer);
    ASSERT_TRUE(group->AddDoor(4, "devA", true));
    ASSERT_TRUE(group->AddDevice("devX", true));
    ASSERT_TRUE(group->AddPersonel("P9", true, true));
    ASSERT_TRUE(group->SetDownloadStatus(4));
    ASSERT_TRUE(FlushNotices());
    const auto params = observer.Params();
    // This has to be an ASSERT: the loop below runs over the notices received and indexes the four
    // expected entries with the same counter, so a fifth notice would read past the array.
    ASSERT_EQ(params.size(), 4u);
    struct Expect {
        int type;
        std::string object;
        int objectType, door, status;
        bool newGroup;
    };
    // The object type is 1 for a door, 2 for a whole device and 0 for notices about neither. The
    // last flag repeats the true passed to the three adds; SetDownloadStatus takes no such flag,
    // and its notice carries false.
    const Expect expected[] = {
        {1, "", 1, 4, 0, true}, {3, "devX", 2, -1, 0, true}, {5, "P9", 0, -1, 0, true}, {9, "", 0, -1, 4, false}};
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(params[i].nType, expected[i].type);
        EXPECT_EQ(params[i].strGroupID, group->GetAcessGroupID());
        EXPECT_EQ(params[i].strObjectID, expected[i].object);
        EXPECT_EQ(params[i].nObjectType, expected[i].objectType);
        EXPECT_EQ(params[i].nDoorID, expected[i].door);
        EXPECT_EQ(params[i].nDownloadStatus, expected[i].status);
        EXPECT_EQ(params[i].bNewGroup, expected[i].newGroup);
    }
    // The state announced by the notice must also be the one in the group's row.
    EXPECT_EQ(CountRows("AccessGroup", "AcessGroupID = ? AND DownloadStatus = 4", {group->GetAcessGroupID()}), 1);
    group->SyncUnregisterObserver(&observer);
}

// The rows are written directly through the sessions, in a deliberately awkward order, and then
// loaded by Init. This pins down what loading sorts, merges and skips, which callers see as the
// order of doors, devices and persons.
TEST_F(AcessGroupTest, LoadedMembersComeInTheirOrders)
{
    ASSERT_TRUE(Doorward::AccessGroupSession::AddAccessGroup("G1", "Name", "T1", "", "org"));
    // Builds one object row for group G1. Type 1 is a single door; type 2 is a whole device,
    // stored with door -1 because no one door applies.
    auto object = [](int door, const std::string& device, int type) {
        Doorward::AccessGroupObjectInfo o;
        Doorward::DBSessionUtil::CopyFixedText(o.AccessGroupID, "G1");
        o.DoorID = door;
        Doorward::DBSessionUtil::CopyFixedText(o.DeviceID, device);
        o.ObjectType = type;
        return o;
    };
    // The order of insertion matters: door 7 arrives first on "devA" and again on "devC", so the
    // load has to keep "devA" and drop the later row.
    for (const auto& o : {object(7, "devA", 1), object(2, "devB", 1), object(7, "devC", 1), object(-1, "devW", 2),
                          object(5, "devA", 1)})
        ASSERT_TRUE(Doorward::AccessGroupObjectSession::AddAccessGroupObject(o));
    ASSERT_TRUE(Doorward::AccessGroupPersonelSession::AddAccessGroupPersonel("P1", "G1"));
    // The table accepts a row with an empty person id, so it is the load that has to pass over it.
    ASSERT_TRUE(Doorward::AccessGroupPersonelSession::AddAccessGroupPersonel("", "G1"));
    ASSERT_TRUE(Doorward::AccessGroupPersonelSession::AddAccessGroupPersonel("P2", "G1"));
    // The sessions wrote past the store, which learns of G1 and its members only by reading the
    // tables here.
    Groups().Init();

    CRefPtr<CAcessGroup> g = Groups().GetAcessGroupByID("G1");
    ASSERT_TRUE(g);
    std::vector<AccessGroupDoorRecord> doors;
    g->GetDoors(doors);
    // Whole devices are noted as -1, so that the order of doors and devices can be compared in one
    // list.
    std::vector<std::pair<int, std::string>> seen;
    for (const auto& d : doors)
        seen.emplace_back(d.ObjectType == 2 ? -1 : d.DoorID, d.DeviceID);
    // Ascending doors, a door met twice keeping its first device, then the whole devices.
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{2, "devB"}, {5, "devA"}, {7, "devA"}, {-1, "devW"}}));
    // An unknown door answers with an empty device id, not with an error.
    EXPECT_EQ(g->GetDoorDeviceID(3), "");

    // The vector starts with door 5 already in it. The result {5, 7} shows that the lookup appends
    // to what it is given and does not add a door that is there already.
    std::vector<int> devADoors{5};
    g->GetDoorsOfDevice("devA", devADoors);
    EXPECT_EQ(devADoors, (std::vector<int>{5, 7}));
    std::vector<std::string> all;
    // One vector is passed for both results, so neither may be cleared once the other has been
    // filled. Walking doors 2, 5 and 7 gives "devB", "devA" and "devA" again, which is listed
    // once, and then the whole device "devW". "devC" is absent because its row for door 7 was
    // dropped.
    g->GetDeviceIDs(all, all);
    EXPECT_EQ(all, (std::vector<std::string>{"devB", "devA", "devW"}));
    std::vector<std::string> persons;
    g->GetPersonelIDs(persons);
    EXPECT_EQ(persons, (std::vector<std::string>{"P1", "P2"})); // the empty id is skipped
}

// A card reaches a group only through its holder: card to person, person to group, group to doors.
// The fixture therefore needs persons and cards in place before any group is asked for rights.
class AcessGroupRightsTest : public AcessGroupTest {
protected:
    void SetUp() override
    {
        AcessGroupTest::SetUp();
        // Person P holds card C; person Q holds card K but is in no group.
        for (const char* person : {"P", "Q"}) {
            Doorward::PersonelInfo info;
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelID, person);
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, person);
            ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(info));
        }
        for (auto [card, holder, no] : {std::make_tuple("C", "P", "1001"), std::make_tuple("K", "Q", "1002")}) {
            Doorward::CardInfo info;
            Doorward::DBSessionUtil::CopyFixedText(info.CardID, card);
            Doorward::DBSessionUtil::CopyFixedText(info.CardHolderID, holder);
            Doorward::DBSessionUtil::CopyFixedText(info.CardNo, no);
            ASSERT_TRUE(Doorward::CardTableSession::AddCard(info));
        }
        // The rows above went in through the sessions, so both managers have to read them now; the
        // rights lookups start from a card id and need its holder.
        Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
        Keel::CSingleton<Doorward::CPersonelManager>::Instance()->Init();
    }

    // A group in the given state holding person P and door 1 of "D" (and door 9 of "E").
    CRefPtr<CAcessGroup> RightsGroup(int state, const std::string& plan, const std::string& person = "P")
    {
        // The group is named after its template, for example "GT2" for "T2", so groups with
        // different templates also differ in name.
        CRefPtr<CAcessGroup> g = Groups().AddAcessGroup("G" + plan, plan, "", "", false);
        EXPECT_TRUE(g);
        EXPECT_TRUE(g->AddDoor(1, "D", false));
        EXPECT_TRUE(g->AddDoor(9, "E", false));
        EXPECT_TRUE(g->AddPersonel(person, false, false));
        // The state is set last, so the group ends in exactly the state asked for. State 1, which
        // a new group already has, is accepted as well, so this check also holds for the "not
        // downloaded" row.
        EXPECT_TRUE(g->SetDownloadStatus(state));
        return g;
    }
};

// Rights and membership are separate questions. The download state decides whether a group
// contributes doors to a card, while the card counts as a member in all seven states.
TEST_F(AcessGroupRightsTest, OnlySucceededModifiedAndPartlySucceededGroupsGiveRights)
{
    struct Row {
        const char* name;
        int state;
        bool givesRights;
    };
    const Row rows[] = {
        {"not downloaded", 1, false},  {"download succeeded", 2, true},
        {"download failed", 3, false}, {"modified", 4, true},
        {"delete", 5, false},          {"partly succeeded", 6, true},
        {"exception", 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CAcessGroup> g = RightsGroup(row.state, "T" + std::to_string(row.state));
        CardAuthorities rights;
        // Only doors of the device asked for are returned. In state 2 the answer for "D" is door 1
        // with template "T2"; door 9 belongs to "E" and must not appear.
        Groups().GetDeviceCardAuthorities("C", "D", rights, {});
        const CardAuthorities expected =
            row.givesRights ? CardAuthorities{{1, {g->GetPlanTemplate()}}} : CardAuthorities{};
        EXPECT_EQ(rights, expected);
        // Card C is in the group through its holder P. Card K belongs to Q, who is not a member,
        // so it stays outside whatever the state.
        EXPECT_TRUE(Groups().IsCardInAcessGroup("C", g));
        EXPECT_FALSE(Groups().IsCardInAcessGroup("K", g));
        // Without this the group of state 2 would still give card C its rights when the row for
        // state 3 expects none.
        EXPECT_TRUE(Groups().DeleteAcessGroup(g->GetAcessGroupID()));
    }
}

TEST_F(AcessGroupRightsTest, TemplatesPerDoorAreDistinctAndExclusionsHold)
{
    // Groups a and b both hold person P and both use "T1", overlapping on door 1 of "D". Only b
    // has door 3 there, and only a has door 9 on "E", so each expected answer shows which groups
    // contributed.
    CRefPtr<CAcessGroup> a = RightsGroup(2, "T1");
    CRefPtr<CAcessGroup> b = Groups().AddAcessGroup("second", "T1", "", "", false);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->AddDoor(1, "D", false));
    ASSERT_TRUE(b->AddDoor(3, "D", false));
    ASSERT_TRUE(b->AddPersonel("P", false, false));
    // State 6 is one of those that give rights; in its initial state 1 the group would add nothing
    // and the overlap would go untested.
    ASSERT_TRUE(b->SetDownloadStatus(6));
    // Group c covers the same doors as a but holds person Q, so "T2" may show up for card K and
    // never for card C.
    CRefPtr<CAcessGroup> c = RightsGroup(4, "T2", "Q");

    struct Row {
        const char* name;
        std::string card;
        std::string device;
        std::vector<std::string> excluded;
        CardAuthorities expected;
    };
    // Door 1 is given by a and b with the same template, which must be listed once. Excluding b
    // takes door 3 away but leaves door 1, because a still gives it; excluding both leaves
    // nothing.
    const Row rows[] = {
        {"two groups, one template on door 1", "C", "D", {}, {{1, {"T1"}}, {3, {"T1"}}}},
        {"another device", "C", "E", {}, {{9, {"T1"}}}},
        {"the second group excluded", "C", "D", {b->GetAcessGroupID()}, {{1, {"T1"}}}},
        {"both excluded", "C", "D", {a->GetAcessGroupID(), b->GetAcessGroupID()}, {}},
        {"a card of a person in another group", "K", "D", {}, {{1, {"T2"}}}},
        {"an unknown card", "nope", "D", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CardAuthorities rights;
        Groups().GetDeviceCardAuthorities(row.card, row.device, rights, row.excluded);
        EXPECT_EQ(rights, row.expected);
    }
}

TEST_F(AcessGroupTest, StoreAnnouncesAddsAndDeletesOnce)
{
    CNoticeRecorder<CAccessGroupMgrObserver> observer;
    Groups().RegisterObserver(&observer);
    // The pages carry these records in queued signals, under their qualified names.
    EXPECT_NE(QMetaType::type("Doorward::CAccessGroupObserver::Param"), QMetaType::UnknownType);
    // QMetaType::type answers UnknownType for a name that was never registered, and Qt cannot
    // queue a signal argument of such a type.
    EXPECT_NE(QMetaType::type("Doorward::CAccessGroupMgrObserver::Param"), QMetaType::UnknownType);
    // The last argument comes back as bFromGuide in the store's notice. It does not change the
    // initial state, which is 1 in memory and in the table.
    CRefPtr<CAcessGroup> guide = Groups().AddAcessGroup("FromGuide", "T", "", "", true);
    CRefPtr<CAcessGroup> page = Groups().AddAcessGroup("FromPage", "T", "", "", false);
    ASSERT_TRUE(guide && page);
    EXPECT_EQ(guide->GetDownloadStatus(), 1);
    EXPECT_EQ(CountRows("AccessGroup", "AcessGroupID = ? AND DownloadStatus = 1", {guide->GetAcessGroupID()}), 1);
    // Gives the group a person row, so that the deletion below has a member row to take away.
    ASSERT_TRUE(page->AddPersonel("P1", false, false));
    CNoticeRecorder<CAccessGroupObserver> groupObserver;
    page->RegisterObserver(&groupObserver);

    // Of the three deletions only the second finds a group. The unknown id and the repeated one
    // must return false and post nothing, which leaves three store notices in all: two adds and
    // one delete.
    EXPECT_FALSE(Groups().DeleteAcessGroup("unknown"));
    EXPECT_TRUE(Groups().DeleteAcessGroup(page->GetAcessGroupID()));
    EXPECT_FALSE(Groups().DeleteAcessGroup(page->GetAcessGroupID()));
    ASSERT_TRUE(FlushNotices());

    const auto params = observer.Params();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].nType, 1);
    EXPECT_EQ(params[0].strGroupName, "FromGuide");
    EXPECT_TRUE(params[0].bFromGuide);
    EXPECT_EQ(params[1].nType, 1);
    EXPECT_FALSE(params[1].bFromGuide);
    EXPECT_EQ(params[2].nType, 2);
    EXPECT_EQ(params[2].strGroupID, page->GetAcessGroupID());
    // The delete notice identifies the group by id alone, so an observer that wants to show the
    // name must have kept it.
    EXPECT_EQ(params[2].strGroupName, "");
    // Deleting through the store tells the group's own observers with the same type 10 that the
    // removal of all members uses.
    EXPECT_EQ(groupObserver.Types(), std::vector<int>{10});

    // The page still holds the deleted group: whole, invalid, and out of the store.
    EXPECT_FALSE(page->IsValid());
    EXPECT_EQ(page->GetGroupName(), "FromPage");
    EXPECT_FALSE(Groups().GetAcessGroupByID(page->GetAcessGroupID()));
    EXPECT_EQ(PersonRows(page->GetAcessGroupID()), 0);
    // A group that is not in the store reads as state 0, which is none of the states 1 to 7, and
    // setting its state is turned down.
    EXPECT_EQ(Groups().GetAcessGroupDownloadStatus(page->GetAcessGroupID()), 0);
    EXPECT_FALSE(Groups().SetAcessGroupDownloadStatus(page->GetAcessGroupID(), 2));
    page->SyncUnregisterObserver(&groupObserver);
    Groups().SyncUnregisterObserver(&observer);
}

// Deleting a group touches three tables, and each delete row makes a different one refuse.
// Whichever it is, the rows of the other two must still be there afterwards, so the deletion may
// not take effect piecemeal.
TEST_F(AcessGroupTest, StoreOverFailingTableKeepsMemoryAndStaysSilent)
{
    CRefPtr<CAcessGroup> kept = FilledGroup("Kept");
    ASSERT_TRUE(kept);
    CNoticeRecorder<CAccessGroupMgrObserver> observer;
    CNoticeRecorder<CAccessGroupObserver> groupObserver;
    Groups().RegisterObserver(&observer);
    kept->RegisterObserver(&groupObserver);
    struct Row {
        const char* name;
        std::string table, op;
        std::function<bool()> act;
    };
    // The delete lambdas below capture this id by reference, so it has to be declared before them
    // and outlive the loop.
    const std::string id = kept->GetAcessGroupID();
    const Row rows[] = {
        {"adding", "AccessGroup", "INSERT", [] { return bool(Groups().AddAcessGroup("New", "T", "", "", false)); }},
        {"deleting the row", "AccessGroup", "DELETE", [&] { return Groups().DeleteAcessGroup(id); }},
        {"deleting the persons", "AccessGroupPersonel", "DELETE", [&] { return Groups().DeleteAcessGroup(id); }},
        {"deleting the objects", "AccessGroupObject", "DELETE", [&] { return Groups().DeleteAcessGroup(id); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // The guard goes at the end of this block, so the checks that follow read tables that
            // work normally again.
            auto refusal = Refuse(row.table, row.op);
            EXPECT_FALSE(row.act());
        }
        ASSERT_TRUE(FlushNotices());
        // The recorders are never emptied between rows, so a stray notice from one row would also
        // fail the rows after it.
        EXPECT_TRUE(observer.Types().empty());
        EXPECT_TRUE(groupObserver.Types().empty());
        EXPECT_EQ(Groups().GetAcessGroupCount(), 1);
        // Comparing the pointers shows that the store kept the very same object and did not
        // replace it with a rebuilt copy.
        EXPECT_EQ(Groups().GetAcessGroupByID(id).get(), kept.get());
        EXPECT_TRUE(kept->IsValid());
        EXPECT_TRUE(kept->HasPersonel("P1"));
        EXPECT_TRUE(kept->HasDoor(7));
        // Counted without a condition, so a row left behind by the refused "New" group would show
        // up here.
        EXPECT_EQ(CountRows("AccessGroup"), 1);
        EXPECT_EQ(ObjectRows(id), 2);
        EXPECT_EQ(PersonRows(id), 1);
    }
    kept->SyncUnregisterObserver(&groupObserver);
    Groups().SyncUnregisterObserver(&observer);
}

TEST_F(AcessGroupTest, ReleaseKeepsHeldGroupsAndSecondInitDuplicatesNothing)
{
    CRefPtr<CAcessGroup> held = FilledGroup("Held");
    ASSERT_TRUE(FilledGroup("Other"));
    // UnInit empties the store but not the tables, as the later loads show. A group that someone
    // still references keeps its name and members.
    Groups().UnInit();
    EXPECT_EQ(Groups().GetAcessGroupCount(), 0);
    EXPECT_FALSE(Groups().GetAcessGroupByName("Held"));
    EXPECT_EQ(held->GetGroupName(), "Held");
    EXPECT_TRUE(held->HasDoor(7));

    // A table that cannot be read loads nothing and leaves the store as it was.
    ASSERT_TRUE(Raw().Execute("ALTER TABLE AccessGroup RENAME TO AccessGroupAside"));
    Groups().Init();
    EXPECT_EQ(Groups().GetAcessGroupCount(), 0);
    ASSERT_TRUE(Raw().Execute("ALTER TABLE AccessGroupAside RENAME TO AccessGroup"));

    // Round 0 loads into an empty store. Round 1 calls Init on the loaded store and then goes
    // through UnInit and Init once more before the counts are taken; both rounds must end with the
    // same 2 groups.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Groups().Init();
        if (round == 1) {
            Groups().UnInit();
            Groups().Init();
        }
        EXPECT_EQ(Groups().GetAcessGroupCount(), 2);
        CRefPtr<CAcessGroup> reloaded = Groups().GetAcessGroupByName("Held");
        ASSERT_TRUE(reloaded);
        // Loading builds new objects. A group held from before the release is no longer the one
        // the store works with, even though both carry the same name.
        EXPECT_NE(reloaded.get(), held.get());
        std::vector<std::string> persons;
        reloaded->GetPersonelIDs(persons);
        EXPECT_EQ(persons, std::vector<std::string>{"P1"});
        std::vector<AccessGroupDoorRecord> doors;
        reloaded->GetDoors(doors);
        // One entry for door 7 and one for the whole device "devW"; a load that doubled members
        // would give more.
        EXPECT_EQ(doors.size(), 2u);
        std::vector<CRefPtr<CAcessGroup>> byDoor;
        EXPECT_TRUE(Groups().GetAcessGroupsByDoor(byDoor, 7));
        // Both "Held" and "Other" were filled with door 7. The vector is new in each round because
        // the lookups append to it.
        EXPECT_EQ(byDoor.size(), 2u);
        EXPECT_EQ(Groups().GetDoorAcessGroupCount(7), 2);
    }
}

// The boolean answer tells whether the vector holds anything after the lookup, not whether the
// lookup matched. A caller that wants to know about matches must pass an empty vector.
TEST_F(AcessGroupTest, LookupsAppendAndAnswerForTheWholeVector)
{
    CRefPtr<CAcessGroup> a = FilledGroup("A");
    CRefPtr<CAcessGroup> b = FilledGroup("B");
    // Only B moves to another template and state, so the template and state lookups can tell the
    // two groups apart while door, device and person match both.
    ASSERT_TRUE(b->SetPlanTemplate("T2"));
    ASSERT_TRUE(b->SetDownloadStatus(3));
    struct Row {
        const char* name;
        std::function<bool(std::vector<CRefPtr<CAcessGroup>>&)> lookup;
        std::set<std::string> expected; // names found
    };
    const Row rows[] = {
        {"by door", [](auto& v) { return Groups().GetAcessGroupsByDoor(v, 7); }, {"A", "B"}},
        {"by an unknown door", [](auto& v) { return Groups().GetAcessGroupsByDoor(v, 70); }, {}},
        {"by whole device", [](auto& v) { return Groups().GetAcessGroupsByDevice(v, "devW"); }, {"A", "B"}},
        {"a door's device is no whole device", [](auto& v) { return Groups().GetAcessGroupsByDevice(v, "devA"); }, {}},
        {"by person", [](auto& v) { return Groups().GetAcessGroupsByPersonel(v, "P1"); }, {"A", "B"}},
        {"by template", [](auto& v) { return Groups().GetAcessGroupsByPlanTemplate(v, "T2"); }, {"B"}},
        {"by state 1 with 4 and 6", [](auto& v) { return Groups().GetAcessGroupsByDownloadStatus(v, 1, {}); }, {"A"}},
        {"by state 3", [](auto& v) { return Groups().GetAcessGroupsByDownloadStatus(v, 3, {}); }, {"B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CRefPtr<CAcessGroup>> found;
        EXPECT_EQ(row.lookup(found), !row.expected.empty());
        // Names are collected in a set because the order of the groups found is not part of the
        // check.
        std::set<std::string> names;
        for (const auto& g : found)
            names.insert(g->GetGroupName());
        EXPECT_EQ(names, row.expected);
        // A vector that already holds a group answers true, whatever matched.
        std::vector<CRefPtr<CAcessGroup>> prefilled{a};
        EXPECT_TRUE(row.lookup(prefilled));
        // The lookups do not look for a group that is in the vector already. By door, the
        // prefilled {A} becomes A, A, B: the 2 found plus 1.
        EXPECT_EQ(prefilled.size(), found.size() + 1);
    }
    std::vector<std::string> undownloaded;
    // A is in state 1 and B in state 3, and both count as not downloaded.
    EXPECT_TRUE(Groups().GetUndownloadedAcessGroupIDs(undownloaded));
    EXPECT_EQ(std::set<std::string>(undownloaded.begin(), undownloaded.end()),
              (std::set<std::string>{a->GetAcessGroupID(), b->GetAcessGroupID()}));
    EXPECT_EQ(Groups().GetAcessGroupByName("B").get(), b.get());
    // Names match exactly, including case. The organisation text is likewise compared whole, so
    // "org" does not find "org1".
    EXPECT_FALSE(Groups().GetAcessGroupByName("b"));
    EXPECT_TRUE(Groups().GetAcessGroupByOrgnization("org1"));
    EXPECT_FALSE(Groups().GetAcessGroupByOrgnization("org"));
}

// Many threads adding the same member at once: one of them wins, one row, one notice.
TEST_F(AcessGroupTest, ConcurrentAddsOfOneMemberLeaveOneRow)
{
    struct Row {
        const char* name;
        std::function<bool(CAcessGroup&)> add;
        int objectRows, personRows;
        std::vector<int> kinds;
    };
    // A door and a whole device each leave one object row and no person row, a person the reverse.
    // Each of the three posts a single notice, from the add that won.
    const Row rows[] = {
        {"a door", [](CAcessGroup& g) { return g.AddDoor(3, "devA", false); }, 1, 0, {1}},
        {"a whole device", [](CAcessGroup& g) { return g.AddDevice("devX", false); }, 1, 0, {3}},
        {"a person", [](CAcessGroup& g) { return g.AddPersonel("P7", true, false); }, 0, 1, {5}},
    };
    constexpr int kThreads = 8;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CAcessGroup> g = Groups().AddAcessGroup(row.name, "T", "", "", false);
        ASSERT_TRUE(g);
        CNoticeRecorder<CAccessGroupObserver> observer;
        g->RegisterObserver(&observer);
        // A starting gate: the threads spin until all eight exist, so their adds overlap. Started
        // one by one, the first could finish before the last begins and the race would hardly be
        // tried.
        std::atomic<bool> go{false};
        std::atomic<int> wins{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                // The losers must see false because the member is held by then, so the number of
                // true results is checked together with the rows and notices.
                if (row.add(*g))
                    ++wins;
            });
        go = true;
        // The threads use the row, the group and the counters by reference, so all of them have to
        // end before the results are read and this iteration's locals go.
        for (std::thread& t : threads)
            t.join();
        ASSERT_TRUE(FlushNotices());
        EXPECT_EQ(wins.load(), 1);
        EXPECT_EQ(ObjectRows(g->GetAcessGroupID()), row.objectRows);
        EXPECT_EQ(PersonRows(g->GetAcessGroupID()), row.personRows);
        EXPECT_EQ(observer.Types(), row.kinds);
        g->SyncUnregisterObserver(&observer);
    }
}

// A thread inside a batch holds the connection while it takes a group's locks; another thread
// changing the same group meanwhile must not hold those locks while it waits for the
// connection. Both finish.
TEST_F(AcessGroupTest, BatchBesideSingleChangesOfTheSameGroupFinishes)
{
    CRefPtr<CAcessGroup> g = Groups().AddAcessGroup("Shared", "T", "", "", false);
    ASSERT_TRUE(g);
    // The batch thread adds doors 0 to 49, the other thread doors 1000 to 1049 and persons P0 to
    // P49. No member is added twice, so every single add has to return true.
    constexpr int kDoors = 50;
    std::atomic<bool> go{false};
    std::thread batch([&] {
        while (!go.load())
            std::this_thread::yield();
        // From here until the matching false, this thread holds the connection and takes the
        // group's locks anew for every door, which is the order that can collide with the other
        // thread.
        Groups().BatchOperate(true);
        for (int i = 0; i < kDoors; ++i)
            EXPECT_TRUE(g->AddDoor(i, "D", false));
        Groups().BatchOperate(false);
    });
    std::thread single([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < kDoors; ++i) {
            EXPECT_TRUE(g->AddPersonel("P" + std::to_string(i), false, false));
            EXPECT_TRUE(g->AddDoor(1000 + i, "D", false));
        }
    });
    go = true;
    // A lock order that went wrong would show as a join that never returns, not as a failed
    // expectation.
    batch.join();
    single.join();
    // 50 doors from each thread make 100 object rows; the 50 person rows come from the single
    // changes alone.
    EXPECT_EQ(ObjectRows(g->GetAcessGroupID()), 2 * kDoors);
    EXPECT_EQ(PersonRows(g->GetAcessGroupID()), kDoors);
}

// Begins nest: an outer batch around members' own brackets is one transaction, which the
// outermost commit ends, all or nothing.
TEST_F(AcessGroupTest, NestedBatchIsOneTransaction)
{
    CRefPtr<CAcessGroup> g = Groups().AddAcessGroup("Batch", "T", "", "", false);
    ASSERT_TRUE(g);
    const std::string id = g->GetAcessGroupID();
    struct Row {
        const char* name;
        // Both rows work on the same group, so they need different person ids and door numbers (1
        // and 2, then 11 and 12). Otherwise the second row's adds would be turned down as already
        // held.
        std::string prefix; // of the persons' ids
        int firstDoor;
        bool refuseLastPerson;
        int rowsAfter; // of this row's doors and persons
    };
    // The first row ends with 2 doors and 2 persons, 4 rows. In the second the last person is
    // refused, and the 3 rows written before it must disappear too, leaving 0.
    const Row rows[] = {{"every row taken", "taken", 1, false, 4}, {"the last row refused", "refused", 11, true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counts only the members of the current row, by its two doors and its id prefix, because
        // the group still holds those of the row before.
        auto rowsOfThisRow = [&] {
            return CountRows("AccessGroupObject", "AccessGroupID = ? AND DoorID IN (?, ?)",
                             {id, row.firstDoor, row.firstDoor + 1}) +
                   CountRows("AccessGroupPersonel", "AccessGroupID = ? AND PersonelID LIKE ?", {id, row.prefix + "%"});
        };
        // The condition names the last person only. The doors and the first person are accepted,
        // and the refusal comes after the inner batch has already ended well.
        if (row.refuseLastPerson)
            RefuseRowsWhere("AccessGroupPersonel", "INSERT", "NEW.PersonelID = '" + row.prefix + "-P2'");
        // Two begins in a row: the first false below closes only the inner level, and the second
        // one ends the transaction.
        Groups().BatchOperate(true);
        Groups().BatchOperate(true);
        EXPECT_TRUE(g->AddDoor(row.firstDoor, "D", false));
        EXPECT_TRUE(g->AddDoor(row.firstDoor + 1, "D", false));
        EXPECT_TRUE(g->AddPersonel(row.prefix + "-P1", false, false));
        Groups().BatchOperate(false);
        // Still inside the outer batch: nothing is visible beside the module's connection.
        EXPECT_EQ(rowsOfThisRow(), 0);
        // This add runs in the outer batch alone. Its failure has to undo work that the closed
        // inner batch had reported as successful.
        EXPECT_EQ(g->AddPersonel(row.prefix + "-P2", false, false), !row.refuseLastPerson);
        Groups().BatchOperate(false);
        EXPECT_EQ(rowsOfThisRow(), row.rowsAfter);
    }
}

} // namespace
