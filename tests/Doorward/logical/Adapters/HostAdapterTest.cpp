// The adapters through which the host reads and watches organisations, persons and cards:
// list orders, record forms, limits, entities kept alive by the host's handles, and the
// stores' notices reaching host observers.
#include "PersonelTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Orgnization/OrgnizationManagerDelegate.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/CardManagerDelegate.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelManagerDelegate.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/Testing.h"
#include "Viewhub/CustomConfigMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace DoorwardTest {
namespace {

using Doorward::CCardManager;
using Doorward::CCardManagerDelegate;
using Doorward::COrgnizationManager;
using Doorward::COrgnizationManagerDelegate;
using Doorward::CPersonelManager;
using Doorward::CPersonelManagerDelegate;
using Doorward::CRefPtr;
using orvane::PersonelRecord;

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}
CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}
COrgnizationManager* Tree()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

bool FlushLoop()
{
    return Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs);
}

std::vector<std::string> IDs(const std::vector<PersonelRecord>& records)
{
    std::vector<std::string> ids;
    for (const PersonelRecord& r : records)
        ids.push_back(r.PersonelID);
    return ids;
}

class CHostAdapterTest : public CPersonelStoreTest {
protected:
    void InsertOrgRow(const std::string& id, const std::string& parent, int level, int number)
    {
        Doorward::OrgnizationRowInfo row;
        Doorward::DBSessionUtil::CopyFixedText(row.OrgID, id);
        Doorward::DBSessionUtil::CopyFixedText(row.OrgParentID, parent);
        Doorward::DBSessionUtil::CopyFixedText(row.OrgName, "name-" + id);
        row.OrgLevel = level;
        row.OrgIndex = number;
        row.ID = number;
        ASSERT_TRUE(Doorward::OrgnizationSession::AddOrgnization(row));
    }
    // The stores in start-up order: organisations, cards, persons.
    void LoadAll()
    {
        Tree()->Init();
        LoadStores();
    }

    COrgnizationManagerDelegate m_orgs;
    CPersonelManagerDelegate m_persons;
    CCardManagerDelegate m_cards;
};

// R has the children C1 and C2, and C1 the child G. Each holds one person, whose numbers run
// against the expected order, so that an answer sorted by number instead shows.
TEST_F(CHostAdapterTest, PersonsOfAnOrganisationComeChildGrandchildThenSelf)
{
    InsertOrgRow("R", "", 1, 1);
    InsertOrgRow("C1", "R", 2, 2);
    InsertOrgRow("G", "C1", 3, 3);
    InsertOrgRow("C2", "R", 2, 4);
    InsertPersonelRow("P-R", "Root", "1", "R");
    InsertPersonelRow("P-C2", "Second", "2", "C2");
    InsertPersonelRow("P-G", "Grand", "3", "G");
    InsertPersonelRow("P-C1", "Child", "4", "C1");
    LoadAll();

    using List = std::function<std::vector<std::string>(const std::string& orgId, bool withSub)>;
    struct Row {
        const char* name;
        List list;
    };
    const Row rows[] = {
        {"person records",
         [&](const std::string& org, bool sub) {
             std::vector<PersonelRecord> records;
             EXPECT_TRUE(m_persons.GetOrgnizationPersonelInfos(records, org, sub));
             return IDs(records);
         }},
        {"person adapters",
         [&](const std::string& org, bool sub) {
             std::vector<orvane::IPersonel*> adapters;
             EXPECT_TRUE(m_persons.GetOrgnizationPersonels(adapters, org, sub));
             std::vector<std::string> ids;
             for (orvane::IPersonel* p : adapters) {
                 PersonelRecord record;
                 EXPECT_TRUE(p->GetPersonelInfo(record));
                 ids.push_back(record.PersonelID);
                 EXPECT_TRUE(m_persons.ReleasePersonel(p));
             }
             return ids;
         }},
        {"member lists of the organisations",
         [&](const std::string& org, bool sub) {
             std::vector<PersonelRecord> records;
             const bool any = m_orgs.GetOrgnizationPersonelInfos(records, org, sub);
             EXPECT_EQ(!records.empty(), any);
             return IDs(records);
         }},
    };
    struct Case {
        const char* name;
        std::string orgId;
        bool withSub;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"root with everything below", "R", true, {"P-C1", "P-G", "P-C2", "P-R"}},
        {"root alone", "R", false, {"P-R"}},
        {"middle with everything below", "C1", true, {"P-G", "P-C1"}},
        {"leaf with everything below", "G", true, {"P-G"}},
        {"an organisation nobody knows", "NONE", true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.ids, row.list(c.orgId, c.withSub));
        }
    }

    // A member whose person the store no longer holds is skipped; the person lists always
    // answer true, the member lists only when something is there.
    ASSERT_TRUE(Persons()->DeletePersonel("P-G"));
    std::vector<PersonelRecord> members;
    EXPECT_TRUE(m_orgs.GetOrgnizationPersonelInfos(members, "C1", true));
    EXPECT_EQ((std::vector<std::string>{"P-C1"}), IDs(members));
    std::vector<PersonelRecord> none;
    EXPECT_FALSE(m_orgs.GetOrgnizationPersonelInfos(none, "G", true));
    EXPECT_TRUE(m_persons.GetOrgnizationPersonelInfos(none, "G", true));
    EXPECT_TRUE(none.empty());
}

// The single-person lookups hand out every field, the lists and the card lookup all but
// PersonelPost, and the card lookup leaves the caller's PersonelPost as it was.
TEST_F(CHostAdapterTest, ListsAndTheCardLookupLeavePersonelPostOutOfTheRecord)
{
    InsertOrgRow("R", "", 1, 1);
    Doorward::PersonelInfo info = MakePersonelInfo("Ada", "7", "R");
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelID, "P-1");
    info.PersonelGender = 2;
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelBirthDate, "1990-05-06");
    info.Credentials = 3;
    Doorward::DBSessionUtil::CopyFixedText(info.CredentialsNo, "ID-42");
    info.Education = 4;
    Doorward::DBSessionUtil::CopyFixedText(info.Country, "Land");
    Doorward::DBSessionUtil::CopyFixedText(info.City, "Town");
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelPhone, "555-01");
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelEmail, "ada@example.org");
    Doorward::DBSessionUtil::CopyFixedText(info.HomeAddress, "1 Lane");
    info.HiredStartDate = 1234567890;
    info.JoinAttendance = true;
    info.OrgnizationShift = true;
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelPost, "Engineer");
    ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(info));
    InsertCardRow("C-1", "P-1", "9001");
    LoadAll();

    PersonelRecord expected;
    expected.PersonelID = "P-1";
    expected.PersonelName = "Ada";
    expected.PersonelOrgID = "R";
    expected.PersonelCode = "7";
    expected.PersonelGender = 2;
    expected.PersonelBirthDate = "1990-05-06";
    expected.Credentials = 3;
    expected.CredentialsNo = "ID-42";
    expected.Education = 4;
    expected.Country = "Land";
    expected.City = "Town";
    expected.PersonelPhone = "555-01";
    expected.PersonelEmail = "ada@example.org";
    expected.HomeAddress = "1 Lane";
    expected.HiredStartDate = 1234567890;
    expected.JoinAttendance = true;
    expected.OrgnizationShift = true;

    struct Row {
        const char* name;
        std::function<bool(PersonelRecord&)> read; // fills the record it is given
        std::string post;                          // PersonelPost afterwards
    };
    const Row rows[] = {
        {"one person through its adapter",
         [&](PersonelRecord& r) {
             orvane::IPersonel* p = m_persons.GetPersonel("P-1");
             EXPECT_TRUE(p);
             const bool ok = p && p->GetPersonelInfo(r);
             EXPECT_TRUE(m_persons.ReleasePersonel(p));
             return ok;
         },
         "Engineer"},
        {"one person by id", [&](PersonelRecord& r) { return m_persons.GetPersonelInfo(r, "P-1"); }, "Engineer"},
        {"one person by card number",
         [&](PersonelRecord& r) {
             r.PersonelPost = "kept";
             return m_persons.GetPersonelInfoByCardNo(r, "9001");
         },
         "kept"},
        {"persons of the organisation",
         [&](PersonelRecord& r) {
             std::vector<PersonelRecord> list;
             m_persons.GetOrgnizationPersonelInfos(list, "R", false);
             EXPECT_EQ(1u, list.size());
             if (list.size() != 1)
                 return false;
             r = list[0];
             return true;
         },
         ""},
        {"members of the organisation",
         [&](PersonelRecord& r) {
             std::vector<PersonelRecord> list;
             m_orgs.GetOrgnizationPersonelInfos(list, "R", false);
             EXPECT_EQ(1u, list.size());
             if (list.size() != 1)
                 return false;
             r = list[0];
             return true;
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PersonelRecord r;
        ASSERT_TRUE(row.read(r));
        EXPECT_EQ(row.post, r.PersonelPost);
        r.PersonelPost.clear();
        EXPECT_EQ(expected.PersonelID, r.PersonelID);
        EXPECT_EQ(expected.PersonelName, r.PersonelName);
        EXPECT_EQ(expected.PersonelOrgID, r.PersonelOrgID);
        EXPECT_EQ(expected.PersonelCode, r.PersonelCode);
        EXPECT_EQ(expected.PersonelGender, r.PersonelGender);
        EXPECT_EQ(expected.PersonelBirthDate, r.PersonelBirthDate);
        EXPECT_EQ(expected.Credentials, r.Credentials);
        EXPECT_EQ(expected.CredentialsNo, r.CredentialsNo);
        EXPECT_EQ(expected.Education, r.Education);
        EXPECT_EQ(expected.Country, r.Country);
        EXPECT_EQ(expected.City, r.City);
        EXPECT_EQ(expected.PersonelPhone, r.PersonelPhone);
        EXPECT_EQ(expected.PersonelEmail, r.PersonelEmail);
        EXPECT_EQ(expected.HomeAddress, r.HomeAddress);
        EXPECT_EQ(expected.HiredStartDate, r.HiredStartDate);
        EXPECT_EQ(expected.JoinAttendance, r.JoinAttendance);
        EXPECT_EQ(expected.OrgnizationShift, r.OrgnizationShift);
    }

    // Lookups that find nothing leave the caller's record alone.
    PersonelRecord untouched;
    untouched.PersonelName = "caller's";
    InsertCardRow("C-2", "P-GONE", "9002");
    Cards()->UnInit();
    Cards()->Init();
    EXPECT_FALSE(m_persons.GetPersonelInfoByCardNo(untouched, "9002"));
    EXPECT_FALSE(m_persons.GetPersonelInfoByCardNo(untouched, "0000"));
    EXPECT_FALSE(m_persons.GetPersonelInfo(untouched, "P-GONE"));
    EXPECT_EQ("caller's", untouched.PersonelName);
}

// The host is told the limits the stores enforce: unset or no number gives the default, a
// number (its leading digits) itself. The counts are what the stores hold.
TEST_F(CHostAdapterTest, LimitsComeFromTheHostsCustomValues)
{
    InsertPersonelRow("P-1", "One", "1");
    InsertPersonelRow("P-2", "Two", "2");
    InsertCardRow("C-1", "P-1", "1001");
    InsertCardRow("C-2", "P-1", "1002");
    InsertCardRow("C-3", "P-2", "1003");
    LoadAll();

    struct Row {
        const char* name;
        std::string value; // empty: unset
        int persons;
        int cards;
    };
    const Row rows[] = {
        {"unset", "", 10000, 50000},
        {"a number", "250", 250, 250},
        // The stores' own rule: what they check when issuing is what the host is told.
        {"no number", "many", 10000, 50000},
        {"a number with a tail", "12x", 12, 12},
    };
    Viewhub::CCustomConfigMgr* config = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, row.value);
        config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount, row.value);
        int max = -1;
        int count = -1;
        m_persons.GetPersonelLimits(max, count);
        EXPECT_EQ(row.persons, max);
        EXPECT_EQ(2, count);
        max = -1;
        count = -1;
        m_cards.GetCardLimits(max, count);
        EXPECT_EQ(row.cards, max);
        EXPECT_EQ(3, count);
    }
}

// An adapter the host holds keeps its entity whole after the store deleted it, until the
// host gives the adapter back; then the entity's delayed destruction completes.
TEST_F(CHostAdapterTest, AnAdapterKeepsADeletedEntityReadableUntilReleased)
{
    InsertOrgRow("R", "", 1, 1);
    InsertOrgRow("O", "R", 2, 5);
    InsertPersonelRow("P-1", "Ada", "1", "O");
    InsertCardRow("C-1", "P-1", "7001");
    LoadAll();

    orvane::IAbstractCard* card = m_cards.GetCard("C-1");
    orvane::IPersonel* person = m_persons.GetPersonel2("P-1");
    orvane::IOrgnizationEx* org = m_orgs.GetOrgnization("O", "R");
    ASSERT_TRUE(card);
    ASSERT_TRUE(person);
    ASSERT_TRUE(org);

    struct Row {
        const char* name;
        std::function<bool()> remove;
        std::function<bool()> stillInStore;
        std::function<std::string()> read;
        std::string value;
        std::function<bool()> release;
    };
    const Row rows[] = {
        {"card", [] { return Cards()->DeleteCard("C-1"); }, [] { return bool(Cards()->GetCardByID("C-1")); },
         [&] { return card->GetCardNo() + "/" + card->GetCardHolderID(); }, "7001/P-1",
         [&] { return m_cards.ReleaseCard(card); }},
        {"person", [] { return Persons()->DeletePersonel("P-1"); },
         [] { return bool(Persons()->GetPersonelByID("P-1")); },
         [&] { return person->GetPersonelName() + "/" + person->GetPersonelOrgID(); }, "Ada/O",
         [&] { return m_persons.ReleasePersonel2(person); }},
        {"organisation", [] { return Tree()->DeleteOrgnization("O", "R"); },
         [] { return bool(Tree()->FindOrgnization("O", std::string())); },
         [&] { return org->GetOrgName() + "/" + org->GetParentID() + "/" + std::to_string(org->GetOrgNumber()); },
         "name-O/R/5", [&] { return m_orgs.ReleaseOrgnization(org); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.remove());
        EXPECT_FALSE(row.stillInStore());
        // The store's destruction task has had its first run: without the adapter's
        // reference the entity would be gone now.
        ASSERT_TRUE(FlushLoop());
        EXPECT_EQ(row.value, row.read());
        EXPECT_TRUE(row.release());
    }
    // Nothing is left pending: every destruction found its entity free.
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    EXPECT_FALSE(m_cards.GetCard("C-1"));
    EXPECT_FALSE(m_persons.GetPersonel("P-1"));
    EXPECT_FALSE(m_orgs.GetOrgnization("O", std::string()));
}

// One host object watching every face; it records what it is told, and where.
class CHostSpy : public orvane::ICardMgrObserver,
                 public orvane::ICardObserver,
                 public orvane::IPersonelManagerObserver,
                 public orvane::IPersonelObserver,
                 public orvane::IOrgnizationManagerExObserver,
                 public orvane::IOrgnizationExObserver {
public:
    struct Notice {
        int kind;
        std::string text;
        bool operator==(const Notice& o) const { return kind == o.kind && text == o.text; }
    };

    void OnNotify(const orvane::ICardMgrObserver::Param& p) override { Record(p.iChangeType, p.strCardID); }
    void OnNotify(const orvane::ICardObserver::Param& p) override { Record(p.iChangeType, p.strValue); }
    void OnNotify(const orvane::IPersonelManagerObserver::Param& p) override { Record(p.iChangeType, p.strPersonelID); }
    void OnNotify(const orvane::IPersonelObserver::Param& p) override { Record(p.iChangeType, p.strValue); }
    void OnNotify(const orvane::IOrgnizationManagerExObserver::Param& p) override { Record(p.nType, p.strOrgName); }
    void OnNotify(const orvane::IOrgnizationExObserver::Param& p) override { Record(p.nType, p.strOrgName); }

    // Everything delivered so far, after a flush of the notification loop.
    std::vector<Notice> Take()
    {
        EXPECT_TRUE(FlushLoop());
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_FALSE(m_offLoop) << "a notice was delivered off the notification loop";
        std::vector<Notice> taken;
        taken.swap(m_notices);
        return taken;
    }

private:
    void Record(int kind, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back({kind, text});
        if (!Keel::CMessageLoopForNotify::Instance()->IsLoopThread())
            m_offLoop = true;
    }

    std::mutex m_mutex;
    std::vector<Notice> m_notices;
    bool m_offLoop = false;
};

void PrintTo(const CHostSpy::Notice& n, std::ostream* os)
{
    *os << "{" << n.kind << ", \"" << n.text << "\"}";
}

// Observers registered through the adapters receive the notices that the stores and the
// entities post, on the notification loop; once they have left, nothing more arrives.
TEST_F(CHostAdapterTest, HostObserversReceiveTheStoresNotices)
{
    InsertOrgRow("R", "", 1, 1);
    InsertOrgRow("O", "R", 2, 2);
    InsertPersonelRow("P-1", "Ada", "1", "R");
    InsertCardRow("C-1", "P-1", "7001");
    LoadAll();

    orvane::IAbstractCard* card = m_cards.GetCard("C-1");
    orvane::IPersonel* person = m_persons.GetPersonel("P-1");
    orvane::IOrgnizationEx* org = m_orgs.GetOrgnization("O", std::string());
    ASSERT_TRUE(card && person && org);
    CHostSpy spy;
    std::string issued;

    struct Row {
        const char* name;
        std::function<bool()> subscribe;
        std::function<bool()> unsubscribe;
        std::function<void(int round)> change; // round 0 while subscribed, 1 after
        std::function<CHostSpy::Notice()> expected;
    };
    const Row rows[] = {
        {"card store", [&] { return m_cards.RegisterObserver(&spy); },
         [&] { return m_cards.SyncUnregisterObserver(&spy); },
         [&](int round) {
             Doorward::CardInfo info = MakeCardInfo("P-1", "800" + std::to_string(round));
             int32_t error = 0;
             CRefPtr<Doorward::CCard> added = Cards()->AddCard(info, error);
             ASSERT_TRUE(added);
             issued = added->GetCardID();
         },
         [&] {
             return CHostSpy::Notice{orvane::ICardMgrObserver::CardAdded, issued};
         }},
        {"one card", [&] { return card->RegisterObserver(&spy); }, [&] { return card->SyncUnregisterObserver(&spy); },
         [&](int round) { ASSERT_TRUE(Cards()->ModifyCardNo("C-1", "710" + std::to_string(round))); },
         [] {
             return CHostSpy::Notice{orvane::ICardObserver::CardNoChanged, "7100"};
         }},
        {"person store", [&] { return m_persons.RegisterObserver(&spy); },
         [&] { return m_persons.SyncUnregisterObserver(&spy); },
         [&](int round) {
             Doorward::PersonelInfo info = MakePersonelInfo("New" + std::to_string(round), "5" + std::to_string(round));
             CRefPtr<Doorward::CPersonel> added = Persons()->AddPersonel(info);
             ASSERT_TRUE(added);
             issued = added->GetPersonelID();
         },
         [&] {
             return CHostSpy::Notice{orvane::IPersonelManagerObserver::PersonelAdded, issued};
         }},
        {"one person", [&] { return person->RegisterObserver(&spy); },
         [&] { return person->SyncUnregisterObserver(&spy); },
         [&](int round) {
             ASSERT_TRUE(Persons()->GetPersonelByID("P-1")->SetOrgnization(round ? "R" : "O", 2 - round));
         },
         [] {
             return CHostSpy::Notice{orvane::IPersonelObserver::OrgnizationChanged, "O"};
         }},
        {"organisation tree", [&] { return m_orgs.RegisterObserver(&spy); },
         [&] { return m_orgs.SyncUnregisterObserver(&spy); },
         [&](int round) { ASSERT_TRUE(Tree()->AddOrgnization("Added" + std::to_string(round), "R", "", 2, true)); },
         [] {
             return CHostSpy::Notice{0, "Added0"};
         }},
        {"one organisation", [&] { return org->RegisterObserver(&spy); },
         [&] { return org->SyncUnregisterObserver(&spy); },
         [&](int round) {
             ASSERT_TRUE(Tree()->FindOrgnization("O", "")->SetOrgName("Renamed" + std::to_string(round)));
         },
         [] {
             return CHostSpy::Notice{0, "Renamed0"};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.subscribe());
        row.change(0);
        EXPECT_EQ(std::vector<CHostSpy::Notice>{row.expected()}, spy.Take());
        EXPECT_TRUE(row.unsubscribe());
        row.change(1);
        EXPECT_TRUE(spy.Take().empty());
    }
    EXPECT_TRUE(m_cards.ReleaseCard(card));
    EXPECT_TRUE(m_persons.ReleasePersonel(person));
    EXPECT_TRUE(m_orgs.ReleaseOrgnization(org));
}

// Null is refused by every release and every observer slot, of the stores' faces and of an
// entity's.
TEST_F(CHostAdapterTest, NullIsRefusedByReleasesAndObserverSlots)
{
    InsertOrgRow("R", "", 1, 1);
    InsertPersonelRow("P-1", "Ada", "1", "R");
    InsertCardRow("C-1", "P-1", "7001");
    LoadAll();
    orvane::IAbstractCard* card = m_cards.GetCard("C-1");
    orvane::IPersonel* person = m_persons.GetPersonel("P-1");
    orvane::IOrgnizationEx* org = m_orgs.GetOrgnization("R", std::string());
    ASSERT_TRUE(card && person && org);

    struct Row {
        const char* name;
        std::function<bool()> call;
    };
    const Row rows[] = {
        {"ReleaseCard", [&] { return m_cards.ReleaseCard(nullptr); }},
        {"ReleasePersonel", [&] { return m_persons.ReleasePersonel(nullptr); }},
        {"ReleasePersonel2", [&] { return m_persons.ReleasePersonel2(nullptr); }},
        {"ReleaseOrgnization", [&] { return m_orgs.ReleaseOrgnization(nullptr); }},
        {"card store register", [&] { return m_cards.RegisterObserver(nullptr); }},
        {"card store unregister", [&] { return m_cards.UnregisterObserver(nullptr); }},
        {"card store sync unregister", [&] { return m_cards.SyncUnregisterObserver(nullptr); }},
        {"card register", [&] { return card->RegisterObserver(nullptr); }},
        {"card sync unregister", [&] { return card->SyncUnregisterObserver(nullptr); }},
        {"person store register", [&] { return m_persons.RegisterObserver(nullptr); }},
        {"person store sync unregister", [&] { return m_persons.SyncUnregisterObserver(nullptr); }},
        {"person register", [&] { return person->RegisterObserver(nullptr); }},
        {"person sync unregister", [&] { return person->SyncUnregisterObserver(nullptr); }},
        {"tree register", [&] { return m_orgs.RegisterObserver(nullptr); }},
        {"tree sync unregister", [&] { return m_orgs.SyncUnregisterObserver(nullptr); }},
        {"organisation register", [&] { return org->RegisterObserver(nullptr); }},
        {"organisation sync unregister", [&] { return org->SyncUnregisterObserver(nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.call());
    }
    EXPECT_TRUE(m_cards.ReleaseCard(card));
    EXPECT_TRUE(m_persons.ReleasePersonel(person));
    EXPECT_TRUE(m_orgs.ReleaseOrgnization(org));
}

// A face image is handed over whole, zero bytes included; no image gives an empty text.
TEST_F(CHostAdapterTest, FaceImagesComeWholeWithTheirZeroBytes)
{
    InsertPersonelRow("P-1", "Ada", "1");
    InsertPersonelRow("P-2", "Bob", "2");
    LoadAll();
    const std::string image("\x01\x00\x02\x00\x00\x03", 6);
    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    face.SetFaceImage(image.data(), static_cast<int32_t>(image.size()));
    ASSERT_TRUE(Persons()->GetPersonelByID("P-1")->SetFaceInfo(face));

    EXPECT_EQ(image, m_persons.GetFaceInfo("P-1"));
    EXPECT_EQ("", m_persons.GetFaceInfo("P-2"));
    EXPECT_EQ("", m_persons.GetFaceInfo("P-NONE"));
}

} // namespace
} // namespace DoorwardTest
