/*
 * Checks how staged cards are written to CardParamTable and read back, page by page or all at
 * once. Staged builds a card with known values and Text flattens one into a string, so whole cards
 * are compared in one step. A paged read passes the same CardParamPageKey to call after call; the
 * key remembers where the last page stopped and reports the end through AtEnd, while the cards are
 * appended to the caller's list. Passwords are stored coded, and a row whose password does not
 * decode is left out and logged without stopping the read.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/CardParamTableSession.h"
#include "logical/Database/DBSessionUtil.h"

#include "Keel/Encrypt.h"
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
#include "Keel/TimeUtil.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using namespace Doorward;
using Keel::Testing::LogCapture;

// The numeric fields all get different values, so two columns swapped on the way in or out change
// the result of Text.
tagCardParamInfo Staged(const std::string& no, const std::string& password = "pw")
{
    tagCardParamInfo c;
    DBSessionUtil::CopyFixedText(c.CardNo, no);
    DBSessionUtil::CopyFixedText(c.PersonelName, "Name " + no);
    DBSessionUtil::CopyFixedText(c.CardPassword, password);
    DBSessionUtil::CopyFixedText(c.PersonelPhone, "555-" + no);
    c.OrganizationCode = 3;
    c.CardType = 2;
    c.MaxCardTimes = 11;
    c.PersonelCode = 12;
    c.ScheduleType = 1;
    c.ScheduleCode = 4;
    c.EffectiveDate = Keel::TimeUtil::StrDatetime2TimeT("2024-03-01 00:00:00");
    // Later than January 2038, so the value does not fit a signed 32-bit integer and a narrowed
    // column would come back different.
    c.ExpireDate = Keel::TimeUtil::StrDatetime2TimeT("2045-03-01 00:00:00");
    c.RoomNo = 101;
    return c;
}

// Joins the thirteen fields compared in a round trip. A failed comparison prints both strings,
// which shows the field that differs. The first operand is made a std::string because two C
// strings cannot be added.
std::string Text(const tagCardParamInfo& c)
{
    return std::string(c.CardNo) + "|" + c.PersonelName + "|" + c.CardPassword + "|" + c.PersonelPhone + "|" +
           std::to_string(c.OrganizationCode) + "|" + std::to_string(c.CardType) + "|" +
           std::to_string(c.MaxCardTimes) + "|" + std::to_string(c.PersonelCode) + "|" +
           std::to_string(c.ScheduleType) + "|" + std::to_string(c.ScheduleCode) + "|" +
           std::to_string(c.EffectiveDate) + "|" + std::to_string(c.ExpireDate) + "|" + std::to_string(c.RoomNo);
}

// Pads to six digits so that text order equals number order; without the zeros "10" would sort
// before "9".
std::string Number(int i)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%06d", i);
    return text;
}

class CardParamTableSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    // Reads every page as the import does; the card numbers of each page.
    std::vector<std::vector<std::string>> ReadPages(int pageSize)
    {
        std::vector<std::vector<std::string>> pages;
        CardParamPageKey key;
        while (!key.AtEnd) {
            std::vector<tagCardParamInfo> page;
            EXPECT_TRUE(CardParamTableSession::QueryCardParamPage(page, pageSize, key));
            // An empty page that ends the read is not counted, so 1000 rows in pages of 1000 give
            // {1000} even if the end is noticed only by reading once more. An empty page without
            // AtEnd is kept, since its rows may all have been left out.
            if (page.empty() && key.AtEnd)
                break;
            std::vector<std::string> numbers;
            for (const tagCardParamInfo& c : page)
                numbers.push_back(c.CardNo);
            pages.push_back(numbers);
            if (pages.size() > 100)
                break; // a key that does not move would loop for ever
        }
        return pages;
    }
};

TEST_F(CardParamTableSessionTest, PagesFollowCardNumbersAcrossTheThousandRowBoundary)
{
    struct Case {
        const char* name;
        int rows;
        std::vector<size_t> pageSizes;
    };
    const std::vector<Case> cases = {
        {"no row", 0, {}},
        {"one page exactly", 1000, {1000}},
        {"one row more", 1001, {1000, 1}},
        {"two and a half pages", 2500, {1000, 1000, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CardParamTableSession::DeleteAllCardParam());
        // One transaction spares a commit for each insert. The factor 7919 shares no divisor with
        // 1000, 1001 or 2500, so i * 7919 % rows visits each number from 0 to rows - 1 exactly
        // once: for 1000 rows it gives 0, 919, 838 and so on. With 0 rows the loop body, and with
        // it the division, is not reached.
        ASSERT_TRUE(CardParamTableSession::BeginTransaction());
        // Staged in an order unlike the card numbers', as a device may report them.
        for (int i = 0; i < c.rows; ++i)
            ASSERT_TRUE(CardParamTableSession::AddCardParam(Staged(Number((i * 7919) % c.rows))));
        ASSERT_TRUE(CardParamTableSession::CommitTransaction());
        EXPECT_EQ(CardParamTableSession::QueryCardParamCount(), c.rows);

        const std::vector<std::vector<std::string>> pages = ReadPages(1000);
        std::vector<size_t> sizes;
        std::vector<std::string> all;
        for (const std::vector<std::string>& page : pages) {
            sizes.push_back(page.size());
            all.insert(all.end(), page.begin(), page.end());
        }
        EXPECT_EQ(sizes, c.pageSizes);
        // Has to stop the test on a mismatch, because the loop below indexes all by row number.
        ASSERT_EQ(all.size(), static_cast<size_t>(c.rows));
        for (int i = 0; i < c.rows; ++i)
            ASSERT_EQ(all[i], Number(i)) << "every row once, in card-number order";
    }
}

TEST_F(CardParamTableSessionTest, EqualCardNumbersAcrossAPageBoundaryAreEachReadOnce)
{
    // Numbers 0..4 once, then "000005" five times, then 6..9: pages of 4 split the run.
    std::vector<std::string> staged;
    // Gives 5 + 5 + 4 = 14 entries, already in card-number order, so the list also serves as the
    // expected reading order.
    for (int i = 0; i < 10; ++i)
        for (int n = 0; n < (i == 5 ? 5 : 1); ++n)
            staged.push_back(Number(i));
    for (size_t i = 0; i < staged.size(); ++i) {
        tagCardParamInfo c = Staged(staged[i]);
        // The staging index in RoomNo tells the five equal card numbers apart. A row read twice in
        // place of another would leave the set of rooms smaller than 14.
        c.RoomNo = static_cast<int>(i);
        ASSERT_TRUE(CardParamTableSession::AddCardParam(c));
    }
    std::vector<tagCardParamInfo> all;
    CardParamPageKey key;
    int pages = 0;
    while (!key.AtEnd && pages < 20) {
        ASSERT_TRUE(CardParamTableSession::QueryCardParamPage(all, 4, key));
        ++pages;
    }
    // The pages hold 0 1 2 3, then 4 5 5 5, then 5 5 6 7, then 8 9. The third page must resume
    // inside the run of fives, which a key made of the card number alone could not do.
    EXPECT_EQ(pages, 4);
    ASSERT_EQ(all.size(), staged.size());
    std::set<int> rooms;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(std::string(all[i].CardNo), staged[i]);
        rooms.insert(all[i].RoomNo);
    }
    EXPECT_EQ(rooms.size(), staged.size()) << "no row read twice";
}

TEST_F(CardParamTableSessionTest, PagesAreReadByKeyThroughTheIndexNotByOffset)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(CardParamTableSession::AddCardParam(Staged(Number(i))));
    // Started after the inserts, so it records just the two page reads.
    Rowvault::Testing::CStatementLog log;
    CardParamPageKey key;
    std::vector<tagCardParamInfo> page;
    ASSERT_TRUE(CardParamTableSession::QueryCardParamPage(page, 2, key));
    ASSERT_TRUE(CardParamTableSession::QueryCardParamPage(page, 2, key));
    ASSERT_EQ(log.Records().size(), 2u);
    for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
        SCOPED_TRACE(r.sql);
        EXPECT_EQ(r.sql.find("OFFSET"), std::string::npos);
        Rowvault::CSQLite3Recordset plan;
        // The first page's statement has no WHERE and takes only the page size. The statement that
        // continues from a key takes three values, beginning with the last card number read,
        // 000001 after a page of two.
        const std::vector<Rowvault::CSQLite3Value> values = r.sql.find("WHERE") == std::string::npos
                                                                ? std::vector<Rowvault::CSQLite3Value>{2}
                                                                : std::vector<Rowvault::CSQLite3Value>{"000001", 2, 2};
        ASSERT_TRUE(Raw().Query("EXPLAIN QUERY PLAN " + r.sql, values, plan));
        // Column 3 of EXPLAIN QUERY PLAN is the readable step. SQLite names a TEMP B-TREE there
        // when it has to sort rows that the index did not deliver in order.
        for (; !plan.IsEOF(); plan.Next()) {
            const std::string step = plan.GetString(3);
            EXPECT_NE(step.find("CardParamTable_CardNo_index"), std::string::npos) << step;
            EXPECT_EQ(step.find("TEMP B-TREE"), std::string::npos) << "sorted again: " << step;
        }
    }
    // The two pages of two were appended to one list; the call does not clear it.
    EXPECT_EQ(page.size(), 4u);
    // A page size of 0 is refused, as a page without rows could not move the key on.
    EXPECT_FALSE(CardParamTableSession::QueryCardParamPage(page, 0, key));
}

TEST_F(CardParamTableSessionTest, StagedCardRoundTripsWithItsPasswordCoded)
{
    struct Case {
        const char* name;
        tagCardParamInfo card;
        std::string readBack; // Text of what comes back
    };
    const std::vector<Case> cases = {
        {"plain", Staged("100001", "123456"), Text(Staged("100001", "123456"))},
        {"empty password", Staged("100002", ""), Text(Staged("100002", ""))},
        {"quote in the name",
         [] {
             tagCardParamInfo c = Staged("100003", "secret-3");
             DBSessionUtil::CopyFixedText(c.PersonelName, "O'Brien");
             return c;
         }(),
         [] {
             tagCardParamInfo c = Staged("100003", "secret-3");
             DBSessionUtil::CopyFixedText(c.PersonelName, "O'Brien");
             return Text(c);
         }()},
        {"32-character number", Staged(std::string(32, '9'), "secret-4"),
         Text(Staged(std::string(32, '9'), "secret-4"))},
    };
    // Passwords are long enough that the coded text cannot contain them by chance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CardParamTableSession::AddCardParam(c.card));
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT CardPassword FROM CardParamTable WHERE CardNo = ?", {std::string(c.card.CardNo)}, rs);
        std::string decoded;
        // Holds for the empty password as well: it is stored as a code that decodes to an empty
        // text.
        ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(decoded, rs.GetString(0)));
        EXPECT_EQ(decoded, c.card.CardPassword);
        // Skipped for the empty password, because searching for an empty text succeeds at position
        // 0.
        if (c.card.CardPassword[0] != '\0') {
            EXPECT_EQ(rs.GetString(0).find(c.card.CardPassword), std::string::npos);
        }
    }
    // A number stored longer than its field reads back cut to 32 characters.
    std::string coded;
    // The row written by hand needs a password that decodes, or it would be left out of the read
    // and its number could not be checked.
    ASSERT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, "pw"));
    ASSERT_TRUE(Raw().Execute("INSERT INTO CardParamTable (CardNo, CardPassword) VALUES (?, ?)",
                              {std::string(40, '8'), coded}));

    std::vector<tagCardParamInfo> all;
    ASSERT_TRUE(CardParamTableSession::QueryAllCardParam(all));
    ASSERT_EQ(all.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Text(all[i]), cases[i].readBack);
    }
    // The row inserted last comes back last although 8s sort before the 9s of the case above it,
    // so this read follows insertion order and not card-number order as the pages do.
    EXPECT_EQ(std::string(all.back().CardNo), std::string(32, '8'));

    // A card whose password cannot be coded is refused as a whole, so the count stays at five.
    Keel::Testing::FailNextEncode();
    EXPECT_FALSE(CardParamTableSession::AddCardParam(Staged("200000")));
    EXPECT_EQ(CountRows("CardParamTable"), static_cast<int>(cases.size() + 1));

    ASSERT_TRUE(CardParamTableSession::DeleteAllCardParam());
    EXPECT_EQ(CardParamTableSession::QueryCardParamCount(), 0);
    all.clear();
    ASSERT_TRUE(CardParamTableSession::QueryAllCardParam(all));
    EXPECT_TRUE(all.empty()) << "a new import never sees an earlier one's cards";
}

TEST_F(CardParamTableSessionTest, UndecodableRowIsSkippedLoggedOnceAndPagedPast)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(CardParamTableSession::AddCardParam(Staged(Number(i))));
    ASSERT_TRUE(
        Raw().Execute("UPDATE CardParamTable SET CardPassword = 'clear-pw' WHERE CardNo IN ('000002', '000003')"));
    LogCapture capture;
    std::vector<tagCardParamInfo> cards;
    CardParamPageKey key;
    ASSERT_TRUE(CardParamTableSession::QueryCardParamPage(cards, 4, key));
    // The page size counts rows read, not cards returned: 000000 to 000003 were read and two of
    // them dropped. A short page therefore does not mean the end; only AtEnd does.
    EXPECT_EQ(cards.size(), 2u);
    EXPECT_EQ(key.CardNo, "000003") << "the key moves past the rows left out";
    EXPECT_FALSE(key.AtEnd);
    // Resuming after 000003 leaves 000004 and 000005, fewer than the four asked for, and the key
    // reports the end.
    ASSERT_TRUE(CardParamTableSession::QueryCardParamPage(cards, 4, key));
    EXPECT_TRUE(key.AtEnd);
    std::string numbers;
    for (const tagCardParamInfo& c : cards)
        numbers += std::string(c.CardNo) + " ";
    EXPECT_EQ(numbers, "000000 000001 000004 000005 ");
    int errors = 0;
    for (const LogCapture::Entry& e : capture.Entries()) {
        if (e.level != Keel::details::LogLevel::Error)
            continue;
        ++errors;
        EXPECT_NE(e.text.find("CardParamTable"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("clear-pw"), std::string::npos) << e.text;
    }
    // One error for each of the two bad rows; resuming behind them keeps the second page from
    // reporting them again.
    EXPECT_EQ(errors, 2);
}

TEST_F(CardParamTableSessionTest, FailingStatementsGiveFalseOrZero)
{
    // Without the table every statement below fails inside the database.
    ASSERT_TRUE(Raw().Execute("DROP TABLE CardParamTable"));
    // Holds one entry beforehand, so a failed read that cleared or extended the list would change
    // the final size.
    std::vector<tagCardParamInfo> cards(1);
    CardParamPageKey key;
    EXPECT_FALSE(CardParamTableSession::AddCardParam(Staged("1")));
    EXPECT_FALSE(CardParamTableSession::DeleteAllCardParam());
    EXPECT_EQ(CardParamTableSession::QueryCardParamCount(), 0);
    EXPECT_FALSE(CardParamTableSession::QueryCardParamPage(cards, 1000, key));
    // A failed first page leaves the key as if no read had begun.
    EXPECT_FALSE(key.Started);
    EXPECT_FALSE(CardParamTableSession::QueryAllCardParam(cards));
    EXPECT_EQ(cards.size(), 1u);
}

} // namespace
