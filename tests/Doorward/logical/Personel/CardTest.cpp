// One card: group masks per device, first-card devices, setters and the whole-record rewrite,
// each written to the card table before memory and the card's observers see it.
#include "PersonelTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"

#include "Keel/Singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

namespace DoorwardTest {
namespace {

using Doorward::CCard;
using Doorward::CCardManager;
using Doorward::CRefPtr;
using CardRecorder = CNoticeRecorder<orvane::ICardObserver>;

// Each mask is 32 binary digits with group 1 at the right end: kMask1 has the value 1, kMask3 has
// 100 binary or 4, kMask13 has 101 binary or 5, and kMask32 has only its leftmost digit set.
const char kMask1[] = "00000000000000000000000000000001";
const char kMask3[] = "00000000000000000000000000000100";
const char kMask13[] = "00000000000000000000000000000101";
const char kMask32[] = "10000000000000000000000000000000";

std::string CardId(size_t row)
{
    return "CARD-" + std::to_string(row + 1);
}

// Numbers follow the row's place in a table: row 0 has 1001 and row 1 has 1002. Tests that name
// such a number outright depend on the order of their rows.
std::string CardNo(size_t row)
{
    return std::to_string(1001 + row);
}

// Holds the cards as rows first and reads them back through the manager singleton, so each test
// works on cards that came from the database. Table-driven tests give each row a card of its own,
// and a change made by one row cannot reach the next.
class CCardTest : public CPersonelStoreTest {
protected:
    // One stored card per row, loaded by the store as at start-up: card i is "CARD-<i+1>" with
    // the number 1001 + i.
    void LoadCards(const std::vector<std::pair<std::string, std::string>>& groupsAndFirstCards)
    {
        for (size_t i = 0; i < groupsAndFirstCards.size(); ++i)
            InsertCardRow(CardId(i), "P-1", CardNo(i), groupsAndFirstCards[i].first, groupsAndFirstCards[i].second);
        // Init comes after the inserts, because it is the step that turns the stored rows into
        // cards.
        Keel::CSingleton<CCardManager>::Instance()->Init();
    }
    // The pairs are value-initialized, so each card starts with an empty group text and an empty
    // first-card list.
    void LoadPlainCards(size_t count) { LoadCards(std::vector<std::pair<std::string, std::string>>(count)); }
    // Looks the card up by its id on each call, so a changed card number does not matter here.
    // Callers check the result before they dereference it.
    CRefPtr<CCard> Card(size_t row) { return Keel::CSingleton<CCardManager>::Instance()->GetCardByID(CardId(row)); }
};

TEST_F(CCardTest, GroupMasksAreSetClearedAndReadPerDevice)
{
    // The result does not say that the text changed: clearing a group on a device without an entry
    // gives true and leaves the text as it was, while setting a bit that is already set gives
    // false.
    struct Row {
        const char* name;
        std::string before;
        std::string device;
        int group;
        bool member;
        bool result;
        std::string after; // also the stored column
        // The mask as a decimal number in a text; it is empty when the device has no entry, which
        // keeps that case apart from a mask of 0.
        std::string value; // GetCardGroupValue(device) afterwards
        bool memberAfter;  // IsInCardGroup(device, group) afterwards
    };
    // Group n stands for bit n - 1: group 3 gives 4, groups 1 and 3 give 1 + 4 = 5, and group 32
    // gives 2147483648, which no longer fits a signed 32-bit integer. Entries are found by the
    // whole device id up to the '_', so dev1 must neither read nor change the entry of dev10.
    const Row rows[] = {
        {"set group 3 on an empty text", "", "D1", 3, true, true, std::string("D1_") + kMask3 + ",", "4", true},
        {"add group 1 beside group 3", std::string("D1_") + kMask3 + ",", "D1", 1, true, true,
         std::string("D1_") + kMask13 + ",", "5", true},
        {"group 32 is the leftmost digit", "", "D1", 32, true, true, std::string("D1_") + kMask32 + ",", "2147483648",
         true},
        {"setting a bit already set changes nothing", std::string("D1_") + kMask3 + ",", "D1", 3, true, false,
         std::string("D1_") + kMask3 + ",", "4", true},
        {"clear one of two groups", std::string("D1_") + kMask13 + ",", "D1", 1, false, true,
         std::string("D1_") + kMask3 + ",", "4", false},
        {"clear on a device without an entry writes nothing", std::string("D2_") + kMask1 + ",", "D1", 1, false, true,
         std::string("D2_") + kMask1 + ",", "", false},
        {"a device whose id starts another's gets its own entry", std::string("dev10_") + kMask1 + ",", "dev1", 3, true,
         true, std::string("dev10_") + kMask1 + ",dev1_" + kMask3 + ",", "4", true},
        {"clearing dev1 leaves dev10 alone", std::string("dev10_") + kMask1 + ",", "dev1", 1, false, true,
         std::string("dev10_") + kMask1 + ",", "", false},
        {"a piece without '_' refuses every change", std::string("junk,D1_") + kMask1 + ",", "D1", 3, true, false,
         std::string("junk,D1_") + kMask1 + ",", "1", false},
        {"group 0 is outside the mask", std::string("D1_") + kMask1 + ",", "D1", 0, true, false,
         std::string("D1_") + kMask1 + ",", "1", false},
        {"group 33 is outside the mask", std::string("D1_") + kMask1 + ",", "D1", 33, true, false,
         std::string("D1_") + kMask1 + ",", "1", false},
        {"group -1 is outside the mask", std::string("D1_") + kMask1 + ",", "D1", -1, false, false,
         std::string("D1_") + kMask1 + ",", "1", false},
    };
    std::vector<std::pair<std::string, std::string>> stored;
    for (const Row& row : rows)
        stored.emplace_back(row.before, std::string());
    // The cards are loaded in one go and in table order, which is what ties rows[i] to Card(i).
    LoadCards(stored);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CCard> card = Card(i);
        ASSERT_TRUE(card);
        EXPECT_EQ(row.result, card->SetCardGroup(row.device, row.group, row.member));
        // Memory and the stored column are held against the same text, so a change that reaches
        // only one of them shows up, also in the rows where the call is refused.
        EXPECT_EQ(row.after, card->GetCardGroup());
        EXPECT_EQ(row.after, ColumnText("CardTable", "CardGroup", "CardID", CardId(i)));
        // The value is read by a more lenient path than membership: for "junk," followed by D1's
        // mask of 1 it still gives "1", whereas IsInCardGroup gives false for group 1 on the same
        // text, as the next test shows.
        EXPECT_EQ(row.value, card->GetCardGroupValue(row.device));
        EXPECT_EQ(row.memberAfter, card->IsInCardGroup(row.device, row.group));
    }
}

TEST_F(CCardTest, GroupTestsReadOnlyWholeEntries)
{
    struct Row {
        const char* name;
        std::string text;
        std::string device;
        int group;
        bool member;
    };
    // The text is walked from left to right and the order of pieces decides the answer. A piece
    // without '_' or a short mask of the wanted device ends the walk, but a bit found before that
    // point counts. With two D1 entries of 1 and 4 the groups add up to 5, so group 3 is a member;
    // with "D1_101" between them the walk never reaches the 4.
    const Row rows[] = {
        {"group 3 set", std::string("D1_") + kMask3 + ",", "D1", 3, true},
        {"group 1 not set", std::string("D1_") + kMask3 + ",", "D1", 1, false},
        {"dev1 is not dev10", std::string("dev10_") + kMask1 + ",", "dev1", 1, false},
        {"empty pieces are skipped", std::string(",,D1_") + kMask1 + ",,", "D1", 1, true},
        {"a malformed piece before the entry gives false", std::string("junk,D1_") + kMask1 + ",", "D1", 1, false},
        {"a malformed piece after the bit was found", std::string("D1_") + kMask1 + ",junk,", "D1", 1, true},
        {"a short mask gives false", "D1_101,", "D1", 1, false},
        {"an unknown device", std::string("D1_") + kMask1 + ",", "D2", 1, false},
        {"an empty mask text", "", "D1", 1, false},
        {"a second entry of the device adds its groups", std::string("D1_") + kMask1 + ",D1_" + kMask3 + ",", "D1", 3,
         true},
        {"a short mask ends the walk", std::string("D1_") + kMask1 + ",D1_101,D1_" + kMask3 + ",", "D1", 3, false},
        {"a short mask of another device does not end it", std::string("D2_1,D1_") + kMask13 + ",", "D1", 1, true},
    };
    std::vector<std::pair<std::string, std::string>> stored;
    for (const Row& row : rows)
        stored.emplace_back(row.text, std::string());
    LoadCards(stored);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        ASSERT_TRUE(Card(i));
        EXPECT_EQ(rows[i].member, Card(i)->IsInCardGroup(rows[i].device, rows[i].group));
        // All groups at once answer as each group alone.
        const uint32_t bits = Card(i)->GetCardGroupBits(rows[i].device);
        // Groups run from 1 to 32 and bits from 0 to 31, hence the shift by group - 1. The bits
        // are unsigned, so the shift by 31 for group 32 brings down no sign. This also holds the
        // two readers together on the malformed texts above.
        for (int group = 1; group <= 32; ++group)
            EXPECT_EQ(Card(i)->IsInCardGroup(rows[i].device, group), ((bits >> (group - 1)) & 1u) != 0) << group;
    }
}

// The list is a text of device ids, each closed by a comma. Ids must be matched whole, since
// "dev1" is also the start of "dev10".
TEST_F(CCardTest, FirstCardDevicesAreAddedAndRemovedWhole)
{
    struct Row {
        const char* name;
        std::string before;
        std::string device;
        bool add;
        // True only when the list changes; adding a device twice, removing an absent one and an
        // empty id all give false.
        bool result;
        std::string after;
    };
    const Row rows[] = {
        {"add to an empty list", "", "dev1", true, true, "dev1,"},
        {"adding twice stores once", "dev1,", "dev1", true, false, "dev1,"},
        {"removing dev1 leaves dev10", "dev1,dev10,", "dev1", false, true, "dev10,"},
        {"removing dev1 from the end", "dev10,dev1,", "dev1", false, true, "dev10,"},
        {"removing an absent device changes nothing", "dev10,", "dev1", false, false, "dev10,"},
        {"adding dev1 beside dev10", "dev10,", "dev1", true, true, "dev10,dev1,"},
        {"an empty device id is refused", "dev1,", "", true, false, "dev1,"},
    };
    std::vector<std::pair<std::string, std::string>> stored;
    for (const Row& row : rows)
        stored.emplace_back(std::string(), row.before);
    LoadCards(stored);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CCard> card = Card(i);
        ASSERT_TRUE(card);
        EXPECT_EQ(row.result, card->SetFirstCardDevice(row.device, row.add));
        EXPECT_EQ(row.after, card->GetFirstCardDevID());
        EXPECT_EQ(row.after, ColumnText("CardTable", "FirstCardDevID", "CardID", CardId(i)));
        // The refused empty id is left out, because its row has add set although nothing was
        // added. For the other rows add is also the expected membership: a device added twice is
        // still in the list, and an absent one that is removed is still not.
        if (!row.device.empty()) {
            EXPECT_EQ(row.add, card->IsFirstCardDevice(row.device));
        }
        // Checked for every row, so that a change to dev1 cannot take dev10 along or bring it in.
        // The comma in the search text keeps the match to a whole id at its end.
        EXPECT_EQ(row.after.find("dev10,") != std::string::npos, card->IsFirstCardDevice("dev10"));
    }
}

TEST_F(CCardTest, SettersWriteThenStoreThenTellOnce)
{
    // The kinds are the change types an observer must receive, in order. An empty list means
    // silence, which is right both for a value that did not change and for fields that are written
    // without a notice. An empty column name skips the check of the stored text.
    struct Row {
        const char* name;
        std::function<bool(CCard&)> change;
        bool result;
        std::vector<int> kinds;
        std::function<bool(CCard&)> holds; // what the card says afterwards
        std::string column;
        std::string stored; // the column afterwards
    };
    // The row's place matters: "the same number" is the second row, so its card has the number
    // 1001 + 1 = 1002. The rows for an equal type and equal dates rely on the inserted card having
    // type 1 and both dates 0.
    const Row rows[] = {
        {"a new number",
         [](CCard& c) { return c.SetCardNo("2002"); },
         true,
         {1},
         [](CCard& c) { return c.GetCardNo() == "2002"; },
         "CardNo",
         "2002"},
        {"the same number",
         [](CCard& c) { return c.SetCardNo(c.GetCardNo()); },
         false,
         {},
         [](CCard& c) { return c.GetCardNo() == "1002"; },
         "CardNo",
         "1002"},
        {"a new type",
         [](CCard& c) { return c.SetCardType(7); },
         true,
         {2},
         [](CCard& c) { return c.GetCardType() == 7; },
         "CardType",
         "7"},
        {"the same type",
         [](CCard& c) { return c.SetCardType(1); },
         false,
         {},
         [](CCard& c) { return c.GetCardType() == 1; },
         "CardType",
         "1"},
        {"only a new expiry",
         [](CCard& c) { return c.SetValidTime(0, 1000); },
         true,
         {4},
         [](CCard& c) {
             // Both start at -1, a value the card does not hold, so a getter that fills in nothing
             // cannot pass for an effective date of 0.
             int64_t from = -1, to = -1;
             c.GetValidTime(from, to);
             return from == 0 && to == 1000;
         },
         "",
         ""},
        {"both dates the same",
         [](CCard& c) { return c.SetValidTime(0, 0); },
         false,
         {},
         [](CCard&) { return true; },
         "",
         ""},
        {"fingers",
         [](CCard& c) { return c.SetFingers(2); },
         true,
         {5},
         [](CCard& c) { return c.GetFingers() == 2; },
         "Fingers",
         "2"},
        {"face binding",
         [](CCard& c) { return c.SetBindFace(true); },
         true,
         {6},
         [](CCard& c) { return c.GetBindFace(); },
         "BindFace",
         "1"},
        {"maximum swipes",
         [](CCard& c) { return c.SetMaxCardTimes(9); },
         true,
         {7},
         [](CCard& c) { return c.GetMaxCardTimes() == 9; },
         "MaxCardTimes",
         "9"},
        {"reported lost",
         [](CCard& c) { return c.SetCardStatus(true); },
         true,
         {8},
         [](CCard& c) { return c.GetCardStatus(); },
         "CardStatus",
         "1"},
        {"a new holder, no notice",
         [](CCard& c) { return c.SetCardHolderID("P-2"); },
         true,
         {},
         [](CCard& c) { return c.GetCardHolderID() == "P-2"; },
         "CardHolderID",
         "P-2"},
        {"an identifier, no notice",
         [](CCard& c) { return c.SetCardIdentifier("ID-9"); },
         true,
         {},
         [](CCard& c) { return c.GetCardIdentifier() == "ID-9"; },
         "CardIdentifier",
         "ID-9"},
        {"the download flag, no notice",
         [](CCard& c) { return c.SetDownloadFlag(true); },
         true,
         {},
         [](CCard& c) { return c.GetDownloadFlag(); },
         "DownloadFlag",
         "1"},
    };
    LoadPlainCards(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CCard> card = Card(i);
        ASSERT_TRUE(card);
        CardRecorder recorder;
        // The observer is registered after loading, so only the notices of this one change are
        // counted.
        card->RegisterObserver(&recorder);
        EXPECT_EQ(row.result, row.change(*card));
        EXPECT_TRUE(row.holds(*card));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        for (const auto& notice : recorder.Delivered())
            EXPECT_EQ(CardId(i), notice.strCardID);
        if (!row.column.empty()) {
            EXPECT_EQ(row.stored, ColumnText("CardTable", row.column, "CardID", CardId(i)));
        }
        // The recorder lives for one turn of the loop while the card stays in the manager, so it
        // must be unregistered before it goes out of scope.
        card->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CCardTest, ModifyCardPostsOneNoticePerChangedFieldAndKeepsItsOwnId)
{
    LoadPlainCards(2);
    CRefPtr<CCard> card = Card(0);
    ASSERT_TRUE(card);
    CardRecorder recorder;
    card->RegisterObserver(&recorder);

    // Equal record: the row is rewritten, nothing is told.
    Doorward::CardInfo info;
    // The edit starts from the card's own record, so that only the fields changed below can differ
    // and cause notices.
    card->GetCardInfo(info);
    // An equal record gives true here, unlike the single setters, which give false for an equal
    // value.
    EXPECT_TRUE(card->ModifyCard(info));
    EXPECT_TRUE(recorder.Kinds().empty());

    // Both dates and the number change; the record names another card's id.
    Doorward::DBSessionUtil::CopyFixedText(info.CardID, CardId(1));
    Doorward::DBSessionUtil::CopyFixedText(info.CardNo, "1111");
    info.EffectiveDate = 100;
    info.ExpireDate = 200;
    EXPECT_TRUE(card->ModifyCard(info));
    const auto notices = recorder.Delivered();
    // One notice for the number and one for each date. The dates are applied one after the other:
    // the first notice says 100 to 0 and the second brings 200, so an observer must not take the
    // first one for the final range.
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(1, notices[0].iChangeType);
    EXPECT_EQ("1111", notices[0].strValue);
    EXPECT_EQ(4, notices[1].iChangeType);
    EXPECT_EQ(100, notices[1].tmEffectiveDate);
    EXPECT_EQ(0, notices[1].tmExpireDate) << "the first date notice carries the old expiry";
    EXPECT_EQ(4, notices[2].iChangeType);
    EXPECT_EQ(200, notices[2].tmExpireDate);

    // The id in the record is ignored: info names CARD-2, yet the card stays CARD-1 and it is
    // CARD-1's row that gets the new number.
    EXPECT_EQ("CARD-1", card->GetCardID());
    EXPECT_EQ("1111", ColumnText("CardTable", "CardNo", "CardID", "CARD-1"));
    EXPECT_EQ(CardNo(1), ColumnText("CardTable", "CardNo", "CardID", CardId(1))) << "the other card's row is untouched";
    // The store finds the card by its new number.
    EXPECT_EQ(card.get(), Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("1111").get());
    // The old number must stop leading to the card, or one card could be found under two numbers.
    EXPECT_FALSE(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("1001"));
    card->SyncUnregisterObserver(&recorder);
}

// The record's number field has room for 32 bytes of text. Cutting at exactly 32 could split a
// multi-byte character, so the cut goes back to the last whole one: eleven characters of 3 bytes
// make 33 bytes, and ten of them, 30 bytes, remain.
TEST_F(CCardTest, RecordsCutLongTextsOnACharacterBoundary)
{
    struct Row {
        const char* name;
        std::string number;
        std::string expected;
    };
    const std::string han = "\xe4\xb8\xad"; // three bytes
    std::string elevenHan;
    for (int i = 0; i < 11; ++i)
        elevenHan += han;
    const Row rows[] = {
        {"33 ASCII characters keep 32", std::string(33, '7'), std::string(32, '7')},
        {"eleven 3-byte characters keep ten", elevenHan, elevenHan.substr(0, 30)},
        {"a short number stays whole", "42", "42"},
    };
    LoadPlainCards(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CCard> card = Card(i);
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->SetCardNo(row.number));
        Doorward::CardInfo info;
        card->GetCardInfo(info);
        // The field is read up to its terminating zero, so this also requires the terminator to be
        // there when all 32 bytes are used.
        EXPECT_EQ(row.expected, std::string(info.CardNo));
        EXPECT_EQ(-1, info.RowIndex);
        EXPECT_EQ(CardId(i), std::string(info.CardID));
    }
}

TEST_F(CCardTest, FailedWritesLeaveTheCardAndItsObserversAlone)
{
    LoadCards({{std::string("D1_") + kMask1 + ",", "dev1,"}});
    CRefPtr<CCard> card = Card(0);
    ASSERT_TRUE(card);
    CardRecorder recorder;
    card->RegisterObserver(&recorder);
    // The condition "1" holds for every row, so from here on each update of the card table is
    // refused.
    RefuseRowsWhere("CardTable", "UPDATE", "1");
    Doorward::CardInfo before;
    card->GetCardInfo(before);

    Doorward::CardInfo edited = before;
    Doorward::DBSessionUtil::CopyFixedText(edited.CardNo, "5555");
    // Each value below differs from what the card holds. An equal value would also give false, but
    // without a write, and the test would then prove nothing about failed writes.
    EXPECT_FALSE(card->SetCardNo("2002"));
    EXPECT_FALSE(card->SetCardType(3));
    EXPECT_FALSE(card->SetValidTime(10, 20));
    EXPECT_FALSE(card->SetCardHolderID("P-2"));
    EXPECT_FALSE(card->SetCardGroup("D1", 2, true));
    EXPECT_FALSE(card->SetFirstCardDevice("dev2", true));
    EXPECT_FALSE(card->ModifyCard(edited));

    Doorward::CardInfo after;
    card->GetCardInfo(after);
    // The number and the holder are fixed character fields; without the conversion to strings the
    // comparison would be between two addresses and not between texts.
    EXPECT_EQ(std::string(before.CardNo), std::string(after.CardNo));
    EXPECT_EQ(before.CardType, after.CardType);
    EXPECT_EQ(before.ExpireDate, after.ExpireDate);
    EXPECT_EQ(std::string(before.CardHolderID), std::string(after.CardHolderID));
    EXPECT_EQ(before.CardGroup, after.CardGroup);
    EXPECT_EQ(before.FirstCardDevID, after.FirstCardDevID);
    EXPECT_TRUE(recorder.Kinds().empty());
    // The lookup by number must not have moved to "2002" or "5555" ahead of the write that failed.
    EXPECT_EQ(card.get(), Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("1001").get());
    card->SyncUnregisterObserver(&recorder);
}

} // namespace
} // namespace DoorwardTest
