// The person store: ordering by person number, the lookups and their indexes, adding,
// deleting, batches and the scene.
#include "PersonelTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "Viewhub/CustomConfigMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

namespace DoorwardTest {
namespace {

using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;
using Doorward::PersonelInfo;
using ManagerRecorder = CNoticeRecorder<orvane::IPersonelManagerObserver>;

// Asks for the singleton at each use instead of keeping a pointer, and as a free function it lets
// the lookup lambdas further down work without captures.
CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

// Keeps the order of the input, so comparing the result with a list of names checks the sorting as
// well as the members.
std::vector<std::string> Names(const std::vector<CRefPtr<CPersonel>>& personels)
{
    std::vector<std::string> names;
    for (const auto& personel : personels)
        names.push_back(personel->GetPersonelName());
    return names;
}

class CPersonelManagerTest : public CPersonelStoreTest {};

// The codes are chosen so that sorting by text would fail: as text "10" comes before "9", as
// numbers 9 comes before 10. "abc" holds no number and sorts ahead of 5.
TEST_F(CPersonelManagerTest, PersonsSortByTheirNumberReadOnce)
{
    InsertPersonelRow("P-1", "Ten", "10", "ORG-1");
    InsertPersonelRow("P-2", "Nine", "9", "ORG-1");
    InsertPersonelRow("P-3", "Word", "abc", "ORG-1");
    InsertPersonelRow("P-4", "Other", "5", "ORG-2");
    LoadStores();

    struct Row {
        const char* name;
        std::string orgId; // empty: every person
        std::vector<std::string> order;
    };
    const Row rows[] = {
        {"everybody", "", {"Word", "Other", "Nine", "Ten"}},
        {"one organisation", "ORG-1", {"Word", "Nine", "Ten"}},
        {"an organisation without persons", "ORG-9", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CRefPtr<CPersonel>> personels;
        // An empty orgId in the row selects the call for all persons; it is not passed on as a
        // key.
        if (row.orgId.empty())
            Persons()->GetAllPersonels(personels);
        else
            Persons()->GetPersonelsByOrgID(personels, row.orgId);
        EXPECT_EQ(row.order, Names(personels));
    }
    EXPECT_EQ(10, Persons()->GetMaxPersonelCode());

    // A new number is read when it is taken, and the largest one follows it.
    CRefPtr<CPersonel> word = Persons()->GetPersonelByCode("abc");
    ASSERT_TRUE(word);
    PersonelInfo info;
    word->GetPersonelInfo(info);
    // The leading blank is skipped and the trailing letter ends the number, so " 12x" counts as
    // 12. That lifts the largest number from 10 to 12 and moves Word from the first place to the
    // last.
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, " 12x");
    ASSERT_TRUE(word->ModifyPersonel(info));
    EXPECT_EQ(12, Persons()->GetMaxPersonelCode());
    std::vector<CRefPtr<CPersonel>> all;
    Persons()->GetAllPersonels(all);
    EXPECT_EQ((std::vector<std::string>{"Other", "Nine", "Ten", "Word"}), Names(all));
    // The index by code goes by the exact text, not by the number: the old "abc" finds nobody any
    // more, while " 12x", blank included, finds the same object.
    EXPECT_FALSE(Persons()->GetPersonelByCode("abc"));
    EXPECT_EQ(word.get(), Persons()->GetPersonelByCode(" 12x").get());
    // Word alone held 12, so once it is deleted the largest number has to fall back to Ten's 10.
    ASSERT_TRUE(Persons()->DeletePersonel("P-3"));
    EXPECT_EQ(10, Persons()->GetMaxPersonelCode());
}

// The number offered to a new person is positive and nobody's, whatever the stored codes hold:
// past the 32-bit range, at the end of the 64-bit one, or 32 digits long.
TEST_F(CPersonelManagerTest, TheNextNumberIsPositiveAndFreeWhateverTheCodesHold)
{
    constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();
    struct Row {
        const char* name;
        std::vector<std::string> codes;
        // The largest number among the codes, 0 if none holds a positive one; a code past the
        // 64-bit range counts as the end of that range.
        int64_t largest;
        // One above the largest as long as that fits; at the 64-bit end it is the lowest free
        // number counted from 1.
        int64_t next;
        std::vector<std::pair<int64_t, int64_t>> freeFrom = {}; // from, the free number found
    };
    const std::string digits32(32, '9');
    // With the codes 1, 2, 4 and the 64-bit end, nothing follows the largest, so the search
    // restarts at 1, passes 1 and 2 and offers 3. Asked from 4 it gives 5, and asked from the end
    // itself it comes round to 3. In the last row " 0042" holds 42, so a search from 42 gives 43,
    // and one from -9 begins at 1.
    const Row rows[] = {
        {"no persons", {}, 0, 1},
        {"no number among the codes", {"abc", "-5", ""}, 0, 1},
        {"past the 32-bit range",
         {"99999999999", "7"},
         99999999999,
         100000000000,
         {{7, 8}, {99999999999, 100000000000}}},
        {"at the 32-bit end", {"2147483647"}, 2147483647, 2147483648},
        {"one below the 64-bit end", {"9223372036854775806"}, kEnd - 1, kEnd},
        {"at the 64-bit end", {"1", "2", "9223372036854775807", "4"}, kEnd, 3, {{4, 5}, {kEnd, 3}}},
        {"32 digits", {digits32, "1", "1", "3"}, kEnd, 2, {{3, 4}}},
        {"two codes past the range", {digits32, "99999999999999999999", " 0042"}, kEnd, 1, {{42, 43}, {-9, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows use the ids P-1, P-2 and so on again, and each one leaves two added persons
        // behind, so every row needs an empty store to start from.
        StartOver();
        int n = 0;
        for (const std::string& code : row.codes) {
            ++n;
            // The id comes from the position and not from the code, so a row may hold the same
            // code twice, as "32 digits" does with "1".
            InsertPersonelRow("P-" + std::to_string(n), "Person " + std::to_string(n), code, "ORG-1");
        }
        LoadStores();
        EXPECT_EQ(row.largest, Persons()->GetMaxPersonelCode());
        EXPECT_EQ(row.next, Persons()->GetNextPersonelNumber());
        EXPECT_EQ(std::to_string(row.next), Persons()->GetNextPersonelCode());
        for (const auto& f : row.freeFrom)
            EXPECT_EQ(f.second, Persons()->GetFreePersonelNumber(f.first)) << "from " << f.first;

        // Two persons added in turn, each with the number offered, hold two numbers.
        std::set<int64_t> taken;
        // The second number is asked for only after the first person is in the store. In the row
        // one below the 64-bit end, the first person takes the end itself and the second has to
        // get 1.
        for (const char* name : {"New 1", "New 2"}) {
            PersonelInfo info;
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, name);
            Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, Persons()->GetNextPersonelCode());
            const CRefPtr<CPersonel> added = Persons()->AddPersonel(info);
            ASSERT_TRUE(added);
            // A number that ran over the end of the range would show up here as a negative one.
            EXPECT_GT(added->GetPersonelNumber(), 0);
            taken.insert(added->GetPersonelNumber());
        }
        EXPECT_EQ(2u, taken.size());
        std::vector<CRefPtr<CPersonel>> all;
        Persons()->GetAllPersonels(all);
        for (const CRefPtr<CPersonel>& p : all) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: it leaves out the two persons just added and keeps the stored "Person n".
            if (p->GetPersonelName().rfind("New ", 0) != 0) {
                EXPECT_EQ(0u, taken.count(p->GetPersonelNumber())) << p->GetPersonelName() << " holds it";
            }
        }
    }
}

TEST_F(CPersonelManagerTest, LookupsFindByTheirKeys)
{
    InsertPersonelRow("P-1", "Ann", "1", "ORG-1");
    InsertPersonelRow("P-2", "Bob", "2", "ORG-1");
    LoadStores();
    CRefPtr<CPersonel> ann = Persons()->GetPersonelByID("P-1");
    CRefPtr<CPersonel> bob = Persons()->GetPersonelByID("P-2");
    ASSERT_TRUE(ann && bob);
    // Only Bob is bound. Ann's device stays empty, which is what an empty key would wrongly match
    // in the rows below.
    ASSERT_TRUE(bob->SetBindDeviceID("DEV-1", "PARENT-1"));
    PersonelInfo info;
    bob->GetPersonelInfo(info);
    Doorward::DBSessionUtil::CopyFixedText(info.RoomNo, "101");
    Doorward::DBSessionUtil::CopyFixedText(info.CredentialsNo, "X123");
    info.Credentials = 2;
    ASSERT_TRUE(bob->ModifyPersonel(info));

    struct Row {
        const char* name;
        // Kept as a function so that the lookup runs inside the loop, under the trace that names
        // its row.
        std::function<CRefPtr<CPersonel>()> lookup;
        CPersonel* found;
    };
    // Keys made of two parts must match in both: X123 with type 2 finds Bob and with type 1
    // nobody, and room 101 finds him in ORG-1 but not in ORG-2.
    const Row rows[] = {
        {"by id", [] { return Persons()->GetPersonelByID("P-1"); }, ann.get()},
        {"an empty id", [] { return Persons()->GetPersonelByID(""); }, nullptr},
        {"by bound device", [] { return Persons()->GetPersonelByBindDeviceID("DEV-1"); }, bob.get()},
        {"an empty device names no device, though Ann is unbound",
         [] { return Persons()->GetPersonelByBindDeviceID(""); }, nullptr},
        {"the null-checking form", [] { return Persons()->GetPersonelByBindDeviceIDOrNull(""); }, nullptr},
        {"by code", [] { return Persons()->GetPersonelByCode("2"); }, bob.get()},
        {"an empty code", [] { return Persons()->GetPersonelByCode(""); }, nullptr},
        {"by name", [] { return Persons()->GetPersonelByName("Ann"); }, ann.get()},
        {"by credentials", [] { return Persons()->GetPersonelByCredentials("X123", 2); }, bob.get()},
        {"credentials of another type", [] { return Persons()->GetPersonelByCredentials("X123", 1); }, nullptr},
        {"by parent device and room", [] { return Persons()->GetPersonelByDeviceParentIDAndRoomNo("PARENT-1", "101"); },
         bob.get()},
        {"by room in the organisation", [] { return Persons()->GetPersonelByRoomNoInOrgnization("101", "ORG-1"); },
         bob.get()},
        {"by room in another organisation", [] { return Persons()->GetPersonelByRoomNoInOrgnization("101", "ORG-2"); },
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Compares addresses: the store has to hand out the very object it holds, not an equal
        // copy.
        EXPECT_EQ(row.found, row.lookup().get());
    }
}

TEST_F(CPersonelManagerTest, AddAndDeleteWriteFirstThenTell)
{
    LoadStores();
    ManagerRecorder recorder;
    Persons()->RegisterObserver(&recorder);

    PersonelInfo info = MakePersonelInfo("Ann", "1", "ORG-1");
    CRefPtr<CPersonel> ann = Persons()->AddPersonel(info);
    ASSERT_TRUE(ann);
    // The id in the caller's info, the one the object gives and the one read back must all agree.
    EXPECT_EQ(ann->GetPersonelID(), std::string(info.PersonelID));
    PersonelInfo back;
    ann->GetPersonelInfo(back);
    EXPECT_STREQ(info.PersonelID, back.PersonelID);
    EXPECT_EQ(1, CountRows("Personel"));

    // An observer that looks the person up when told of the deletion finds nobody.
    struct CLookingObserver : CNoticeRecorder<orvane::IPersonelManagerObserver> {
        void OnNotify(const Param& param) override
        {
            if (param.iChangeType == orvane::IPersonelManagerObserver::PersonelDeleted)
                stillThere = static_cast<bool>(Persons()->GetPersonelByID(param.strPersonelID));
            CNoticeRecorder::OnNotify(param);
        }
        // Starts as true so that the check at the end also fails if the deletion is never told.
        bool stillThere = true;
    } looking;
    // An add notice still waiting in the queue could reach the second observer too, and its count
    // would be 2 instead of 1.
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs)) << "the add is told before it joins";
    Persons()->RegisterObserver(&looking);
    // An unknown id is refused without a notice; the count of exactly two below depends on that.
    EXPECT_FALSE(Persons()->DeletePersonel("P-NONE"));
    EXPECT_TRUE(Persons()->DeletePersonel(ann->GetPersonelID()));
    EXPECT_EQ(0, Persons()->GetPersonelCount());
    const auto notices = recorder.Delivered();
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ(orvane::IPersonelManagerObserver::PersonelAdded, notices[0].iChangeType);
    EXPECT_EQ("ORG-1", notices[0].strOrgID);
    EXPECT_EQ("Ann", notices[0].strPersonelName);
    EXPECT_EQ(orvane::IPersonelManagerObserver::PersonelDeleted, notices[1].iChangeType);
    // The deletion's notice still carries the id, organisation and name, since the person can no
    // longer be looked up when it arrives.
    EXPECT_EQ(ann->GetPersonelID(), notices[1].strPersonelID);
    EXPECT_EQ("ORG-1", notices[1].strOrgID);
    EXPECT_EQ("Ann", notices[1].strPersonelName);
    EXPECT_EQ(1u, looking.Delivered().size());
    EXPECT_FALSE(looking.stillThere);
    // The reference held here keeps the object alive after the deletion, but the object reports
    // itself as no longer valid.
    EXPECT_FALSE(ann->IsValid());
    // The observers live on this test's stack, so they must be unregistered before they go out of
    // scope.
    Persons()->SyncUnregisterObserver(&recorder);
    Persons()->SyncUnregisterObserver(&looking);
}

TEST_F(CPersonelManagerTest, BatchIsOneTransactionBetweenItsTwoNotices)
{
    LoadStores();
    ManagerRecorder recorder;
    Persons()->RegisterObserver(&recorder);
    Doorward::CAccessControllerDBConn* conn = Doorward::CAccessControllerDBConn::Instance();

    // True opens the transaction and false commits it; the adds in between must neither open nor
    // commit one of their own.
    Persons()->BatchOperate(true);
    EXPECT_TRUE(conn->InOwnTransaction());
    PersonelInfo first = MakePersonelInfo("Ann", "1");
    PersonelInfo second = MakePersonelInfo("Bob", "2");
    ASSERT_TRUE(Persons()->AddPersonel(first));
    ASSERT_TRUE(Persons()->AddPersonel(second));
    EXPECT_TRUE(conn->InOwnTransaction()) << "the adds joined the batch";
    EXPECT_EQ(0, CountRows("Personel")) << "nothing is committed before the batch ends";
    Persons()->BatchOperate(false);
    EXPECT_FALSE(conn->InOwnTransaction());
    EXPECT_EQ(2, CountRows("Personel"));
    // The order matters: the opening notice, one for each of the two adds, then the closing
    // notice.
    EXPECT_EQ((std::vector<int>{1, 2, 2, 4}), recorder.Kinds());
    Persons()->SyncUnregisterObserver(&recorder);
}

TEST_F(CPersonelManagerTest, SceneAndRenameNotices)
{
    LoadStores();
    ManagerRecorder recorder;
    Persons()->RegisterObserver(&recorder);
    PersonelInfo info = MakePersonelInfo("Ann", "1");
    CRefPtr<CPersonel> ann = Persons()->AddPersonel(info);
    ASSERT_TRUE(ann);
    // Drops the notice of the add, so that the single notice expected at the end can only come
    // from the rename.
    recorder.Clear();

    struct Row {
        const char* name;
        int scene;
        bool result;
        std::string stored;
    };
    const Row rows[] = {
        {"resident", 1, true, "Resident"},
        {"resident again is no change", 1, false, "Resident"},
        {"non-resident", 2, true, "NonResident"},
        {"none", 0, true, ""},
    };
    // The rows build on each other: the second is no change only because the first has already set
    // scene 1, so their order must stay.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, Persons()->SetScene(row.scene));
        EXPECT_EQ(row.scene, Persons()->GetScene());
        EXPECT_EQ(row.stored, ColumnText("Unit", "Value", "Key", "Scene"));
    }

    // The current name and an unknown id are both refused, and neither is told to the observers.
    EXPECT_FALSE(Persons()->NotifyPersonelNameChanged(ann->GetPersonelID(), "Ann"));
    EXPECT_FALSE(Persons()->NotifyPersonelNameChanged("P-NONE", "Bea"));
    EXPECT_TRUE(Persons()->NotifyPersonelNameChanged(ann->GetPersonelID(), "Bea"));
    const auto notices = recorder.Delivered();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(orvane::IPersonelManagerObserver::PersonelNameChanging, notices[0].iChangeType);
    EXPECT_EQ("Bea", notices[0].strPersonelName);
    EXPECT_EQ("Ann", ann->GetPersonelName()) << "the announcement changes nobody";
    Persons()->SyncUnregisterObserver(&recorder);
}

TEST_F(CPersonelManagerTest, LoadingKeepsTheFirstOfTwoRowsAndReadsTheLimit)
{
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    // Reads the same row a second time; its id is already held, so the count stays at 1.
    Persons()->Init();
    EXPECT_EQ(1, Persons()->GetPersonelCount()) << "a second load keeps the persons already held";
    EXPECT_EQ(CPersonelManager::kDefaultPersonelLimit, Persons()->GetPersonelLimit());
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, "250");
    // The limit follows the configured value without another Init, so it is not fixed when the
    // persons are loaded.
    EXPECT_EQ(250, Persons()->GetPersonelLimit());

    // Taken before UnInit, which empties the store and its indexes; this reference alone must be
    // enough to keep Ann readable.
    CRefPtr<CPersonel> held = Persons()->GetPersonelByID("P-1");
    Persons()->UnInit();
    EXPECT_EQ(0, Persons()->GetPersonelCount());
    EXPECT_FALSE(Persons()->GetPersonelByName("Ann"));
    EXPECT_EQ("Ann", held->GetPersonelName()) << "a person held past shut-down stays whole";
}

} // namespace
} // namespace DoorwardTest
