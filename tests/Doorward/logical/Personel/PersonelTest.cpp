// One person: what counts as a change, the order of its notices, its card list, its record
// cut on character boundaries and its path through the organisation tree.
#include "PersonelTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace DoorwardTest {
namespace {

using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;
using Doorward::PersonelInfo;
using PersonelRecorder = CNoticeRecorder<orvane::IPersonelObserver>;

CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

std::string PersonId(size_t row)
{
    return "P-" + std::to_string(row + 1);
}

class CPersonelTest : public CPersonelStoreTest {
protected:
    // What the row holds, memory holds.
    void ExpectMemoryMatchesRow(const CPersonel& person)
    {
        std::vector<PersonelInfo> rows;
        ASSERT_TRUE(Doorward::PersonelSession::QueryAllPersonel(rows));
        const PersonelInfo* stored = nullptr;
        for (const PersonelInfo& row : rows) {
            if (person.GetPersonelID() == row.PersonelID)
                stored = &row;
        }
        ASSERT_NE(nullptr, stored);
        PersonelInfo memory;
        person.GetPersonelInfo(memory);
        EXPECT_EQ(stored->PersonelName, memory.PersonelName);
        EXPECT_STREQ(stored->PersonelCode, memory.PersonelCode);
        EXPECT_STREQ(stored->PersonelOrgID, memory.PersonelOrgID);
        EXPECT_STREQ(stored->RoomNo, memory.RoomNo);
        EXPECT_EQ(stored->City, memory.City);
        EXPECT_EQ(stored->PersonelGender, memory.PersonelGender);
        EXPECT_EQ(stored->AuthenticationType, memory.AuthenticationType);
        EXPECT_EQ(stored->JoinAttendance, memory.JoinAttendance);
        EXPECT_EQ(stored->OrgnizationShift, memory.OrgnizationShift);
        EXPECT_EQ(stored->ORGID, memory.ORGID);
    }
};

TEST_F(CPersonelTest, ModifyPersonelCountsEveryFieldAndTellsInOrder)
{
    struct Row {
        const char* name;
        std::function<void(PersonelInfo&)> edit;
        bool result;
        std::vector<int> kinds;
        std::string column; // a column of the row that must carry the edit
        std::string stored;
    };
    const Row rows[] = {
        {"an equal record", [](PersonelInfo&) {}, false, {}, "PersonelName", "Ann"},
        {"the number alone",
         [](PersonelInfo& i) { Doorward::DBSessionUtil::CopyFixedText(i.PersonelCode, "77"); },
         true,
         {1},
         "PersonelCode",
         "77"},
        {"the authentication type alone",
         [](PersonelInfo& i) { i.AuthenticationType = 5; },
         true,
         {1},
         "AuthenticationType",
         "5"},
        {"attendance alone", [](PersonelInfo& i) { i.JoinAttendance = true; }, true, {1}, "JoinAttendance", "1"},
        {"the organisation's shift alone",
         [](PersonelInfo& i) { i.OrgnizationShift = true; },
         true,
         {1},
         "OrgnizationShift",
         "1"},
        {"name and gender",
         [](PersonelInfo& i) {
             Doorward::DBSessionUtil::CopyFixedText(i.PersonelName, "Bea");
             i.PersonelGender = 2;
         },
         true,
         {8, 2, 1},
         "PersonelName",
         "Bea"},
        {"the room",
         [](PersonelInfo& i) { Doorward::DBSessionUtil::CopyFixedText(i.RoomNo, "101"); },
         true,
         {12, 1},
         "RoomNo",
         "101"},
        {"the city",
         [](PersonelInfo& i) { Doorward::DBSessionUtil::CopyFixedText(i.City, "Oslo"); },
         true,
         {1},
         "City",
         "Oslo"},
        {"another organisation in the record moves nobody",
         [](PersonelInfo& i) { Doorward::DBSessionUtil::CopyFixedText(i.PersonelOrgID, "ORG-X"); },
         false,
         {},
         "PersonelOrgID",
         "ORG-1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        InsertPersonelRow(PersonId(i), "Ann", "1", "ORG-1");
    LoadStores();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(i));
        ASSERT_TRUE(person);
        PersonelRecorder recorder;
        person->RegisterObserver(&recorder);
        PersonelInfo info;
        person->GetPersonelInfo(info);
        row.edit(info);
        EXPECT_EQ(row.result, person->ModifyPersonel(info));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        EXPECT_EQ(row.stored, ColumnText("Personel", row.column, "PersonelID", PersonId(i)));
        ExpectMemoryMatchesRow(*person);
        person->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CPersonelTest, FailedWritesLeaveThePersonAndItsObserversAlone)
{
    InsertPersonelRow("P-1", "Ann", "1", "ORG-1");
    LoadStores();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    PersonelRecorder recorder;
    person->RegisterObserver(&recorder);
    RefuseRowsWhere("Personel", "UPDATE", "1");

    PersonelInfo info;
    person->GetPersonelInfo(info);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, "Bea");
    info.PersonelGender = 2;
    EXPECT_FALSE(person->ModifyPersonel(info));
    EXPECT_FALSE(person->SetOrgnization("ORG-2", 2));
    EXPECT_FALSE(person->SetBindDeviceID("DEV-1", "PARENT-1"));
    EXPECT_FALSE(person->SetPersonelIndex(9));

    EXPECT_EQ("Ann", person->GetPersonelName());
    EXPECT_EQ(1, person->GetPersonelGender());
    EXPECT_EQ("ORG-1", person->GetPersonelOrgID());
    EXPECT_EQ("", person->GetBindDeviceID());
    EXPECT_EQ(0, person->GetPersonelIndex());
    EXPECT_TRUE(recorder.Kinds().empty());
    EXPECT_EQ(person.get(), Persons()->GetPersonelByName("Ann").get());
    EXPECT_FALSE(Persons()->GetPersonelByName("Bea"));
    person->SyncUnregisterObserver(&recorder);
}

TEST_F(CPersonelTest, BindingKeepsBothDeviceColumnsInMemory)
{
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    EXPECT_TRUE(person->SetBindDeviceID("DEV-1", "PARENT-1"));
    EXPECT_EQ("DEV-1", person->GetBindDeviceID());
    EXPECT_EQ("PARENT-1", person->GetDeviceParentID());
    EXPECT_EQ("PARENT-1", ColumnText("Personel", "DeviceParentID", "PersonelID", "P-1"));
    EXPECT_FALSE(person->SetBindDeviceID("DEV-1", "PARENT-1"));
    EXPECT_TRUE(person->SetBindDeviceID("DEV-1", "PARENT-2")) << "a new parent alone is a change";
    EXPECT_EQ(person.get(), Persons()->GetPersonelByBindDeviceID("DEV-1").get());
    EXPECT_EQ(person.get(), Persons()->GetPersonelByDeviceParentIDAndRoomNo("PARENT-2", "").get());
}

TEST_F(CPersonelTest, CardListNotices)
{
    struct Row {
        const char* name;
        std::function<bool(CPersonel&)> change;
        bool result;
        std::vector<int> kinds;
        std::vector<std::string> cardsAfter;
    };
    const Row rows[] = {
        {"add a new card", [](CPersonel& p) { return p.AddCard("C-3"); }, true, {4, 5}, {"C-1", "C-2", "C-3"}},
        {"add a listed card", [](CPersonel& p) { return p.AddCard("C-1"); }, false, {}, {"C-1", "C-2"}},
        {"remove a listed card", [](CPersonel& p) { return p.RemoveCard("C-1"); }, true, {4, 6}, {"C-2"}},
        {"remove an unlisted card", [](CPersonel& p) { return p.RemoveCard("C-9"); }, false, {}, {"C-1", "C-2"}},
        {"clear two cards",
         [](CPersonel& p) {
             p.ClearCards();
             return true;
         },
         true,
         {6, 6, 4},
         {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        InsertPersonelRow(PersonId(i), "Ann", "1");
        InsertCardRow("C-1-" + PersonId(i), PersonId(i), "1" + std::to_string(i));
        InsertCardRow("C-2-" + PersonId(i), PersonId(i), "2" + std::to_string(i));
    }
    LoadStores();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(i));
        ASSERT_TRUE(person);
        // The list starts as the person's cards from the card store; use short ids from here.
        person->ClearCards();
        person->AddCard("C-1");
        person->AddCard("C-2");
        PersonelRecorder recorder;
        recorder.Clear();
        person->RegisterObserver(&recorder);
        EXPECT_EQ(row.result, row.change(*person));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        std::vector<std::string> cards;
        person->GetCardIDs(cards);
        EXPECT_EQ(row.cardsAfter, cards);
        person->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CPersonelTest, IsBuiltFromItsCardsInTheirOrder)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertCardRow("C-B", "P-1", "1002");
    InsertCardRow("C-A", "P-1", "1001");
    InsertCardRow("C-X", "P-2", "2001");
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    ASSERT_TRUE(Keel::CSingleton<Doorward::CCardManager>::Instance()->GetCardByID("C-A")->SetBindFace(true));
    Persons()->Init();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    std::vector<std::string> cards;
    person->GetCardIDs(cards);
    EXPECT_EQ((std::vector<std::string>{"C-B", "C-A"}), cards);
    EXPECT_TRUE(person->IsBindFace());
    EXPECT_FALSE(person->IsBindFinger());
    std::vector<std::string> numbers;
    person->AddCard("C-GONE");
    person->GetCardNos(numbers);
    EXPECT_EQ((std::vector<std::string>{"1002", "1001"}), numbers) << "unknown card ids are skipped";
}

// A person's card numbers follow its own card list: a card the person lists that the store files
// under another holder still gives its number, in its place.
TEST_F(CPersonelTest, CardNumbersFollowThePersonsListWhateverHolderTheStoreFilesThemUnder)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertCardRow("C-A", "P-1", "1001");
    InsertCardRow("C-X", "P-2", "2001");
    InsertCardRow("C-B", "P-1", "1002");
    Keel::CSingleton<Doorward::CCardManager>::Instance()->Init();
    Persons()->Init();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    ASSERT_TRUE(person->RemoveCard("C-A"));
    ASSERT_TRUE(person->AddCard("C-X"));
    ASSERT_TRUE(person->AddCard("C-A"));
    std::vector<std::string> numbers;
    person->GetCardNos(numbers);
    EXPECT_EQ((std::vector<std::string>{"1002", "2001", "1001"}), numbers);
}

// Loads large enough to be built on worker threads give the same stores: every person with
// its own cards in table order, every card filed under its number and holder.
TEST_F(CPersonelTest, LargeLoadsKeepEveryPersonWithItsCards)
{
    const int persons = 700, cardsEach = 3;
    // Persons go in through the module's connection, cards through the raw one: one
    // transaction each.
    auto* conn = Doorward::CAccessControllerDBConn::Instance();
    ASSERT_TRUE(conn->Begin());
    for (int p = 0; p < persons; ++p)
        InsertPersonelRow("P-" + std::to_string(p), "Person " + std::to_string(p), std::to_string(p + 1));
    ASSERT_TRUE(conn->Commit());
    ASSERT_TRUE(Raw().Begin());
    for (int p = 0; p < persons; ++p) {
        // Later cards first in the table, so table order differs from number order.
        const std::string id = "P-" + std::to_string(p);
        for (int c = cardsEach - 1; c >= 0; --c)
            InsertCardRow(id + "-C" + std::to_string(c), id, std::to_string(100000 + p * cardsEach + c));
    }
    ASSERT_TRUE(Raw().Commit());

    // A read that breaks off after some batches were filed leaves the store as it was.
    auto* cards = Keel::CSingleton<Doorward::CCardManager>::Instance();
    Rowvault::Testing::FailStreamAfter("CardTable", 1500, SQLITE_IOERR);
    cards->Init();
    EXPECT_EQ(cards->GetCardCount(), 0);
    cards->Init();
    ASSERT_EQ(cards->GetCardCount(), persons * cardsEach);
    Rowvault::Testing::FailStreamAfter("Personel", 600, SQLITE_IOERR);
    Persons()->Init();
    EXPECT_EQ(Persons()->GetPersonelCount(), 0);
    cards->UnInit();
    LoadStores();

    ASSERT_EQ(cards->GetCardCount(), persons * cardsEach);
    ASSERT_EQ(Persons()->GetPersonelCount(), persons);
    for (int p = 0; p < persons; p += 37) {
        SCOPED_TRACE(p);
        const std::string id = "P-" + std::to_string(p);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(id);
        ASSERT_TRUE(person);
        EXPECT_EQ(person->GetPersonelCode(), std::to_string(p + 1));
        std::vector<std::string> held;
        person->GetCardIDs(held);
        EXPECT_EQ(held, (std::vector<std::string>{id + "-C2", id + "-C1", id + "-C0"}));
        CRefPtr<Doorward::CCard> card = cards->GetCardByCardNo(std::to_string(100000 + p * cardsEach + 1));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetCardHolderID(), id);
    }
}

TEST_F(CPersonelTest, RecordsCutLongTextsOnACharacterBoundary)
{
    struct Row {
        const char* name;
        std::string orgId;
        std::string expected;
    };
    const std::string eAcute = "\xc3\xa9";  // two bytes
    const std::string han = "\xe4\xb8\xad"; // three bytes
    std::string e33;
    std::string han22;
    for (int i = 0; i < 33; ++i)
        e33 += eAcute;
    for (int i = 0; i < 22; ++i)
        han22 += han;
    const Row rows[] = {
        {"65 ASCII characters keep 64", std::string(65, 'o'), std::string(64, 'o')},
        {"33 two-byte characters keep 32", e33, e33.substr(0, 64)},
        {"22 three-byte characters keep 21", han22, han22.substr(0, 63)},
        {"a short text stays whole", "ORG-1", "ORG-1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        InsertPersonelRow(PersonId(i), "Ann", "1");
    LoadStores();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(i));
        ASSERT_TRUE(person);
        ASSERT_TRUE(person->SetOrgnization(rows[i].orgId, 7));
        PersonelInfo info;
        person->GetPersonelInfo(info);
        EXPECT_EQ(rows[i].expected, std::string(info.PersonelOrgID));
        EXPECT_EQ(7, info.ORGID);
        EXPECT_EQ(PersonId(i), std::string(info.PersonelID));
    }
}

TEST_F(CPersonelTest, FullPathNameWalksTheTreeAndStopsAtACycle)
{
    const auto insertOrg = [this](const std::string& id, const std::string& parent, const std::string& name, int n) {
        ASSERT_TRUE(Raw().Execute("INSERT INTO Orgnization VALUES(?, ?, ?, 1, '', ?, ?)", {id, parent, name, n, n}));
    };
    insertOrg("ROOT", "", "Root", 1);
    insertOrg("SALES", "ROOT", "Sales", 2);
    insertOrg("LOOP-A", "LOOP-B", "A", 3);
    insertOrg("LOOP-B", "LOOP-A", "B", 4);
    InsertPersonelRow("P-1", "Ann", "1", "SALES");
    InsertPersonelRow("P-2", "Bob", "2", "LOOP-A");
    InsertPersonelRow("P-3", "Cat", "3", "NOWHERE");
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
    LoadStores();

    struct Row {
        const char* name;
        std::string personelId;
        std::string path;
    };
    const Row rows[] = {
        {"under a root organisation", "P-1", "Root-Sales-Ann"},
        {"a cycle of parents ends the walk", "P-2", "B-A-Bob"},
        {"an unknown organisation gives the bare name", "P-3", "Cat"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(row.personelId);
        ASSERT_TRUE(person);
        EXPECT_EQ(row.path, person->GetFullPathName());
    }
}

} // namespace
} // namespace DoorwardTest
