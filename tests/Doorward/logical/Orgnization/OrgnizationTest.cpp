// Organisations and the organisation tree over a fresh access-control database: rows first,
// notices last, numbering, paths, subtree walks, and trees whose rows form cycles.
#include "StoreTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/EstateOrgnizations.h"
#include "logical/Orgnization/OrgnizationManager.h"

#include "Rowvault/SQLite3Row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Doorward::COrgnization;
using Doorward::COrgnizationManager;
using Doorward::CRefPtr;
using Doorward::OrgnizationInfo;
using DoorwardTest::CNoticeRecorder;
using DoorwardTest::FlushNotices;
using OrgObserver = orvane::IOrgnizationExObserver;
using TreeObserver = orvane::IOrgnizationManagerExObserver;

// The process-wide instance, dereferenced without a check. Every test here works on this same
// object, so what it holds has to be replaced by UnInit() and Init(), and not by making a new one.
COrgnizationManager& Tree()
{
    return *Keel::CSingleton<COrgnizationManager>::Instance();
}

// One table row in short form, written as {id, parent, level, index, number}. {"D", "R", 2, 3, 3}
// is organisation D under R at level 2 with OrgIndex 3 and ID 3. An empty parent makes a top-level
// organisation. Nothing checks that level and parent agree, which lets tests store trees that
// contradict themselves.
struct OrgRow {
    std::string id;
    std::string parent;
    int level = 1;
    int index = 0;
    int number = 0; // the row's ID
};

class OrgnizationTest : public DoorwardTest::CStoreTest {
protected:
    // Writes the rows in the order given and leaves the tree alone, so they show up in memory only
    // after Init(). The ASSERT returns from this helper alone: a refused row ends the storing, but
    // the caller carries on.
    void Store(const std::vector<OrgRow>& rows)
    {
        for (const OrgRow& r : rows) {
            Doorward::OrgnizationRowInfo info;
            Doorward::DBSessionUtil::CopyFixedText(info.OrgID, r.id);
            Doorward::DBSessionUtil::CopyFixedText(info.OrgParentID, r.parent);
            // The name is derived from the ID yet differs from it, so an assertion cannot pass by
            // mixing up the two: "D" is named "name-D".
            Doorward::DBSessionUtil::CopyFixedText(info.OrgName, "name-" + r.id);
            info.OrgLevel = r.level;
            info.OrgIndex = r.index;
            info.ID = r.number;
            ASSERT_TRUE(Doorward::OrgnizationSession::AddOrgnization(info));
        }
    }
    // A fresh tree from exactly these rows.
    void Load(const std::vector<OrgRow>& rows)
    {
        // Releasing the tree also drops its registered observers, so a test has to register its
        // observer after Load(), not before.
        Tree().UnInit();
        ASSERT_TRUE(Doorward::OrgnizationSession::DeleteAllOrgnization());
        // Bindings are keyed by organisation ID, and the cases of a test reuse the same IDs. Rows
        // left here would be read into the next case's organisations. The person table is not
        // cleared.
        ASSERT_TRUE(Raw().Execute("DELETE FROM OrgnizationBindDevTable"));
        Store(rows);
        Tree().Init();
    }
    // Keeps the order in which the tree returns the children; callers rely on that to check that a
    // new or moved child comes last.
    std::vector<std::string> ChildIDs(const std::string& id)
    {
        std::vector<CRefPtr<COrgnization>> children;
        Tree().GetChildOrgnizations(id, children);
        std::vector<std::string> ids;
        for (const auto& c : children)
            ids.push_back(c->GetOrgID());
        return ids;
    }
    // IDs of everything below the organisation, in the tree's own order; the organisation itself
    // is not among them, not even when a cycle leads back to it.
    std::vector<std::string> DescendantIDs(const std::string& id)
    {
        std::vector<OrgnizationInfo> infos;
        Tree().GetAllSubOrgnizationInfo(id, infos);
        std::vector<std::string> ids;
        for (const auto& i : infos)
            ids.push_back(i.OrgID);
        return ids;
    }
    // Reads the level with plain SQL, past the tree, so a test can tell a stored level from one
    // that changed only in memory. Gives -1 when there is no such row.
    int RowLevel(const std::string& id)
    {
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT OrgLevel FROM Orgnization WHERE OrgID = ?", {id}, rs);
        return rs.IsEOF() ? -1 : rs.GetInt(0);
    }
    // The condition "1" holds for every row, so each row the operation touches is refused. The
    // trigger is called refuse_<op>_<table>, and the tests drop it by that name.
    void Refuse(const std::string& table, const std::string& op) { RefuseRowsWhere(table, op, "1"); }
};

// Each case starts from a new tree, applies one setter to A, and compares the return value, the
// notice kinds and then the state. The refused cases show that the row is written first: when the
// UPDATE fails, memory keeps the old value and no notice goes out.
TEST_F(OrgnizationTest, AttributeChangesWriteFirstAndAnnounceNameAndParent)
{
    struct Row {
        const char* name;
        bool refuseUpdates;
        std::function<bool(COrgnization&)> act;
        bool result;
        std::vector<int> kinds;
        // Null when the return value and the notice kinds already say everything.
        std::function<void(COrgnization&, const std::vector<OrgObserver::Param>&)> check;
    };
    const Row rows[] = {
        {"renaming to the current name",
         false,
         [](COrgnization& o) { return o.SetOrgName("name-A"); },
         false,
         {},
         nullptr},
        {"renaming",
         false,
         [](COrgnization& o) { return o.SetOrgName("Sales"); },
         true,
         {0},
         [](COrgnization& o, const auto& p) {
             EXPECT_EQ(o.GetOrgName(), "Sales");
             EXPECT_EQ(p[0].strOrgName, "Sales");
             // A rename notice also carries the current parent, although the parent did not
             // change.
             EXPECT_EQ(p[0].strParentID, "R");
         }},
        {"renaming refused",
         true,
         [](COrgnization& o) { return o.SetOrgName("Sales"); },
         false,
         {},
         [](COrgnization& o, const auto&) { EXPECT_EQ(o.GetOrgName(), "name-A"); }},
        {"moving carries the new parent and the level of the moment",
         false,
         [](COrgnization& o) { return o.SetParentID("B"); },
         true,
         {1},
         [](COrgnization& o, const auto& p) {
             EXPECT_EQ(o.GetParentID(), "B");
             EXPECT_EQ(p[0].strParentID, "B");
             // B is at level 2, so A belongs at level 3 after the move, but SetParentID leaves the
             // level as it was and the notice reports that 2. Levels are brought up to date in a
             // separate step, SetSubTreeLevel.
             EXPECT_EQ(p[0].nOrgLevel, 2);
             EXPECT_EQ(p[0].strOrgID, "A");
         }},
        {"moving refused",
         true,
         [](COrgnization& o) { return o.SetParentID("B"); },
         false,
         {},
         [](COrgnization& o, const auto&) { EXPECT_EQ(o.GetParentID(), "R"); }},
        {"a level change posts nothing",
         false,
         [](COrgnization& o) { return o.SetOrgLevel(5); },
         true,
         {},
         [this](COrgnization& o, const auto&) {
             EXPECT_EQ(o.GetOrgLevel(), 5);
             // Without a notice to look at, the row itself is read to show that the level was
             // stored and not just kept in memory.
             EXPECT_EQ(RowLevel("A"), 5);
         }},
        {"a level change refused",
         true,
         [](COrgnization& o) { return o.SetOrgLevel(5); },
         false,
         {},
         [this](COrgnization& o, const auto&) {
             EXPECT_EQ(o.GetOrgLevel(), 2);
             EXPECT_EQ(RowLevel("A"), 2);
         }},
        {"a remark",
         false,
         [](COrgnization& o) { return o.SetOrgRemark("r"); },
         true,
         {},
         [](COrgnization& o, const auto&) { EXPECT_EQ(o.GetOrgRemark(), "r"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load({{"R", "", 1, 1, 1}, {"A", "R", 2, 2, 2}, {"B", "R", 2, 3, 3}});
        CRefPtr<COrgnization> a = Tree().FindOrgnization("A", "");
        ASSERT_TRUE(a);
        CNoticeRecorder<OrgObserver> observer;
        a->RegisterObserver(&observer);
        if (row.refuseUpdates)
            Refuse("Orgnization", "UPDATE");
        EXPECT_EQ(row.act(*a), row.result);
        // Dropped straight after the action, since the next case needs its own update to succeed.
        if (row.refuseUpdates)
            Raw().Execute("DROP TRIGGER refuse_UPDATE_Orgnization");
        ASSERT_TRUE(FlushNotices());
        // Has to be an ASSERT: the checks read p[0], which exists only if the expected notice
        // arrived.
        ASSERT_EQ(observer.Types(), row.kinds);
        if (row.check)
            row.check(*a, observer.Params());
        // The recorder lives for one pass of the loop, so it has to be unregistered before it goes
        // out of scope.
        a->SyncUnregisterObserver(&observer);
    }
}

// Persons are a list in memory, while bound devices are also rows. Both refuse a second add and a
// second removal, but the two getters treat the caller's vector differently.
TEST_F(OrgnizationTest, PersonsAndBoundDevicesAreListedOnce)
{
    Load({{"R", "", 1, 1, 1}});
    CRefPtr<COrgnization> r = Tree().FindOrgnization("R", "");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->AddPersonelID("P1"));
    EXPECT_TRUE(r->AddPersonelID("P2"));
    EXPECT_TRUE(r->AddPersonelID("P3"));
    EXPECT_FALSE(r->AddPersonelID("P1"));
    EXPECT_TRUE(r->RemovePersonelID("P2"));
    EXPECT_FALSE(r->RemovePersonelID("P2"));
    // The "x" already in the vector survives: GetPersonelIDs appends to what the caller passes.
    std::vector<std::string> persons{"x"};
    r->GetPersonelIDs(persons);
    EXPECT_EQ(persons, (std::vector<std::string>{"x", "P1", "P3"}));
    EXPECT_EQ(r->GetPersonelCount(), 2);
    EXPECT_TRUE(r->HasPersonelID("P3"));
    EXPECT_EQ(Tree().FindOrgnizationByPersonel("P3").get(), r.get());

    // A pair already in the table but not in the list is refused and stays out of the list.
    ASSERT_TRUE(Doorward::OrgnizationBindDevTableSession::AddOrgnizationBindDev("R", "dev1"));
    EXPECT_FALSE(r->BindOutDoorDev("dev1"));
    EXPECT_FALSE(r->IsBindOutDoorDev("dev1"));
    EXPECT_TRUE(r->BindOutDoorDev("dev2"));
    EXPECT_FALSE(r->BindOutDoorDev("dev2"));
    // Loading twice must not double the list. The first load brings in dev1, which so far was only
    // in the table, and dev2 is already there and is not repeated.
    EXPECT_TRUE(r->LoadBindOutDoorDevs());
    EXPECT_TRUE(r->LoadBindOutDoorDevs());
    // Unlike the person list, this getter replaces the contents, so "stale" is gone afterwards.
    std::vector<std::string> devices{"stale"};
    r->GetBindOutDoorDevGuids(devices);
    EXPECT_EQ(devices, (std::vector<std::string>{"dev1", "dev2"}));
    EXPECT_EQ(Tree().FindOrgnizationByOutDoorDev("dev2").get(), r.get());

    // Unbinding deletes the row before it touches the list: with the DELETE refused, dev1 must
    // still count as bound.
    Refuse("OrgnizationBindDevTable", "DELETE");
    EXPECT_FALSE(r->UnbindOutDoorDev("dev1"));
    EXPECT_TRUE(r->IsBindOutDoorDev("dev1"));
    Raw().Execute("DROP TRIGGER refuse_DELETE_OrgnizationBindDevTable");
    EXPECT_TRUE(r->UnbindOutDoorDev("dev1"));
    EXPECT_FALSE(r->UnbindOutDoorDev("dev1"));
    // dev1 and dev2 were both rows of R; only dev2 is left.
    EXPECT_EQ(CountRows("OrgnizationBindDevTable", "OrgnizationGuid = 'R'"), 1);
}

TEST_F(OrgnizationTest, LoadingLinksChildrenBeforeParentsAndTakesTheLastRoot)
{
    // The person is stored before the tree is built, so it is Init() that has to attach P1 to
    // organisation D.
    Doorward::PersonelInfo person;
    Doorward::DBSessionUtil::CopyFixedText(person.PersonelID, "P1");
    Doorward::DBSessionUtil::CopyFixedText(person.PersonelOrgID, "D");
    ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(person));
    // Bound devices are filed per organisation from one read: each once, in table order.
    for (const auto& bind : std::vector<std::pair<const char*, const char*>>{
             {"D", "door1"}, {"R", "door3"}, {"D", "door2"}, {"D", "door1"}})
        ASSERT_TRUE(Doorward::OrgnizationBindDevTableSession::AddOrgnizationBindDev(bind.first, bind.second));
    // The child comes before its parent; two organisations have no parent.
    Store({{"S", "D", 3, 4, 4}, {"Old", "", 1, 1, 1}, {"D", "R", 2, 3, 3}, {"R", "", 1, 2, 2}});
    Tree().Init();

    OrgnizationInfo root;
    // Old and R both have an empty parent. R is stored after Old, so R becomes the root, while Old
    // stays in the tree as an ordinary organisation.
    ASSERT_TRUE(Tree().GetRootOrgnizationInfo(root));
    EXPECT_EQ(root.OrgID, "R");
    EXPECT_EQ(root.ID, 2);
    EXPECT_EQ(ChildIDs("D"), std::vector<std::string>{"S"});
    EXPECT_EQ(ChildIDs("R"), std::vector<std::string>{"D"});
    EXPECT_TRUE(Tree().IsOrgnizationExist("Old"));
    // An empty ID does not stand for the top level: Old and R are not returned as children of "".
    EXPECT_TRUE(ChildIDs("").empty());
    std::vector<CRefPtr<COrgnization>> all;
    Tree().GetAllOrgnizations(all);
    ASSERT_EQ(all.size(), 4u);
    // Rows were stored as S, Old, D, R, so Old is second. In order of ID the second one would be
    // R, with ID 2.
    EXPECT_EQ(all[1]->GetOrgID(), "Old");
    EXPECT_EQ(DescendantIDs("R"), (std::vector<std::string>{"D", "S"}));
    // P1 belongs to D, below R, so the search has to go beyond R's own persons.
    EXPECT_TRUE(Tree().HasPersonelInSubTree("R", ""));
    EXPECT_FALSE(Tree().HasPersonelInSubTree("S", "D"));
    // D does hold P1, but the second argument names the expected parent. D lies under R and not
    // under S, so nothing is found and the answer is false.
    EXPECT_FALSE(Tree().HasPersonelInSubTree("D", "S"));
    EXPECT_EQ(Tree().FindOrgnizationByOutDoorDev("door1").get(), Tree().FindOrgnization("D", "R").get());
    std::vector<std::string> devices;
    Tree().FindOrgnization("D", "R")->GetBindOutDoorDevGuids(devices);
    EXPECT_EQ(devices, (std::vector<std::string>{"door1", "door2"}));
    // The same vector is reused without clearing; each call replaces the previous organisation's
    // devices, down to an empty list for S.
    Tree().FindOrgnization("R", "")->GetBindOutDoorDevGuids(devices);
    EXPECT_EQ(devices, std::vector<std::string>{"door3"});
    Tree().FindOrgnization("S", "D")->GetBindOutDoorDevGuids(devices);
    EXPECT_TRUE(devices.empty());
    // A parent that does not match gives an empty reference even though D exists. An empty parent,
    // as used in other tests, matches whatever the parent is.
    EXPECT_FALSE(Tree().FindOrgnization("D", "S"));
    std::vector<OrgnizationInfo> subs;
    // An organisation without children gives false, not true with an empty list.
    EXPECT_FALSE(Tree().GetSubOrgnizationInfos("S", subs));
    OrgnizationInfo byPerson;
    EXPECT_TRUE(Tree().GetOrgnizationInfoByPersonel("P1", byPerson));
    EXPECT_EQ(byPerson.OrgID, "D");
    int level = 0;
    Tree().GetMaxSubTreeLevel("R", level);
    // The highest OrgLevel found in the subtree: R has 1, D has 2, S has 3.
    EXPECT_EQ(level, 3);
}

// Counting starts at 1 and stops at the first index no organisation uses. Zero and negative
// indexes do not count, duplicates do no harm, and an empty tree gives 1.
TEST_F(OrgnizationTest, NextIndexIsTheSmallestFreeOne)
{
    struct Row {
        const char* name;
        std::vector<int> indexes;
        int expected;
    };
    const Row rows[] = {
        {"1, 2 and 4", {1, 2, 4}, 3},   {"none", {}, 1},        {"2 and 3", {2, 3}, 1}, {"1, 2 and 3", {1, 2, 3}, 4},
        {"0, -5 and 1", {0, -5, 1}, 2}, {"1 twice", {1, 1}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<OrgRow> orgs;
        // The first organisation is the root O0 and the others are its children. IDs start at 7,
        // apart from the indexes, so a search that looked at the wrong number would show.
        for (size_t i = 0; i < row.indexes.size(); ++i)
            orgs.push_back(
                {"O" + std::to_string(i), i == 0 ? "" : "O0", i == 0 ? 1 : 2, row.indexes[i], static_cast<int>(i) + 7});
        Load(orgs);
        EXPECT_EQ(Tree().GetNextOrgIndex(), row.expected);
    }
    // An organisation added with notice takes that index and the next table number.
    Load({{"A", "", 1, 1, 3}, {"B", "A", 2, 2, 9}, {"C", "A", 2, 4, 5}});
    CNoticeRecorder<TreeObserver> observer;
    Tree().RegisterObserver(&observer);
    CRefPtr<COrgnization> added = Tree().AddOrgnization("New", "A", "", 2, true);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetOrgIndex(), 3);
    EXPECT_EQ(added->GetRowNumber(), 10);
    EXPECT_EQ(ChildIDs("A").back(), added->GetOrgID());
    ASSERT_TRUE(FlushNotices());
    ASSERT_EQ(observer.Params().size(), 1u);
    EXPECT_EQ(observer.Params()[0].nType, 0);
    EXPECT_EQ(observer.Params()[0].strOrgID, added->GetOrgID());
    EXPECT_EQ(observer.Params()[0].strParentID, "A");
    EXPECT_EQ(observer.Params()[0].strOrgName, "New");
    // The organisation was added at level 2, yet its notice says 1, so a receiver cannot take the
    // new organisation's level from this notice.
    EXPECT_EQ(observer.Params()[0].nOrgLevel, 1);
    Tree().SyncUnregisterObserver(&observer);
}

// Adds with notice on several threads never share an index: the number is taken under the
// store's lock and held until the organisation is linked.
TEST_F(OrgnizationTest, ConcurrentAddsWithNoticeGetDistinctIndexes)
{
    // A holds index 1, so the 90 added organisations have to fill 2 to 91 without a gap.
    Load({{"A", "", 1, 1, 1}});
    constexpr int kThreads = 3;
    constexpr int kAdds = 30;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::vector<int> indexes;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kAdds; ++i) {
                CRefPtr<COrgnization> added =
                    Tree().AddOrgnization("t" + std::to_string(t) + "-" + std::to_string(i), "A", "", 2, true);
                // Inside the lambda a failed ASSERT ends only this thread's function. The counts
                // after the join then come out too low and show it as well.
                ASSERT_TRUE(added);
                // Guards the vector alone and is taken after the add has returned, so the adds
                // themselves really do overlap.
                std::lock_guard<std::mutex> lock(mutex);
                indexes.push_back(added->GetOrgIndex());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> distinct(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes.size(), distinct.size());
    EXPECT_EQ(static_cast<size_t>(kThreads * kAdds), distinct.size());
    // "OrgIndex > 1" leaves out A, the only organisation that was there before.
    EXPECT_EQ(kThreads * kAdds, CountRows("Orgnization", "OrgIndex > 1"));
    // 90 added plus A use 1 to 91, so the next free index is 3 * 30 + 2 = 92.
    EXPECT_EQ(kThreads * kAdds + 2, Tree().GetNextOrgIndex());
    // No observer is registered here, but the notices are still worked off so that none is left
    // for a later test.
    ASSERT_TRUE(FlushNotices());
}

// In a batch the numbers come from running counters and not from a search for gaps. The first
// index equals the largest one present and then counts up; the first ID is one above the larger of
// the largest index and the largest ID. With index 5 and ID 2 that gives (5, 6) and (6, 7); with
// index 5 and ID 10 it gives (5, 11) and (6, 12).
TEST_F(OrgnizationTest, BatchAddsNumberFromTheCounters)
{
    struct Row {
        const char* name;
        std::vector<OrgRow> tree;
        std::vector<std::pair<int, int>> expected; // (OrgIndex, ID) of two adds
    };
    const Row rows[] = {
        {"largest index 5, numbers below it", {{"A", "", 1, 5, 1}, {"B", "A", 2, 2, 2}}, {{5, 6}, {6, 7}}},
        {"numbers above the index", {{"A", "", 1, 5, 10}, {"B", "A", 2, 2, 3}}, {{5, 11}, {6, 12}}},
        {"an empty tree", {}, {{0, 1}, {1, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.tree);
        CNoticeRecorder<TreeObserver> observer;
        Tree().RegisterObserver(&observer);
        Tree().BatchOperate(true);
        std::vector<std::pair<int, int>> numbers;
        for (int i = 0; i < 2; ++i) {
            // In the empty-tree case there is no organisation "A", and the add still succeeds: a
            // parent does not have to exist. The final false is what keeps the add silent.
            CRefPtr<COrgnization> o = Tree().AddOrgnization("batch" + std::to_string(i), "A", "", 2, false);
            ASSERT_TRUE(o);
            numbers.emplace_back(o->GetOrgIndex(), o->GetRowNumber());
        }
        Tree().BatchOperate(false);
        EXPECT_EQ(numbers, row.expected);
        // Checked after the batch has been closed: both organisations must then be stored as rows.
        EXPECT_EQ(CountRows("Orgnization", "OrgName LIKE 'batch%'"), 2);
        ASSERT_TRUE(FlushNotices());
        EXPECT_TRUE(observer.Types().empty());
        Tree().SyncUnregisterObserver(&observer);
    }
}

TEST_F(OrgnizationTest, DeletingASubtreeGoesDeepestFirstAndEmptiesTheTree)
{
    Load({{"R", "", 1, 1, 1}, {"D1", "R", 2, 2, 2}, {"S1", "D1", 3, 3, 3}, {"D2", "R", 2, 4, 4}});
    CNoticeRecorder<TreeObserver> observer;
    Tree().RegisterObserver(&observer);
    // This reference outlives the deletion, to show what a holder can still do with a deleted
    // organisation.
    CRefPtr<COrgnization> held = Tree().FindOrgnization("S1", "D1");
    // Written straight to the table, so S1's own list does not know this device. Its row still has
    // to go when S1 is deleted.
    ASSERT_TRUE(Doorward::OrgnizationBindDevTableSession::AddOrgnizationBindDev("S1", "door"));

    // D1 exists, but under R and not under D2; a wrong parent refuses the deletion before anything
    // is removed.
    EXPECT_FALSE(Tree().DeleteOrgnization("D1", "D2"));
    EXPECT_TRUE(Tree().DeleteOrgnization("R", ""));
    ASSERT_TRUE(FlushNotices());
    std::vector<std::string> deleted;
    for (const auto& p : observer.Params()) {
        EXPECT_EQ(p.nType, 1);
        // All four notices carry level 1, although the organisations were at levels 1 to 3.
        EXPECT_EQ(p.nOrgLevel, 1);
        deleted.push_back(p.strOrgID);
    }
    // Each organisation is announced after everything below it, so a receiver never sees a parent
    // go while its children are still listed.
    EXPECT_EQ(deleted, (std::vector<std::string>{"S1", "D1", "D2", "R"}));
    OrgnizationInfo root;
    EXPECT_FALSE(Tree().GetRootOrgnizationInfo(root));
    std::vector<CRefPtr<COrgnization>> all;
    Tree().GetAllOrgnizations(all);
    EXPECT_TRUE(all.empty());
    EXPECT_FALSE(Tree().IsOrgnizationExist("R"));
    EXPECT_TRUE(ChildIDs("R").empty());
    EXPECT_EQ(CountRows("Orgnization"), 0);
    EXPECT_EQ(CountRows("OrgnizationBindDevTable"), 0);
    // The deleted object stays readable through the reference: it reports itself invalid but keeps
    // its name.
    EXPECT_FALSE(held->IsValid());
    EXPECT_EQ(held->GetOrgName(), "name-S1");
    EXPECT_FALSE(Tree().DeleteOneOrgnization("R"));
    Tree().SyncUnregisterObserver(&observer);
}

TEST_F(OrgnizationTest, PathsJoinNamesFromTheTopDown)
{
    Load({{"R", "", 1, 1, 1},
          {"D", "R", 2, 2, 2},
          {"S", "D", 3, 3, 3},
          {"Lost", "Gone", 3, 4, 4},
          {"Deep", "Lost", 4, 5, 5},
          {"Short", "S", 2, 6, 6}});
    struct Row {
        const char* name;
        std::string id;
        std::string path, ids;
    };
    // A path is collected from the organisation upwards and ends at a missing parent or after
    // OrgLevel names. Lost points to Gone, which has no row, so the path of Deep begins at Lost.
    // Short has four organisations in its chain but level 2, so only S and Short are named.
    const Row rows[] = {
        {"a root alone", "R", "name-R", "R"},
        {"three levels", "S", "name-R/name-D/name-S", "R/D/S"},
        {"a missing parent starts at the highest found", "Deep", "name-Lost/name-Deep", "Lost/Deep"},
        {"at most OrgLevel names", "Short", "name-S/name-Short", "S/Short"},
        {"an unknown organisation", "nope", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Tree().GetOrgnizationPath(row.id), row.path);
        std::string ids;
        // Both functions must give the same names; the second also fills in the IDs, joined in the
        // same way.
        EXPECT_EQ(Tree().GetOrgnizationPathWithIDs(row.id, ids), row.path);
        EXPECT_EQ(ids, row.ids);
    }
}

// Parents read from the database may form cycles: loading and every walk end, and deleting
// takes each organisation of the cycle once.
TEST_F(OrgnizationTest, CyclicParentsLoadAndWalkWithoutHanging)
{
    // A and B are each other's parent and Self is its own. The level of 1000000 means that the
    // limit of OrgLevel names cannot end a path walk early here, so the walk has to notice
    // organisations it has already visited.
    Load({{"R", "", 1, 1, 1}, {"A", "B", 2, 2, 2}, {"B", "A", 1000000, 3, 3}, {"Self", "Self", 1000000, 4, 4}});
    EXPECT_EQ(DescendantIDs("A"), std::vector<std::string>{"B"});
    EXPECT_EQ(DescendantIDs("Self"), std::vector<std::string>{});
    int level = 0;
    Tree().GetMaxSubTreeLevel("A", level);
    // This is the largest stored level, taken from B, and not a count of the steps walked.
    EXPECT_EQ(level, 1000000);
    EXPECT_FALSE(Tree().HasPersonelInSubTree("A", ""));
    // From B the walk goes to A and would then return to B; it ends there, so each name appears
    // once.
    EXPECT_EQ(Tree().GetOrgnizationPath("B"), "name-A/name-B");
    EXPECT_EQ(Tree().GetOrgnizationPath("Self"), "name-Self");
    // The second argument is the level of the parent, so 0 gives A level 1 and B level 2. Coming
    // back round to A must not raise it again.
    Tree().SetSubTreeLevel("A", 0);
    EXPECT_EQ(Tree().FindOrgnization("A", "")->GetOrgLevel(), 1);
    EXPECT_EQ(Tree().FindOrgnization("B", "")->GetOrgLevel(), 2);
    EXPECT_EQ(RowLevel("B"), 2);
    // Neither may be moved under the other now.
    EXPECT_FALSE(Tree().ChangeOrgnizationParent("A", Tree().FindOrgnization("B", "")));

    EXPECT_TRUE(Tree().DeleteOrgnization("A", ""));
    EXPECT_TRUE(Tree().DeleteOrgnization("Self", ""));
    EXPECT_FALSE(Tree().IsOrgnizationExist("A"));
    EXPECT_FALSE(Tree().IsOrgnizationExist("B"));
    EXPECT_FALSE(Tree().IsOrgnizationExist("Self"));
    // Deleting A took B along, and Self was deleted once; only R remains.
    EXPECT_EQ(CountRows("Orgnization"), 1);
}

// An organisation may go anywhere except under itself or anything in its own subtree, which would
// cut that part off from the root as a cycle. The allowed cases then go through the complete move
// and compare every level with its parent's.
TEST_F(OrgnizationTest, MovingUnderOwnSubtreeIsRefused)
{
    struct Row {
        const char* name;
        std::string org, newParent;
        bool allowed;
    };
    const Row rows[] = {
        {"under itself", "D", "D", false},         {"under its child", "D", "S", false},
        {"under its grandchild", "R", "G", false}, {"under a sibling", "S", "S2", true},
        {"under its grandparent", "G", "R", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load({{"R", "", 1, 1, 1}, {"D", "R", 2, 2, 2}, {"S", "D", 3, 3, 3}, {"S2", "D", 3, 4, 4}, {"G", "S", 4, 5, 5}});
        CRefPtr<COrgnization> org = Tree().FindOrgnization(row.org, "");
        CRefPtr<COrgnization> parent = Tree().FindOrgnization(row.newParent, "");
        ASSERT_TRUE(org && parent);
        // Has to be read before the move, because SetParentID replaces it.
        const std::string oldParent = org->GetParentID();
        const std::vector<std::string> before = ChildIDs(oldParent);
        // The first of three steps: this one checks the target and relinks the children,
        // SetParentID stores the new parent, and SetSubTreeLevel corrects the levels below. The
        // later steps run only if this one is allowed.
        ASSERT_EQ(Tree().ChangeOrgnizationParent(row.newParent, org), row.allowed);
        if (!row.allowed) {
            EXPECT_EQ(ChildIDs(oldParent), before);
            continue;
        }
        ASSERT_TRUE(org->SetParentID(row.newParent));
        // The whole subtree has to follow. With S moved under S2 at level 3, S goes from 3 to 4
        // and G, below it, from 4 to 5.
        Tree().SetSubTreeLevel(row.org, parent->GetOrgLevel());
        EXPECT_EQ(ChildIDs(row.newParent).back(), row.org);
        // Every organisation's level is its parent's plus one, in memory and in its row.
        std::vector<CRefPtr<COrgnization>> all;
        Tree().GetAllOrgnizations(all);
        for (const auto& o : all) {
            SCOPED_TRACE(o->GetOrgID());
            CRefPtr<COrgnization> p = Tree().FindOrgnization(o->GetParentID(), "");
            // The root's empty parent finds nothing, which gives the expected level 1.
            const int expected = p ? p->GetOrgLevel() + 1 : 1;
            EXPECT_EQ(o->GetOrgLevel(), expected);
            EXPECT_EQ(RowLevel(o->GetOrgID()), expected);
        }
    }
}

TEST_F(OrgnizationTest, SecondInitAfterReleaseDuplicatesNothing)
{
    Load({{"R", "", 1, 1, 1}, {"D", "R", 2, 2, 2}, {"S", "D", 3, 3, 3}});
    CNoticeRecorder<TreeObserver> observer;
    Tree().RegisterObserver(&observer);
    Tree().UnInit();
    OrgnizationInfo root;
    EXPECT_FALSE(Tree().GetRootOrgnizationInfo(root));
    EXPECT_TRUE(ChildIDs("R").empty());
    // With the table out of the way Init() cannot read any rows. It must end with an empty tree,
    // and the next Init() must work without another UnInit() in between.
    ASSERT_TRUE(Raw().Execute("ALTER TABLE Orgnization RENAME TO OrgnizationAside"));
    Tree().Init();
    EXPECT_FALSE(Tree().IsOrgnizationExist("R"));
    ASSERT_TRUE(Raw().Execute("ALTER TABLE OrgnizationAside RENAME TO Orgnization"));
    Tree().Init();
    std::vector<CRefPtr<COrgnization>> all;
    Tree().GetAllOrgnizations(all);
    // Organisations left over from the first load would make this more than three.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(ChildIDs("R"), std::vector<std::string>{"D"});
    EXPECT_EQ(DescendantIDs("R"), (std::vector<std::string>{"D", "S"}));
    EXPECT_EQ(Tree().GetNextOrgIndex(), 4);
    // Release forgot the observer.
    Tree().PostManagerState(true, false);
    ASSERT_TRUE(FlushNotices());
    EXPECT_TRUE(observer.Types().empty());
}

TEST_F(OrgnizationTest, StateNoticesNameNoOrganisation)
{
    CNoticeRecorder<TreeObserver> observer;
    Tree().RegisterObserver(&observer);
    // QMetaType::type gives UnknownType for a name that was never registered, and Qt can pass a
    // custom type through a queued call only if it is registered. The strings must match the
    // registered names exactly, namespace included.
    EXPECT_NE(QMetaType::type("orvane::IOrgnizationExObserver::Param"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("orvane::IOrgnizationManagerExObserver::Param"), QMetaType::UnknownType);
    Tree().PostManagerState(true, true);
    Tree().PostManagerState(false, true);
    Tree().PostManagerState(false, false);
    ASSERT_TRUE(FlushNotices());
    // The two flags choose the kind: (true, true) gives 2, (false, true) gives 3 and (false,
    // false) gives 4.
    EXPECT_EQ(observer.Types(), (std::vector<int>{2, 3, 4}));
    for (const auto& p : observer.Params()) {
        EXPECT_EQ(p.strOrgID, "");
        EXPECT_EQ(p.nOrgLevel, 0);
    }
    Tree().SyncUnregisterObserver(&observer);
}

// Each case makes one write fail and then expects the tree, both tables and the notices to look as
// if the call had never been made.
TEST_F(OrgnizationTest, TreeOverFailingTableKeepsMemoryAndStaysSilent)
{
    struct Row {
        const char* name;
        std::string table, op;
        std::function<bool()> act;
    };
    const Row rows[] = {
        {"adding with notice", "Orgnization", "INSERT",
         [] { return bool(Tree().AddOrgnization("New", "R", "", 2, true)); }},
        {"adding in a batch", "Orgnization", "INSERT",
         [] { return bool(Tree().AddOrgnization("New", "R", "", 2, false)); }},
        {"deleting one", "Orgnization", "DELETE", [] { return Tree().DeleteOneOrgnization("D"); }},
        {"deleting the root", "Orgnization", "DELETE", [] { return Tree().DeleteOneOrgnization("R"); }},
        {"deleting the bound devices", "OrgnizationBindDevTable", "DELETE",
         [] { return Tree().DeleteOneOrgnization("D"); }},
        {"deleting a subtree", "OrgnizationBindDevTable", "DELETE", [] { return Tree().DeleteOrgnization("R", ""); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load({{"R", "", 1, 1, 1}, {"D", "R", 2, 2, 2}});
        // The trigger acts on rows, so a refused DELETE on the binding table needs a row to
        // refuse. This binding provides it.
        ASSERT_TRUE(Tree().FindOrgnization("D", "")->BindOutDoorDev("door"));
        CNoticeRecorder<TreeObserver> observer;
        Tree().RegisterObserver(&observer);
        Refuse(row.table, row.op);
        EXPECT_FALSE(row.act());
        // Has to happen before the next pass, because Load() itself deletes from and inserts into
        // these tables and would be refused too.
        Raw().Execute("DROP TRIGGER refuse_" + row.op + "_" + row.table);
        ASSERT_TRUE(FlushNotices());
        EXPECT_TRUE(observer.Types().empty());
        std::vector<CRefPtr<COrgnization>> all;
        Tree().GetAllOrgnizations(all);
        EXPECT_EQ(all.size(), 2u);
        EXPECT_EQ(ChildIDs("R"), std::vector<std::string>{"D"});
        EXPECT_TRUE(Tree().FindOrgnization("D", "R")->IsBindOutDoorDev("door"));
        EXPECT_EQ(CountRows("Orgnization"), 2);
        // The binding survives even when it was the organisation's own row that could not be
        // deleted: the two deletions stand or fall together.
        EXPECT_EQ(CountRows("OrgnizationBindDevTable"), 1);
        Tree().SyncUnregisterObserver(&observer);
    }
}

// One organisation's part of a shape: "name:level", then its children's in name order.
std::string ShapeText(const std::string& name, int level, std::vector<std::string> children)
{
    // Sorting makes the text independent of the order in which children were read, so memory and
    // rows can be compared as plain strings. It works on a copy, as the vector is passed by value.
    // C1 at level 3 with "U2:4" and "U1:4" becomes "C1:3{U1:4,U2:4}".
    std::sort(children.begin(), children.end());
    std::string text = name + ":" + std::to_string(level);
    if (children.empty())
        return text;
    text += "{";
    for (size_t i = 0; i < children.size(); ++i)
        text += (i ? "," : "") + children[i];
    return text + "}";
}

// The organisations below an organisation as "name:level{child,child}", children in name order.
std::string MemoryShape(const std::string& id)
{
    // The empty parent accepts the organisation wherever it hangs. "?" marks an ID the tree does
    // not know, so a broken link shows in the text instead of vanishing.
    const CRefPtr<COrgnization> org = Tree().FindOrgnization(id, "");
    if (!org)
        return "?";
    std::vector<CRefPtr<COrgnization>> children;
    Tree().GetChildOrgnizations(id, children);
    std::vector<std::string> shapes;
    for (const auto& c : children)
        shapes.push_back(MemoryShape(c->GetOrgID()));
    return ShapeText(org->GetOrgName(), org->GetOrgLevel(), shapes);
}

// The same from the rows, read through a connection of its own.
std::string StoredShape(Rowvault::CSQLite3Conn& raw, const std::string& id)
{
    struct Row {
        std::string parent, name;
        int level;
    };
    // All rows are read once, keyed by OrgID; the recursion then works on this map alone and runs
    // no further queries.
    std::map<std::string, Row> rows;
    EXPECT_TRUE(raw.QueryRows("SELECT OrgID, OrgParentID, OrgName, OrgLevel FROM Orgnization", {},
                              [&](const Rowvault::CSQLite3Row& r) {
                                  rows[r.GetString(0)] = {r.GetString(1), r.GetString(2), r.GetInt(3)};
                              }));
    // A std::function rather than auto, because the lambda calls itself through the captured
    // reference.
    const std::function<std::string(const std::string&)> shape = [&](const std::string& of) -> std::string {
        const auto it = rows.find(of);
        if (it == rows.end())
            return "?";
        std::vector<std::string> shapes;
        for (const auto& [childId, row] : rows) {
            // Children are found by their stored parent ID, so this shape rests on nothing the
            // tree holds in memory.
            if (row.parent == of)
                shapes.push_back(shape(childId));
        }
        return ShapeText(it->second.name, it->second.level, shapes);
    };
    return shape(id);
}

Doorward::EstateOrgnizations Estate(int communities, int buildings, int units, const std::string& parentId)
{
    Doorward::EstateOrgnizations estate;
    // The spaces at both ends are part of the name: the expected shapes contain them, so a name
    // that was trimmed on the way would fail the comparison.
    estate.estateName = " Estate ";
    estate.parentId = parentId;
    estate.communities = communities;
    estate.buildings = buildings;
    estate.units = units;
    estate.name = [](Doorward::EstateOrgnizations::Kind kind, int n) {
        // Indexed by Kind, so the order here has to follow the enum's values: community, building,
        // unit.
        const char* const names[] = {"C", "B", "U"};
        // The number counts within one parent, so U1 occurs again under each community or
        // building.
        return names[kind] + std::to_string(n);
    };
    return estate;
}

// The estate's organisations, in memory and in the rows alike, between one pair of rebuild
// notices; the estate stands on its own, and a refused child takes the other children with it.
TEST_F(OrgnizationTest, AnEstateIsMadeWithItsChildrenInOneTransaction)
{
    struct Row {
        const char* name;
        int communities, buildings, units;
        bool underRoot;
        // Null refuses nothing.
        const char* refuseName; // the row of this organisation is refused
        Doorward::EstateResult result;
        std::string shape; // "" when there is no estate
    };
    // Levels count on from the parent: under R at level 1 the estate gets 2, its communities 3 and
    // their units 4; without a parent the estate itself gets 1. When B2 is refused, C1, B1 and the
    // units go too and the estate stands alone, yet the result is still kEstateWithChildren.
    const Row rows[] = {
        {"two communities of three units", 2, 0, 3, true, nullptr, Doorward::kEstateWithChildren,
         " Estate :2{C1:3{U1:4,U2:4,U3:4},C2:3{U1:4,U2:4,U3:4}}"},
        {"two buildings of two units, as the root", 0, 2, 2, false, nullptr, Doorward::kEstateWithChildren,
         " Estate :1{B1:2{U1:3,U2:3},B2:2{U1:3,U2:3}}"},
        {"one of each, down to level 5", 1, 1, 1, true, nullptr, Doorward::kEstateWithChildren,
         " Estate :2{C1:3{B1:4{U1:5}}}"},
        {"the estate alone", 0, 0, 0, true, nullptr, Doorward::kEstateOnly, " Estate :2"},
        {"the estate refused", 1, 1, 1, true, " Estate ", Doorward::kEstateFailed, ""},
        {"a building refused", 1, 2, 1, true, "B2", Doorward::kEstateWithChildren, " Estate :2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.underRoot ? std::vector<OrgRow>{{"R", "", 1, 1, 1}} : std::vector<OrgRow>{});
        // The name goes into the trigger's condition as it is, so " Estate " has to keep its
        // spaces to match the row.
        if (row.refuseName)
            RefuseRowsWhere("Orgnization", "INSERT", std::string("NEW.OrgName = '") + row.refuseName + "'");
        CNoticeRecorder<TreeObserver> observer;
        Tree().RegisterObserver(&observer);
        EXPECT_EQ(row.result, Doorward::AddEstateOrgnizations(
                                  Estate(row.communities, row.buildings, row.units, row.underRoot ? "R" : "")));
        ASSERT_TRUE(FlushNotices());
        // Between them, a batch that did not stand tells of its repairs.
        const std::vector<int> types = observer.Types();
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(2, types.front());
        EXPECT_EQ(3, types.back());
        // With the checks on the first and last notice, this shows one rebuild only: a failed
        // batch must not open a second one.
        EXPECT_EQ(1, std::count(types.begin(), types.end(), 2));
        EXPECT_EQ(1, std::count(types.begin(), types.end(), 3));
        Tree().SyncUnregisterObserver(&observer);
        if (row.refuseName) {
            ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_INSERT_Orgnization"));
        }
        // Success or failure, the connection must not be left inside a transaction, or later
        // writes would become part of it.
        EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction());

        std::vector<CRefPtr<COrgnization>> estates;
        Tree().GetAllOrgnizations(estates);
        std::string estateId;
        // The estate's ID is made during the call, so it has to be looked up by name.
        for (const auto& o : estates) {
            if (o->GetOrgName() == " Estate ")
                estateId = o->GetOrgID();
        }
        EXPECT_EQ(row.shape.empty(), estateId.empty());
        if (estateId.empty()) {
            // With the estate refused nothing of it may remain: just R where there was one,
            // otherwise no row at all.
            EXPECT_EQ(CountRows("Orgnization"), row.underRoot ? 1 : 0);
            continue;
        }
        EXPECT_EQ(row.shape, MemoryShape(estateId));
        EXPECT_EQ(row.shape, StoredShape(Raw(), estateId));
        // Builds the tree again from the rows alone, so links or levels that were right only in
        // the running tree would show here.
        Tree().UnInit();
        Tree().Init();
        EXPECT_EQ(row.shape, MemoryShape(estateId)) << "after a reload";
    }
}

// A step that throws half way still ends the transaction and the rebuild; what was made before
// it stands, in memory as in the rows.
TEST_F(OrgnizationTest, AnEstateWhoseStepThrowsStillEndsItsBatch)
{
    Load({{"R", "", 1, 1, 1}});
    Doorward::EstateOrgnizations estate = Estate(0, 0, 3, "R");
    // U1 gets its name, the request for the second unit throws, and the third is never asked for.
    estate.name = [](Doorward::EstateOrgnizations::Kind, int n) -> std::string {
        if (n == 2)
            throw std::runtime_error("no name");
        return "U" + std::to_string(n);
    };
    CNoticeRecorder<TreeObserver> observer;
    Tree().RegisterObserver(&observer);
    // The exception must reach the caller, and only after the batch has been closed.
    EXPECT_THROW(Doorward::AddEstateOrgnizations(estate), std::runtime_error);
    ASSERT_TRUE(FlushNotices());
    // Exactly a begin and an end. Nothing is undone here, so no repairs are announced between
    // them.
    EXPECT_EQ(observer.Types(), (std::vector<int>{2, 3}));
    Tree().SyncUnregisterObserver(&observer);
    EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction());
    std::vector<CRefPtr<COrgnization>> children;
    Tree().GetChildOrgnizations("R", children);
    ASSERT_EQ(children.size(), 1u);
    // Unlike a refused row, which takes the other children with it, a throw keeps what was already
    // made: the estate at level 2 and U1 at level 3.
    EXPECT_EQ(" Estate :2{U1:3}", MemoryShape(children[0]->GetOrgID()));
    EXPECT_EQ(" Estate :2{U1:3}", StoredShape(Raw(), children[0]->GetOrgID()));
}

} // namespace
