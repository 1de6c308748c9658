#include "AccessDBTestSupport.h"

#include "logical/Database/CardDeleteTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"

#include "Keel/Encrypt.h"
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
#include "Keel/TimeUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Doorward;
using Keel::Testing::LogCapture;

const char kHostile[] = "x'); DROP TABLE CardTable; --";

CardInfo Card(const std::string& id, const std::string& holder, const std::string& no, const std::string& password)
{
    CardInfo c;
    DBSessionUtil::CopyFixedText(c.CardID, id);
    DBSessionUtil::CopyFixedText(c.CardHolderID, holder);
    DBSessionUtil::CopyFixedText(c.CardNo, no);
    DBSessionUtil::CopyFixedText(c.CardPassword, password);
    c.CardType = 3;
    c.EffectiveDate = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 08:30:00");
    c.ExpireDate = Keel::TimeUtil::StrDatetime2TimeT("2040-12-31 23:59:59"); // after 2038
    c.MaxCardTimes = 7;
    c.FirstCardDevID = "D1,D2";
    c.CardGroup = "D1_00000000000000000000000000000011";
    c.Fingers = 2;
    c.DownloadFlag = true;
    c.BindFace = false;
    c.SmartCardFlag = true;
    c.CardIdentifier = "id-" + id;
    c.CardStatus = true;
    return c;
}

// Every member of the record, so one comparison covers them all.
std::string Text(const CardInfo& c)
{
    return std::string(c.CardID) + "|" + c.CardHolderID + "|" + c.CardNo + "|" + std::to_string(c.CardType) + "|" +
           c.CardPassword + "|" + std::to_string(c.EffectiveDate) + "|" + std::to_string(c.ExpireDate) + "|" +
           std::to_string(c.MaxCardTimes) + "|" + c.FirstCardDevID + "|" + c.CardGroup + "|" +
           std::to_string(c.Fingers) + "|" + std::to_string(c.DownloadFlag) + std::to_string(c.BindFace) +
           std::to_string(c.SmartCardFlag) + std::to_string(c.CardStatus) + "|" + c.CardIdentifier + "|" +
           std::to_string(c.RowIndex);
}

int ErrorLines(const LogCapture& capture)
{
    int n = 0;
    for (const LogCapture::Entry& e : capture.Entries())
        n += e.level == Keel::details::LogLevel::Error;
    return n;
}

class CardTableSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    std::string StoredPassword(const std::string& id)
    {
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT CardPassword FROM CardTable WHERE CardID = ?", {id}, rs);
        return rs.GetString(0);
    }
    CardInfo ReadOne(const std::string& id)
    {
        std::vector<CardInfo> cards;
        EXPECT_TRUE(CardTableSession::QueryAllCard(cards));
        for (const CardInfo& c : cards)
            if (id == c.CardID)
                return c;
        ADD_FAILURE() << "no card " << id;
        return CardInfo();
    }
};

TEST_F(CardTableSessionTest, FreshRecordHasTypeOneAndNoRowIndex)
{
    const CardInfo c;
    EXPECT_EQ(c.CardType, 1);
    EXPECT_EQ(c.RowIndex, -1);
    EXPECT_EQ(Text(c), "|||1||0|0|0|||0|0000||-1");
}

TEST_F(CardTableSessionTest, WholeCardRoundTripsWithThePasswordNeverStoredInTheClear)
{
    struct Case {
        const char* name;
        CardInfo card;
    };
    CardInfo hostile = Card("C3", kHostile, "12'34", "p'w");
    hostile.CardIdentifier = kHostile;
    hostile.CardGroup = kHostile;
    CardInfo empty = Card("C4", "P4", "4", "");
    CardInfo before1970 = Card("C5", "P5", "5", "555555");
    before1970.EffectiveDate = Keel::TimeUtil::StrDatetime2TimeT("1969-07-20 20:17:40");
    const std::vector<Case> cases = {
        {"plain", Card("C1", "P1", "1001", "123456")},
        {"32-character password", Card("C2", "P1", "1002", std::string(32, 'k'))},
        {"quotes and hostile text", hostile},
        {"empty password", empty},
        {"before 1970", before1970},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CardTableSession::AddCard(c.card));
        const std::string stored = StoredPassword(c.card.CardID);
        if (c.card.CardPassword[0] != '\0') {
            EXPECT_EQ(stored.find(c.card.CardPassword), std::string::npos) << "clear text stored";
        }
        std::string decoded;
        ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(decoded, stored));
        EXPECT_EQ(decoded, c.card.CardPassword);
    }
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);

    std::vector<CardInfo> cards;
    ASSERT_TRUE(CardTableSession::QueryAllCard(cards));
    ASSERT_EQ(cards.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        CardInfo expected = cases[i].card;
        expected.RowIndex = static_cast<int>(i);
        EXPECT_EQ(Text(cards[i]), Text(expected));
    }

    std::vector<CardInfo> byHolder;
    ASSERT_TRUE(CardTableSession::QueryCardByCardHolderID(byHolder, "P1"));
    ASSERT_EQ(byHolder.size(), 2u);
    EXPECT_EQ(Text(byHolder[1]), Text(cases[1].card)) << "the holder reader leaves RowIndex at -1";
    byHolder.clear();
    ASSERT_TRUE(CardTableSession::QueryCardByCardHolderID(byHolder, kHostile));
    ASSERT_EQ(byHolder.size(), 1u);
    EXPECT_EQ(std::string(byHolder[0].CardID), "C3");
}

TEST_F(CardTableSessionTest, UpdateRewritesEveryColumnButTheKey)
{
    ASSERT_TRUE(CardTableSession::AddCard(Card("C1", "P1", "1001", "old")));
    ASSERT_TRUE(CardTableSession::AddCard(Card("C2", "P2", "1002", "other")));
    CardInfo changed;
    DBSessionUtil::CopyFixedText(changed.CardID, "C1");
    DBSessionUtil::CopyFixedText(changed.CardHolderID, "P9");
    DBSessionUtil::CopyFixedText(changed.CardNo, "9'9");
    DBSessionUtil::CopyFixedText(changed.CardPassword, "new");
    changed.CardType = 8;
    changed.EffectiveDate = 86400;
    changed.ExpireDate = 4102444800;            // 2100
    changed.CardGroup = std::string(3000, '1'); // many devices
    changed.CardIdentifier = "ident";
    ASSERT_TRUE(CardTableSession::ModifyCard(changed));
    changed.RowIndex = 0;
    EXPECT_EQ(Text(ReadOne("C1")), Text(changed));
    CardInfo other = Card("C2", "P2", "1002", "other");
    other.RowIndex = 1;
    EXPECT_EQ(Text(ReadOne("C2")), Text(other));
    std::string decoded;
    ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(decoded, StoredPassword("C1")));
    EXPECT_EQ(decoded, "new");
}

TEST_F(CardTableSessionTest, SingleFieldUpdatesChangeTheirFieldOfTheirCardOnly)
{
    const CardInfo base1 = Card("C1", "P1", "1001", "pw1");
    const CardInfo base2 = Card("C2", "P2", "1002", "pw2");
    const int64_t later = Keel::TimeUtil::StrDatetime2TimeT("2050-06-01 12:00:00");
    const int type = 5;
    struct Case {
        const char* name;
        std::function<bool()> modify;
        std::function<void(CardInfo&)> expect; // applied to C1's record
    };
    const std::vector<Case> cases = {
        {"holder", [] { return CardTableSession::ModifyCardHolderID(kHostile, "C1"); },
         [](CardInfo& c) { DBSessionUtil::CopyFixedText(c.CardHolderID, kHostile); }},
        {"number", [] { return CardTableSession::ModifyCardNo("77'7", "C1"); },
         [](CardInfo& c) { DBSessionUtil::CopyFixedText(c.CardNo, "77'7"); }},
        {"identifier", [] { return CardTableSession::ModifyCardIdentifier("C1", kHostile); },
         [](CardInfo& c) { c.CardIdentifier = kHostile; }},
        {"password", [] { return CardTableSession::ModifyCardPassword("s3cr3t", "C1"); },
         [](CardInfo& c) { DBSessionUtil::CopyFixedText(c.CardPassword, "s3cr3t"); }},
        {"effective date", [&] { return CardTableSession::ModifyEffectiveDate(later, "C1"); },
         [&](CardInfo& c) { c.EffectiveDate = later; }},
        {"expire date", [&] { return CardTableSession::ModifyExpireDate(later, "C1"); },
         [&](CardInfo& c) { c.ExpireDate = later; }},
        {"type", [&] { return CardTableSession::ModifyCardType(type, "C1"); }, [](CardInfo& c) { c.CardType = 5; }},
        {"swipes", [] { return CardTableSession::ModifyMaxCardTimes("C1", 99); },
         [](CardInfo& c) { c.MaxCardTimes = 99; }},
        {"fingers", [] { return CardTableSession::ModifyFingers(4, "C1"); }, [](CardInfo& c) { c.Fingers = 4; }},
        {"download flag", [] { return CardTableSession::ModifyDownloadFlag("C1", false); },
         [](CardInfo& c) { c.DownloadFlag = false; }},
        {"bind face", [] { return CardTableSession::ModifyBindFace(true, "C1"); },
         [](CardInfo& c) { c.BindFace = true; }},
        {"lost", [] { return CardTableSession::ModifyCardStatus("C1", false); },
         [](CardInfo& c) { c.CardStatus = false; }},
        {"group by number, grows with the text",
         [] { return CardTableSession::ModifyCardGroup("1001", std::string(5000, 'g')); },
         [](CardInfo& c) { c.CardGroup = std::string(5000, 'g'); }},
        {"first-card devices by number", [] { return CardTableSession::ModifyFirstCardDevID("1001", "D'9"); },
         [](CardInfo& c) { c.FirstCardDevID = "D'9"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CardTableSession::DeleteCardByCardID("C1"));
        ASSERT_TRUE(CardTableSession::DeleteCardByCardID("C2"));
        ASSERT_TRUE(CardTableSession::AddCard(base1));
        ASSERT_TRUE(CardTableSession::AddCard(base2));
        ASSERT_TRUE(c.modify());
        CardInfo expected = base1;
        c.expect(expected);
        expected.RowIndex = 0;
        EXPECT_EQ(Text(ReadOne("C1")), Text(expected));
        CardInfo other = base2;
        other.RowIndex = 1;
        EXPECT_EQ(Text(ReadOne("C2")), Text(other));
    }
    EXPECT_TRUE(CardTableSession::ModifyCardNo("1", "no such card"));
    EXPECT_TRUE(CardTableSession::DeleteCardByCardHolderID("P1"));
    EXPECT_EQ(CountRows("CardTable"), 1);
}

TEST_F(CardTableSessionTest, UndecodableRowIsLeftOutAndLoggedOnceWithoutItsContent)
{
    for (const char* id : {"C1", "C2", "C3", "C4"})
        ASSERT_TRUE(CardTableSession::AddCard(Card(id, "P1", std::string("no-") + id, "pw")));
    ASSERT_TRUE(Raw().Execute("UPDATE CardTable SET CardPassword = ? WHERE CardID = ?", {"secret-in-clear", "C2"}));
    LogCapture capture;
    std::vector<CardInfo> cards;
    ASSERT_TRUE(CardTableSession::QueryAllCard(cards));
    ASSERT_EQ(cards.size(), 3u);
    std::string seen;
    for (const CardInfo& c : cards)
        seen += std::string(c.CardID) + "=" + std::to_string(c.RowIndex) + " ";
    EXPECT_EQ(seen, "C1=0 C3=1 C4=2 ") << "row indexes stay consecutive";
    ASSERT_EQ(ErrorLines(capture), 1);
    const std::string line = capture.Entries()[0].text;
    EXPECT_NE(line.find("CardTable"), std::string::npos) << line;
    EXPECT_NE(line.find("C2"), std::string::npos) << line;
    EXPECT_EQ(line.find("secret-in-clear"), std::string::npos) << line;

    capture.Clear();
    cards.clear();
    ASSERT_TRUE(CardTableSession::QueryCardByCardHolderID(cards, "P1"));
    EXPECT_EQ(cards.size(), 3u);
    EXPECT_EQ(ErrorLines(capture), 1);
}

TEST_F(CardTableSessionTest, PasswordThatCannotBeCodedWritesNothing)
{
    ASSERT_TRUE(CardTableSession::AddCard(Card("C1", "P1", "1001", "old")));
    const std::string before = StoredPassword("C1");
    CardInfo changed = Card("C1", "P9", "9999", "new");
    struct Case {
        const char* name;
        std::function<bool()> write;
    };
    const std::vector<Case> cases = {
        {"add", [] { return CardTableSession::AddCard(Card("C2", "P2", "1002", "pw")); }},
        {"update", [&] { return CardTableSession::ModifyCard(changed); }},
        {"password", [] { return CardTableSession::ModifyCardPassword("new", "C1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keel::Testing::FailNextEncode();
        EXPECT_FALSE(c.write());
        EXPECT_EQ(CountRows("CardTable"), 1);
        EXPECT_EQ(StoredPassword("C1"), before);
        EXPECT_EQ(CountRows("CardTable", "CardHolderID = 'P1' AND CardNo = '1001'"), 1);
    }
}

TEST_F(CardTableSessionTest, CardDeleteRecordsANumberOncePerDevice)
{
    struct Case {
        const char* name;
        CardDeleteInfo row;
        bool added;
    };
    const std::vector<Case> cases = {
        {"first", {"C1", "1001", "D1"}, true},
        {"same number and device, other card", {"C9", "1001", "D1"}, false},
        {"same number, other device", {"C1", "1001", "D2"}, true},
        {"hostile number", {"C2", kHostile, "D1"}, true},
        {"hostile number again", {"C2", kHostile, "D1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardDeleteTableSession::AddCardDelete(c.row), c.added);
    }
    EXPECT_EQ(CountRows("CardDeleteTable"), 3);

    std::vector<CardDeleteInfo> rows;
    ASSERT_TRUE(CardDeleteTableSession::QueryCardDeleteByDevGuid(rows, "D1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CardGuid + "/" + rows[0].CardNo + "/" + rows[0].DevGuid, "C1/1001/D1");
    EXPECT_EQ(rows[1].CardNo, kHostile);

    ASSERT_TRUE(CardDeleteTableSession::DeleteCardDeleteByDevGuidAndCardGuid("D1", "C1"));
    EXPECT_EQ(CountRows("CardDeleteTable", "DevGuid = 'D2'"), 1) << "only that device's row";
    ASSERT_TRUE(CardDeleteTableSession::DeleteCardDeleteByCardGuid("C1"));
    EXPECT_EQ(CountRows("CardDeleteTable"), 1);
    ASSERT_TRUE(CardDeleteTableSession::DeleteCardDeleteByDevGuid("D1"));
    EXPECT_EQ(CountRows("CardDeleteTable"), 0);

    ASSERT_TRUE(Raw().Execute("DROP TABLE CardDeleteTable"));
    EXPECT_FALSE(CardDeleteTableSession::AddCardDelete({"C1", "1001", "D1"})) << "the check failed";
    rows.clear();
    EXPECT_FALSE(CardDeleteTableSession::QueryCardDeleteByDevGuid(rows, "D1"));
}

TEST_F(CardTableSessionTest, CardBatchInATransactionIsAllOrNothing)
{
    ASSERT_TRUE(CardTableSession::BeginTransaction());
    EXPECT_TRUE(CardTableSession::AddCard(Card("C1", "P1", "1001", "a")));
    EXPECT_TRUE(CardTableSession::AddCard(Card("C2", "P1", "1002", "b")));
    EXPECT_FALSE(CardTableSession::AddCard(Card("C1", "P1", "1003", "c"))) << "same key";
    EXPECT_FALSE(CardTableSession::CommitTransaction());
    EXPECT_EQ(CountRows("CardTable"), 0);

    ASSERT_TRUE(CardTableSession::BeginTransaction());
    EXPECT_TRUE(CardTableSession::AddCard(Card("C1", "P1", "1001", "a")));
    EXPECT_TRUE(CardTableSession::AddCard(Card("C2", "P1", "1002", "b")));
    EXPECT_TRUE(CardTableSession::CommitTransaction());
    EXPECT_EQ(CountRows("CardTable"), 2);
}

} // namespace
