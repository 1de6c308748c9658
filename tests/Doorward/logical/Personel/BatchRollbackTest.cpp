// Batches of person, card and group changes whose commit fails or whose rows are refused: the
// stores end as the database is, a reload agrees, and what the observers were told adds up to
// what is stored.
#include "PersonelTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "logical/StoreTransaction.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <thread>

namespace DoorwardTest {
namespace {

using Doorward::CAcessGroup;
using Doorward::CAcessGroupManager;
using Doorward::CCard;
using Doorward::CCardManager;
using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

// Set-keeping observers: each starts from the ids present and follows the added and removed
// notices in delivery order, so that it ends with what it was told exists.
template <class Interface> class CIdFollower : public Interface {
public:
    using Param = typename Interface::Param;
    using Apply = std::function<void(const Param&, std::set<std::string>&)>;

    CIdFollower(std::set<std::string> start, Apply apply) : m_ids(std::move(start)), m_apply(std::move(apply)) {}
    void OnNotify(const Param& param) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_apply(param, m_ids);
    }
    std::set<std::string> Ids()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ids;
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_ids;
    Apply m_apply;
};

// The keys of every entity a store lists.
template <class Entity, class List> std::set<std::string> KeysOf(List list)
{
    std::vector<CRefPtr<Entity>> all;
    list(all);
    std::set<std::string> ids;
    for (const auto& entity : all)
        ids.insert(entity->GetKey());
    return ids;
}

std::set<std::string> PersonIds()
{
    return KeysOf<CPersonel>([](std::vector<CRefPtr<CPersonel>>& all) { Persons()->GetAllPersonels(all); });
}

std::set<std::string> CardIds()
{
    return KeysOf<CCard>([](std::vector<CRefPtr<CCard>>& all) { Cards()->GetAllCards(all); });
}

std::set<std::string> GroupIds()
{
    return KeysOf<CAcessGroup>([](std::vector<CRefPtr<CAcessGroup>>& all) { Groups()->GetAllAcessGroups(all); });
}

std::set<std::string> MemberIds(const std::string& groupId)
{
    std::set<std::string> ids;
    if (CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(groupId)) {
        std::vector<std::string> members;
        group->GetPersonelIDs(members);
        ids.insert(members.begin(), members.end());
    }
    return ids;
}

class CBatchRollbackTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        Keel::Testing::ResetSingleton<CAcessGroupManager>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
        Keel::Testing::ResetSingleton<CAcessGroupManager>();
        CPersonelStoreTest::TearDown();
    }

    // P-1 holds C-1 and is the member of group "Hall" (with door 3), P-2 holds C-2.
    void Seed()
    {
        StartOver();
        Keel::Testing::ResetSingleton<CAcessGroupManager>();
        InsertPersonelRow("P-1", "Ann", "1");
        InsertPersonelRow("P-2", "Bob", "2");
        InsertCardRow("C-1", "P-1", "1001");
        InsertCardRow("C-2", "P-2", "1002");
        LoadStores();
        Groups()->Init();
        CRefPtr<CAcessGroup> group = Groups()->AddAcessGroup("Hall", "T-1", "", "", false);
        ASSERT_TRUE(group);
        m_groupId = group->GetAcessGroupID();
        ASSERT_TRUE(group->AddPersonel("P-1", true, true));
        ASSERT_TRUE(group->AddDoor(3, "DEV-1", true));
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
    }

    // The stores as a fresh start reads them from the database.
    static std::string ReloadedText() { return ReloadedStoresText(); }

    std::string m_groupId;
};

CRefPtr<CPersonel> AddPerson(const std::string& name, const std::string& code)
{
    Doorward::PersonelInfo info = MakePersonelInfo(name, code);
    return Persons()->AddPersonel(info);
}

// Issues a card to the person as the pages do: the card row, then the person's list.
bool IssueCard(const std::string& holderId, const std::string& cardNo)
{
    Doorward::CardInfo info = MakeCardInfo(holderId, cardNo);
    int32_t code = -1;
    CRefPtr<CCard> card = Cards()->AddCard(info, code);
    CRefPtr<CPersonel> holder = Persons()->GetPersonelByID(holderId);
    return card && holder && holder->AddCard(card->GetCardID());
}

enum class Fault { kNone, kCommit, kRefusedRow };

TEST_F(CBatchRollbackTest, StoresEndAsTheDatabaseAfterEveryBatch)
{
    struct Row {
        const char* name;
        Fault fault;
        // Table and statement refused for kRefusedRow (the batch's last step runs into it).
        std::string table, op;
        std::function<void(const std::string& groupId)> batch;
    };
    const Row rows[] = {
        {"persons added, committed", Fault::kNone, "", "",
         [](const std::string&) {
             EXPECT_TRUE(AddPerson("Cat", "3"));
             EXPECT_TRUE(AddPerson("Dan", "4"));
         }},
        {"persons added, the commit fails", Fault::kCommit, "", "",
         [](const std::string&) {
             EXPECT_TRUE(AddPerson("Cat", "3"));
             EXPECT_TRUE(AddPerson("Dan", "4"));
         }},
        {"a person deleted and one renamed, a later insert refused", Fault::kRefusedRow, "Personel", "INSERT",
         [](const std::string&) {
             EXPECT_TRUE(Persons()->DeletePersonel("P-2"));
             CRefPtr<CPersonel> ann = Persons()->GetPersonelByID("P-1");
             Doorward::PersonelInfo info;
             ann->GetPersonelInfo(info);
             Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, "Zoe");
             EXPECT_TRUE(ann->ModifyPersonel(info));
             EXPECT_FALSE(AddPerson("Eve", "5"));
         }},
        {"cards issued and deleted, the commit fails", Fault::kCommit, "", "",
         [](const std::string&) {
             EXPECT_TRUE(IssueCard("P-1", "3003"));
             EXPECT_TRUE(Cards()->DeleteCard("C-2"));
             EXPECT_TRUE(Persons()->GetPersonelByID("P-2")->RemoveCard("C-2"));
             EXPECT_TRUE(Cards()->ModifyCardNo("C-1", "9009"));
         }},
        {"a card number changed, a later card row refused", Fault::kRefusedRow, "CardTable", "INSERT",
         [](const std::string&) {
             EXPECT_TRUE(Cards()->ModifyCardNo("C-2", "8008"));
             Doorward::CardInfo info = MakeCardInfo("P-2", "3004");
             int32_t code = -1;
             EXPECT_FALSE(Cards()->AddCard(info, code));
         }},
        {"members added and removed, the commit fails", Fault::kCommit, "", "",
         [](const std::string& groupId) {
             CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(groupId);
             EXPECT_TRUE(group->AddPersonel("P-2", true, false));
             EXPECT_TRUE(group->RemovePersonel("P-1", true));
             EXPECT_TRUE(group->RemoveDoor(3));
         }},
        {"members changed, a later member row refused", Fault::kRefusedRow, "AccessGroupPersonel", "DELETE",
         [](const std::string& groupId) {
             CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(groupId);
             EXPECT_TRUE(group->AddPersonel("P-2", true, false));
             EXPECT_FALSE(group->RemovePersonel("P-1", true));
         }},
        {"the group deleted, the commit fails", Fault::kCommit, "", "",
         [](const std::string& groupId) { EXPECT_TRUE(Groups()->DeleteAcessGroup(groupId)); }},
        {"the group deleted, its member rows refused", Fault::kRefusedRow, "AccessGroupObject", "DELETE",
         [](const std::string& groupId) { EXPECT_FALSE(Groups()->DeleteAcessGroup(groupId)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Seed();
        const std::string before = StoresText();
        if (row.fault == Fault::kRefusedRow)
            RefuseRowsWhere(row.table, row.op, "1");

        using PersonFollower = CIdFollower<orvane::IPersonelManagerObserver>;
        PersonFollower persons(PersonIds(), [](const PersonFollower::Param& p, std::set<std::string>& ids) {
            if (p.iChangeType == orvane::IPersonelManagerObserver::PersonelAdded)
                ids.insert(p.strPersonelID);
            else if (p.iChangeType == orvane::IPersonelManagerObserver::PersonelDeleted)
                ids.erase(p.strPersonelID);
        });
        using CardFollower = CIdFollower<orvane::ICardMgrObserver>;
        CardFollower cards(CardIds(), [](const CardFollower::Param& p, std::set<std::string>& ids) {
            if (p.iChangeType == orvane::ICardMgrObserver::CardAdded)
                ids.insert(p.strCardID);
            else if (p.iChangeType == orvane::ICardMgrObserver::CardDeleted)
                ids.erase(p.strCardID);
        });
        using GroupFollower = CIdFollower<Doorward::CAccessGroupMgrObserver>;
        GroupFollower groups(GroupIds(), [](const GroupFollower::Param& p, std::set<std::string>& ids) {
            if (p.nType == 1)
                ids.insert(p.strGroupID);
            else if (p.nType == 2)
                ids.erase(p.strGroupID);
        });
        using MemberFollower = CIdFollower<Doorward::CAccessGroupObserver>;
        MemberFollower members(MemberIds(m_groupId), [](const MemberFollower::Param& p, std::set<std::string>& ids) {
            if (p.nType == 5)
                ids.insert(p.strObjectID);
            else if (p.nType == 6)
                ids.erase(p.strObjectID);
            else if (p.nType == 10)
                ids.clear();
        });
        CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(m_groupId);
        Persons()->RegisterObserver(&persons);
        Cards()->RegisterObserver(&cards);
        Groups()->RegisterObserver(&groups);
        group->RegisterObserver(&members);

        ASSERT_TRUE(Persons()->BatchOperate(true));
        row.batch(m_groupId);
        if (row.fault == Fault::kCommit)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", SQLITE_FULL);
        const bool committed = Persons()->BatchOperate(false);
        EXPECT_EQ(row.fault == Fault::kNone, committed);

        const std::string after = StoresText();
        if (row.fault != Fault::kNone) {
            EXPECT_EQ(before, after) << "a failed batch left memory changed";
        }
        EXPECT_EQ(PersonIds(), persons.Ids());
        EXPECT_EQ(CardIds(), cards.Ids());
        EXPECT_EQ(GroupIds(), groups.Ids());
        // The members of the group object the observer watched (a group that came back after
        // a failed delete is a new object, which holds its members itself).
        std::vector<std::string> held;
        group->GetPersonelIDs(held);
        if (group->IsValid()) {
            EXPECT_EQ(std::set<std::string>(held.begin(), held.end()), members.Ids());
        }

        Persons()->SyncUnregisterObserver(&persons);
        Cards()->SyncUnregisterObserver(&cards);
        Groups()->SyncUnregisterObserver(&groups);
        group->SyncUnregisterObserver(&members);
        group = CRefPtr<CAcessGroup>();
        EXPECT_EQ(after, ReloadedText()) << "memory and the database disagree";
        Rowvault::Testing::ClearFailures();
    }
}

// The organisation tree, with each organisation's parent and persons, as one text.
std::string TreeText()
{
    Doorward::COrgnizationManager* tree = Keel::CSingleton<Doorward::COrgnizationManager>::Instance();
    std::vector<CRefPtr<Doorward::COrgnization>> orgs;
    tree->GetAllOrgnizations(orgs);
    std::vector<std::string> lines;
    for (const auto& org : orgs) {
        std::vector<std::string> persons;
        org->GetPersonelIDs(persons);
        std::sort(persons.begin(), persons.end());
        std::string line = org->GetOrgID() + " name=" + org->GetOrgName() + " parent=" + org->GetParentID() +
                           " index=" + std::to_string(org->GetOrgIndex()) + " persons=";
        for (const std::string& id : persons)
            line += id + ",";
        lines.push_back(line);
    }
    return SortedLinesText(std::move(lines));
}

// Organisations added, renamed and deleted in a batch whose commit fails: the tree, its
// members and a reload agree with the table.
TEST_F(CBatchRollbackTest, AFailedOrganisationBatchLeavesTheTreeAsStored)
{
    StartOver();
    Doorward::COrgnizationManager* tree = Keel::CSingleton<Doorward::COrgnizationManager>::Instance();
    tree->Init();
    CRefPtr<Doorward::COrgnization> root = tree->AddOrgnization("Root", "", "", 1, true);
    ASSERT_TRUE(root);
    CRefPtr<Doorward::COrgnization> branch = tree->AddOrgnization("Branch", root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(branch);
    InsertPersonelRow("P-1", "Ann", "1", branch->GetOrgID());
    ASSERT_TRUE(branch->AddPersonelID("P-1"));
    const std::string before = TreeText();

    ASSERT_TRUE(tree->BatchOperate(true));
    CRefPtr<Doorward::COrgnization> added = tree->AddOrgnization("Added", root->GetOrgID(), "", 2, false);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->AddPersonelID("P-9"));
    EXPECT_TRUE(branch->SetOrgName("Renamed"));
    EXPECT_TRUE(branch->RemovePersonelID("P-1"));
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", SQLITE_FULL);
    EXPECT_FALSE(tree->BatchOperate(false));

    EXPECT_EQ(before, TreeText());
    EXPECT_FALSE(tree->FindOrgnization(added->GetOrgID(), std::string()));
    EXPECT_FALSE(added->IsValid());
    // The removed organisation is destroyed once the last holder lets go.
    added = CRefPtr<Doorward::COrgnization>();
    root = CRefPtr<Doorward::COrgnization>();
    branch = CRefPtr<Doorward::COrgnization>();
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
    EXPECT_EQ(before, TreeText());
}

// A bracket whose BEGIN is refused writes nothing at all: no statement slips through in
// autocommit, and the setter reports failure with memory unchanged.
TEST_F(CBatchRollbackTest, ARefusedBeginWritesNothing)
{
    Seed();
    CRefPtr<CPersonel> ann = Persons()->GetPersonelByID("P-1");
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Begin, "", SQLITE_BUSY);
    EXPECT_FALSE(ann->SetOrgnization("ORG-9", 9));
    EXPECT_EQ("", ann->GetPersonelOrgID());
    EXPECT_EQ(0, CountRows("Personel", "PersonelOrgID = 'ORG-9'"));

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Begin, "", SQLITE_BUSY);
    int32_t code = -1;
    Doorward::CardInfo info = MakeCardInfo("P-1", "7007");
    EXPECT_FALSE(Cards()->AddCard(info, code));
    EXPECT_EQ(0, CountRows("CardTable", "CardNo = '7007'"));
    EXPECT_FALSE(Cards()->GetCardByCardNo("7007"));

    // The next bracket begins again and writes.
    EXPECT_TRUE(ann->SetOrgnization("ORG-9", 9));
    EXPECT_EQ(1, CountRows("Personel", "PersonelOrgID = 'ORG-9'"));
}

// Runs body on a thread of its own and waits for it; when it has not ended in time the test
// fails and the process ends, since a deadlocked thread can be neither joined nor left behind.
void WithinOrFail(const char* what, int seconds, const std::function<void()>& body)
{
    std::packaged_task<void()> task(body);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not end within " << seconds << " s: deadlock";
        std::fprintf(stderr, "%s hangs; ending the test process\n", what);
        std::fflush(nullptr);
        std::_Exit(1);
    }
    runner.join();
    done.get();
}

// One-shot signal between threads, waited for with a limit.
class CSignal {
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
        m_cv.notify_all();
    }
    bool WaitFor(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
};

// On every store notice reads a person's fingerprints, as a page showing the count does.
class CFingerReader : public orvane::IPersonelManagerObserver {
public:
    void OnNotify(const Param&) override
    {
        m_entered.Set();
        if (m_holdUntilGo)
            m_go.WaitFor(20);
        CRefPtr<CPersonel> ann = Persons()->GetPersonelByID("P-1");
        m_count.store(ann ? ann->GetFingerprintCount() : -1);
        m_read.Set();
    }
    bool m_holdUntilGo = false;
    CSignal m_go; // with m_holdUntilGo, the read waits for it (so it runs inside the batch)
    CSignal m_entered;
    CSignal m_read;
    std::atomic<int> m_count{-2};
};

// A batch holder that leaves an observer while the notification loop delivers to it, and the
// observer reads the database: neither waits for the other.
TEST_F(CBatchRollbackTest, AnObserverReadingDuringABatchNeverWaitsForIt)
{
    Seed();
    InsertFingerRow("P-1", 1, "AA", 50);
    InsertFingerRow("P-1", 2, "BB", 60);
    ReloadedText();
    CFingerReader reader;
    reader.m_holdUntilGo = true;
    Persons()->RegisterObserver(&reader);
    WithinOrFail("a batch that unregisters a reading observer", 30, [&] {
        ASSERT_TRUE(Persons()->BatchOperate(true)); // posts BatchBegin: the reader starts
        reader.m_go.Set();                          // the reader now reads while this thread holds the transaction
        ASSERT_TRUE(reader.m_entered.WaitFor(20));
        // Inside the transaction: the delivery may be under way, so this must not wait for it.
        Persons()->SyncUnregisterObserver(&reader);
        // The loop read the committed rows without this thread's transaction.
        EXPECT_TRUE(reader.m_read.WaitFor(20));
        EXPECT_EQ(2, reader.m_count.load());
        // A wait for the loop from inside a transaction is refused, not a hang.
        EXPECT_FALSE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
        EXPECT_TRUE(AddPerson("Cat", "3"));
        EXPECT_TRUE(Persons()->BatchOperate(false));
    });
    // Unregistered (or marked) before the batch's later notices: it was not called again.
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
    Persons()->SyncUnregisterObserver(&reader);
    EXPECT_TRUE(Persons()->GetPersonelByName("Cat"));
}

// A write from the notification loop while another thread holds a transaction is refused
// rather than waited for; reads there see what was last committed.
TEST_F(CBatchRollbackTest, TheLoopNeverWaitsForAnotherThreadsTransaction)
{
    Seed();
    ASSERT_TRUE(Persons()->BatchOperate(true));
    ASSERT_TRUE(AddPerson("Cat", "3"));
    std::promise<std::pair<bool, int>> seen;
    std::future<std::pair<bool, int>> result = seen.get_future();
    class CTask : public Keel::CTask {
    public:
        explicit CTask(std::promise<std::pair<bool, int>>& out) : m_out(out) {}
        void Run() override
        {
            Doorward::PersonelInfo info = MakePersonelInfo("Dan", "4");
            const bool added = static_cast<bool>(Persons()->AddPersonel(info));
            std::vector<Doorward::PersonelInfo> rows;
            Doorward::PersonelSession::QueryAllPersonel(rows);
            m_out.set_value({added, static_cast<int>(rows.size())});
        }
        std::promise<std::pair<bool, int>>& m_out;
    };
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->PostTask(new CTask(seen)));
    ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::seconds(20))) << "the loop waited for the batch";
    const std::pair<bool, int> got = result.get();
    EXPECT_FALSE(got.first);
    EXPECT_EQ(2, got.second); // P-1 and P-2: the batch's Cat is not committed yet
    EXPECT_TRUE(Persons()->BatchOperate(false));
    EXPECT_EQ(3, CountRows("Personel"));
}

// A schedule manager's first Instance() never waits for the connection, so a thread making it
// while another holds a batch that asks for it too does not hang.
TEST_F(CBatchRollbackTest, AManagersFirstUseDuringABatchDoesNotWaitForIt)
{
    Seed();
    Keel::Testing::ResetSingleton<Doorward::CSchedulePublicMgr>();
    Keel::Testing::ResetSingleton<Doorward::CWeekPlanMgr>();
    ASSERT_TRUE(Persons()->BatchOperate(true));
    WithinOrFail("a first Instance() on another thread during a batch", 30, [] {
        EXPECT_TRUE(Doorward::CSchedulePublicMgr::Instance());
        EXPECT_TRUE(Doorward::CWeekPlanMgr::Instance());
    });
    EXPECT_TRUE(Doorward::CSchedulePublicMgr::Instance());
    EXPECT_TRUE(Persons()->BatchOperate(false));
    // Read when start-up asks: the defaults are there then.
    Doorward::CSchedulePublicMgr* templates = Doorward::CSchedulePublicMgr::Instance();
    EXPECT_TRUE(templates->Init());
    EXPECT_EQ(2, templates->GetCount());
    EXPECT_EQ(2, Doorward::CWeekPlanMgr::Instance()->GetCount());
    Keel::Testing::ResetSingleton<Doorward::CSchedulePublicMgr>();
    Keel::Testing::ResetSingleton<Doorward::CWeekPlanMgr>();
}

// Adds, changes and deletes of persons, cards and members on several threads, some in batches,
// with statements and commits failing at random and observers coming and going; at the end
// memory, the database and a reload agree.
TEST_F(CBatchRollbackTest, ConcurrentChangesWithFailuresEndInAgreement)
{
    Seed();
    constexpr int kRounds = 60;
    std::atomic<bool> stop{false};
    auto worker = [&](int seed, const std::function<void(std::mt19937&, int)>& step) {
        return std::thread([&, seed, step] {
            std::mt19937 random(static_cast<unsigned>(seed));
            for (int round = 0; round < kRounds && !stop.load(); ++round)
                step(random, round);
        });
    };
    auto maybeFail = [](std::mt19937& random, const char* match) {
        if (random() % 4 == 0)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, match, SQLITE_IOERR);
    };
    std::vector<std::thread> threads;
    threads.push_back(worker(1, [&](std::mt19937& random, int round) {
        const bool batch = round % 3 == 0;
        if (batch)
            Persons()->BatchOperate(true);
        maybeFail(random, "Personel");
        CRefPtr<CPersonel> added = AddPerson("W" + std::to_string(round), std::to_string(100 + round));
        if (added && random() % 2 == 0) {
            Doorward::PersonelInfo info;
            added->GetPersonelInfo(info);
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, "R" + std::to_string(round));
            added->ModifyPersonel(info);
        }
        if (added && random() % 3 == 0)
            Persons()->DeletePersonel(added->GetPersonelID());
        if (batch) {
            if (random() % 3 == 0)
                Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", SQLITE_FULL);
            Persons()->BatchOperate(false);
        }
    }));
    threads.push_back(worker(2, [&](std::mt19937& random, int round) {
        maybeFail(random, "CardTable");
        const std::string holder = round % 2 ? "P-1" : "P-2";
        IssueCard(holder, std::to_string(5000 + round));
        if (CRefPtr<CCard> card = Cards()->GetCardByCardNo(std::to_string(5000 + round - 1))) {
            if (random() % 2)
                Cards()->ModifyCardNo(card->GetCardID(), std::to_string(7000 + round));
            else if (Cards()->DeleteCard(card->GetCardID()))
                if (CRefPtr<CPersonel> p = Persons()->GetPersonelByID(card->GetCardHolderID()))
                    p->RemoveCard(card->GetCardID());
        }
    }));
    threads.push_back(worker(3, [&](std::mt19937& random, int round) {
        CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(m_groupId);
        if (!group)
            return;
        const bool batch = round % 2 == 0;
        if (batch)
            Groups()->BatchOperate(true);
        maybeFail(random, "AccessGroup");
        if (round % 2)
            group->AddPersonel("P-2", true, false);
        else
            group->RemovePersonel("P-2", true);
        group->AddDoor(10 + round % 5, "DEV-2", false) || group->RemoveDoor(10 + round % 5);
        if (batch) {
            if (random() % 3 == 0)
                Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", SQLITE_FULL);
            Groups()->BatchOperate(false);
        }
    }));
    threads.push_back(worker(4, [&](std::mt19937&, int) {
        CFingerReader reader;
        Persons()->RegisterObserver(&reader);
        CNoticeRecorder<orvane::ICardMgrObserver> cards;
        Cards()->RegisterObserver(&cards);
        std::this_thread::yield();
        Cards()->SyncUnregisterObserver(&cards);
        Persons()->SyncUnregisterObserver(&reader);
    }));
    WithinOrFail("the workers", 50, [&] {
        for (std::thread& t : threads)
            t.join();
    });
    Rowvault::Testing::ClearFailures();
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    const std::string memory = StoresText();
    EXPECT_EQ(memory, ReloadedText());
}

} // namespace
} // namespace DoorwardTest
