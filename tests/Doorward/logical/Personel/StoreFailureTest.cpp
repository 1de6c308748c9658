// The card and person stores over a database that refuses their statements: every operation
// answers failure and leaves memory and observers exactly as they were.
#include "PersonelTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace DoorwardTest {
namespace {

using Doorward::CCard;
using Doorward::CCardManager;
using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;

// Runs the changing operations of the card and person stores, each while the database refuses the
// one kind of statement named beside it. Every case seeds the same persons, cards and fingerprint,
// loads the stores, attaches recorders and takes a text snapshot before the refusal is switched
// on. The operation then runs and a second snapshot must equal the first, with the recorders still
// empty. Both managers are singletons, so the operations, the snapshot and the recorders all work
// on the same objects.
CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

// Everything the stores hold that an operation could change, as one comparable text.
std::string Snapshot()
{
    // One line per card and per person plus one for the person manager itself. They are sorted at
    // the end, so the order in which a manager lists its items does not count as a change.
    std::vector<std::string> lines;
    std::vector<CRefPtr<CCard>> cards;
    Cards()->GetAllCards(cards);
    for (const auto& card : cards) {
        int64_t from = 0, to = 0;
        card->GetValidTime(from, to);
        // byNo asks the manager's own look-up, so an index moved before the write failed shows
        // even when the card still has its old number. byName does the same for persons.
        lines.push_back("card " + card->GetCardID() + " no=" + card->GetCardNo() +
                        " holder=" + card->GetCardHolderID() + " type=" + std::to_string(card->GetCardType()) +
                        " valid=" + std::to_string(from) + ".." + std::to_string(to) +
                        " byNo=" + (Cards()->GetCardByCardNo(card->GetCardNo()) ? "1" : "0"));
    }
    std::vector<CRefPtr<CPersonel>> persons;
    Persons()->GetAllPersonels(persons);
    for (const auto& person : persons) {
        std::vector<std::string> cardIds;
        person->GetCardIDs(cardIds);
        std::map<int, Doorward::FingerData> fingers;
        person->GetFingerprints(fingers);
        lines.push_back("person " + person->GetPersonelID() + " name=" + person->GetPersonelName() +
                        " org=" + person->GetPersonelOrgID() + " code=" + person->GetPersonelCode() +
                        " cards=" + std::to_string(cardIds.size()) + " fingers=" + std::to_string(fingers.size()) +
                        " byName=" + (Persons()->GetPersonelByName(person->GetPersonelName()) ? "1" : "0"));
    }
    // The highest code belongs to the manager and to no single person. Renaming Ann with code 99
    // could move it although the row was never written.
    lines.push_back("scene " + std::to_string(Persons()->GetScene()) +
                    " max=" + std::to_string(Persons()->GetMaxPersonelCode()));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class CStoreFailureTest : public CPersonelStoreTest {};

TEST_F(CStoreFailureTest, RefusedStatementsChangeNothingAndTellNobody)
{
    struct Row {
        const char* name;
        std::string table;
        std::string op;
        // Runs the operation; false when it answered failure (void operations answer false).
        std::function<bool()> run;
    };
    const Row rows[] = {
        {"issue a card", "CardTable", "INSERT",
         [] {
             // This case checks the reason as well: the answer is false only if no card came back
             // and the code is kAddCardWriteFailed. Any other code counts as success and fails the
             // case.
             Doorward::CardInfo info = MakeCardInfo("P-1", "3003");
             int32_t code = -1;
             return static_cast<bool>(Cards()->AddCard(info, code)) || code != CCardManager::kAddCardWriteFailed;
         }},
        {"delete a card", "CardTable", "DELETE", [] { return Cards()->DeleteCard("C-1"); }},
        {"delete a holder's cards", "CardTable", "DELETE",
         [] {
             // The call returns nothing, so false is supplied by hand and the snapshot and
             // recorders alone judge this case.
             Cards()->DeleteCardsByHolderID("P-1");
             return false;
         }},
        {"change a card number", "CardTable", "UPDATE", [] { return Cards()->ModifyCardNo("C-1", "4004"); }},
        {"give a card another holder", "CardTable", "UPDATE",
         [] { return Cards()->GetCardByID("C-1")->SetCardHolderID("P-2"); }},
        {"change a card's dates", "CardTable", "UPDATE",
         [] { return Cards()->GetCardByID("C-1")->SetValidTime(5, 6); }},
        {"add a person", "Personel", "INSERT",
         [] {
             Doorward::PersonelInfo info = MakePersonelInfo("Cat", "30");
             return static_cast<bool>(Persons()->AddPersonel(info));
         }},
        {"delete a person", "Personel", "DELETE", [] { return Persons()->DeletePersonel("P-1"); }},
        {"rename a person", "Personel", "UPDATE",
         [] {
             // Starting from the person's present data leaves name and code as the only
             // differences. The new name also concerns the look-up by name.
             CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
             Doorward::PersonelInfo info;
             person->GetPersonelInfo(info);
             Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, "Zed");
             Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, "99");
             return person->ModifyPersonel(info);
         }},
        {"move a person", "Personel", "UPDATE",
         [] { return Persons()->GetPersonelByID("P-1")->SetOrgnization("ORG-2", 2); }},
        {"choose a scene", "Unit", "UPDATE", [] { return Persons()->SetScene(2); }},
        {"store fingerprints", "Fingerprint", "INSERT",
         [] {
             // Finger 1 is given as it was seeded and finger 7 is new, so the fingerprint count in
             // the snapshot would show a change kept in memory only.
             return Persons()->GetPersonelByID("P-1")->ModifyFingerprints({{1, {50, "AA"}}, {7, {1, "7"}}});
         }},
        {"delete fingerprints", "Fingerprint", "DELETE",
         [] { return Persons()->GetPersonelByID("P-1")->DeleteAllFingerprints(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        InsertPersonelRow("P-1", "Ann", "10", "ORG-1");
        InsertPersonelRow("P-2", "Bob", "20", "ORG-1");
        InsertCardRow("C-1", "P-1", "1001");
        InsertCardRow("C-2", "P-1", "1002");
        InsertFingerRow("P-1", 1, "AA", 50);
        // The rows went straight into the tables, so the managers have to load before the
        // operations can find them.
        LoadStores();
        CNoticeRecorder<orvane::ICardMgrObserver> cardStore;
        CNoticeRecorder<orvane::IPersonelManagerObserver> personStore;
        CNoticeRecorder<orvane::ICardObserver> card;
        CNoticeRecorder<orvane::IPersonelObserver> person;
        Cards()->RegisterObserver(&cardStore);
        Persons()->RegisterObserver(&personStore);
        // C-1 and P-1 are the records that the operations on a single card or person use.
        Cards()->GetCardByID("C-1")->RegisterObserver(&card);
        Persons()->GetPersonelByID("P-1")->RegisterObserver(&person);
        const std::string before = Snapshot();

        // Switched on last, because a refused INSERT would otherwise hit the seed rows too.
        RefuseRowsWhere(row.table, row.op, "1");
        EXPECT_FALSE(row.run());
        EXPECT_EQ(before, Snapshot());
        EXPECT_TRUE(cardStore.Delivered().empty());
        EXPECT_TRUE(personStore.Delivered().empty());
        EXPECT_TRUE(card.Delivered().empty());
        EXPECT_TRUE(person.Delivered().empty());

        // The recorders end with this pass of the loop, so they must be unregistered first. The
        // checks above are EXPECTs, which do not leave the test, so this is reached even when a
        // case fails.
        Cards()->GetCardByID("C-1")->SyncUnregisterObserver(&card);
        Persons()->GetPersonelByID("P-1")->SyncUnregisterObserver(&person);
        Cards()->SyncUnregisterObserver(&cardStore);
        Persons()->SyncUnregisterObserver(&personStore);
    }
}

} // namespace
} // namespace DoorwardTest
