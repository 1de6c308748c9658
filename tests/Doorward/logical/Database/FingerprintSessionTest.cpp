#include "AccessDBTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FingerprintSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using Doorward::FingerprintRecord;
namespace Finger = Doorward::FingerprintSession;

FingerprintRecord MakeFinger(const std::string& holder, int number, const std::string& content, int type = 1,
                             int quality = 60)
{
    FingerprintRecord record;
    Doorward::DBSessionUtil::CopyFixedText(record.FingerHolderID, holder);
    record.FingerNumber = number;
    record.FingerContent = content;
    record.FingerQuality = quality;
    record.FingerType = type;
    return record;
}

using Key = std::tuple<std::string, int, std::string, int, int>;

std::vector<Key> Keys(const std::vector<FingerprintRecord>& records)
{
    std::vector<Key> keys;
    for (const FingerprintRecord& r : records)
        keys.emplace_back(r.FingerHolderID, r.FingerNumber, r.FingerContent, r.FingerQuality, r.FingerType);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class FingerprintSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        DoorwardTest::CAccessDBTest::SetUp();
        ASSERT_TRUE(Finger::BeginTransaction());
        for (const FingerprintRecord& r : m_rows)
            ASSERT_TRUE(Finger::AddFingerprint(r));
        ASSERT_TRUE(Finger::CommitTransaction());
    }

    std::vector<FingerprintRecord> All()
    {
        std::vector<FingerprintRecord> all;
        Finger::QueryFingerprintByFingerType(all, 1);
        Finger::QueryFingerprintByFingerType(all, 2);
        return all;
    }

    // A template of several kilobytes with the characters that break spliced statements.
    const std::string m_big = std::string(6000, 'A') + "'); DROP TABLE Fingerprint; --\n\"%s\"";
    const std::vector<FingerprintRecord> m_rows = {
        MakeFinger("P1", 1, "p1-f1"),
        MakeFinger("P1", 2, m_big, 2),
        MakeFinger("P2", 1, "p2-f1"),
        MakeFinger("P3", 4, "p3-f4", 2),
    };
};

TEST_F(FingerprintSessionTest, QueriesReturnTheirRowsAndAppendToTheCallersVector)
{
    struct Row {
        const char* name;
        std::function<bool(std::vector<FingerprintRecord>&)> read;
        std::vector<FingerprintRecord> expected;
    };
    const std::vector<Row> rows = {
        {"by holder",
         [](std::vector<FingerprintRecord>& v) { return Finger::QueryFingerprintByFingerHolderID(v, "P1"); },
         {m_rows[0], m_rows[1]}},
        {"by type 1",
         [](std::vector<FingerprintRecord>& v) { return Finger::QueryFingerprintByFingerType(v, 1); },
         {m_rows[0], m_rows[2]}},
        {"by type 2",
         [](std::vector<FingerprintRecord>& v) { return Finger::QueryFingerprintByFingerType(v, 2); },
         {m_rows[1], m_rows[3]}},
        {"holder without fingers",
         [](std::vector<FingerprintRecord>& v) { return Finger::QueryFingerprintByFingerHolderID(v, "P9"); },
         {}},
        {"hostile holder",
         [](std::vector<FingerprintRecord>& v) { return Finger::QueryFingerprintByFingerHolderID(v, "x' OR '1'='1"); },
         {}},
    };
    const FingerprintRecord kept = MakeFinger("caller", 9, "kept", 3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<FingerprintRecord> got = {kept};
        ASSERT_TRUE(row.read(got));
        std::vector<FingerprintRecord> expected = row.expected;
        expected.push_back(kept);
        EXPECT_EQ(Keys(got), Keys(expected));
        EXPECT_EQ(got.front().FingerContent, "kept") << "the caller's rows stay in front";
    }
}

TEST_F(FingerprintSessionTest, SingleTemplateReadGivesTheFirstMatchOrNothing)
{
    struct Row {
        const char* holder;
        int number;
        std::string expected;
    };
    const std::vector<Row> rows = {{"P1", 2, m_big}, {"P1", 1, "p1-f1"}, {"P1", 3, ""}, {"P9", 1, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.holder) + "/" + std::to_string(row.number));
        std::string content = "stale";
        ASSERT_TRUE(Finger::QueryFingerprintByFingerHolderIDAndFingerNumber(content, row.holder, row.number));
        EXPECT_EQ(content, row.expected);
    }
    std::string content = "caller's";
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "Fingerprint", SQLITE_IOERR);
    EXPECT_FALSE(Finger::QueryFingerprintByFingerHolderIDAndFingerNumber(content, "P1", 1));
    EXPECT_EQ(content, "caller's");
}

TEST_F(FingerprintSessionTest, ChangesTouchOnlyTheNamedFingers)
{
    const std::string changed = m_big + "'changed'";
    struct Row {
        const char* name;
        std::function<bool()> change;
        std::vector<FingerprintRecord> expected;
    };
    const std::vector<Row> rows = {
        {"update of one finger",
         [&] { return Finger::ModifyFingerprintByFingerHolderIDAndFingerNumber("P1", 1, changed, 99, 2); },
         {MakeFinger("P1", 1, changed, 2, 99), m_rows[1], m_rows[2], m_rows[3]}},
        {"update of a finger without row",
         [] { return Finger::ModifyFingerprintByFingerHolderIDAndFingerNumber("P1", 7, "x", 1, 1); },
         {MakeFinger("P1", 1, changed, 2, 99), m_rows[1], m_rows[2], m_rows[3]}},
        {"delete of one finger",
         [] { return Finger::DeleteFingerprintByFingerHolderIDAndFingerNumber("P1", 2); },
         {MakeFinger("P1", 1, changed, 2, 99), m_rows[2], m_rows[3]}},
        {"delete of every finger of a holder",
         [] { return Finger::DeleteFingerprintByFingerHolderID("P1"); },
         {m_rows[2], m_rows[3]}},
        {"delete of a holder without fingers",
         [] { return Finger::DeleteFingerprintByFingerHolderID("P9"); },
         {m_rows[2], m_rows[3]}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.change());
        EXPECT_EQ(Keys(All()), Keys(row.expected));
    }
}

TEST_F(FingerprintSessionTest, AMissingTableFailsAndAppendsNothing)
{
    ASSERT_TRUE(Raw().Execute("DROP TABLE Fingerprint"));
    std::vector<FingerprintRecord> got = {MakeFinger("caller", 9, "kept")};
    EXPECT_FALSE(Finger::QueryFingerprintByFingerHolderID(got, "P1"));
    EXPECT_FALSE(Finger::QueryFingerprintByFingerType(got, 1));
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(Finger::AddFingerprint(MakeFinger("P1", 1, "x")));
    EXPECT_FALSE(Finger::DeleteFingerprintByFingerHolderID("P1"));
}

} // namespace
