/*
 * Exercises the stored private texts of a person, which are keyed by holder ID and private index,
 * against a test database. Records are built by one helper and reduced to sorted tuples by
 * another, so the order in which rows come back does not decide a comparison. The fixture adds the
 * transaction that replaces a holder's whole set and a read that also checks its own success. The
 * tests then cover replacement, single-row reads with the content update, and reads that are made
 * to fail while the caller's output holds known values.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelPrivateDataSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using Doorward::PersonelPrivateDataRecord;
namespace PrivateData = Doorward::PersonelPrivateDataSession;

PersonelPrivateDataRecord Record(const std::string& holder, int index, const std::string& content)
{
    PersonelPrivateDataRecord record;
    Doorward::DBSessionUtil::CopyFixedText(record.HolderID, holder);
    record.PrivateIndex = index;
    record.PrivateContent = content;
    return record;
}

using Key = std::tuple<std::string, int, std::string>;

std::vector<Key> Keys(const std::vector<PersonelPrivateDataRecord>& records)
{
    // Sorting removes the row order but keeps duplicates as separate entries, so a lost or extra
    // copy of a row still shows.
    std::vector<Key> keys;
    for (const PersonelPrivateDataRecord& r : records)
        keys.emplace_back(r.HolderID, r.PrivateIndex, r.PrivateContent);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class PrivateDataSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    // How the person entity replaces a person's texts: one transaction, delete then add.
    bool Replace(const std::string& holder, const std::map<int, std::string>& texts)
    {
        // Each call stands to the left of &&, so it runs even when ok is already false, and the
        // first failure sticks. Commit is therefore reached after a refused row too, and the
        // result is still false.
        bool ok = PrivateData::BeginTransaction();
        ok = PrivateData::DeletePrivateDataByHolderID(holder) && ok;
        for (const auto& text : texts)
            ok = PrivateData::AddPrivateData(Record(holder, text.first, text.second)) && ok;
        return PrivateData::CommitTransaction() && ok;
    }

    std::vector<Key> Of(const std::string& holder)
    {
        std::vector<PersonelPrivateDataRecord> records;
        EXPECT_TRUE(PrivateData::QueryPrivateDataByHolderID(records, holder));
        return Keys(records);
    }
};

TEST_F(PrivateDataSessionTest, ReplacingAPersonsTextsKeepsExactlyTheNewSet)
{
    // Holds an apostrophe, both line ending styles and a piece of SQL; it reads back equal only if
    // it is stored as plain data.
    const std::string awkward = "it's\nline two\r\n'); DROP TABLE PersonelPrivateData; --";
    // P2 is a bystander, read again after each replacement of P1 to show that the delete stays
    // within one holder.
    ASSERT_TRUE(Replace("P2", {{1, "other person"}}));
    struct Row {
        const char* name;
        std::map<int, std::string> texts;
    };
    // The rows build on each other: the second must remove index 1 and overwrite index 2 with
    // 100000 characters, and the empty set must then leave P1 without rows.
    const std::vector<Row> rows = {
        {"two texts", {{1, "first"}, {2, awkward}}},
        {"one text replaced", {{2, std::string(100000, 'z')}}},
        {"an empty set", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Replace("P1", row.texts));
        std::vector<Key> expected;
        for (const auto& text : row.texts)
            expected.emplace_back("P1", text.first, text.second);
        EXPECT_EQ(Of("P1"), expected);
        EXPECT_EQ(Of("P2"), (std::vector<Key>{Key("P2", 1, "other person")}));
    }
    EXPECT_EQ(CountRows("PersonelPrivateData", "HolderID = 'P1'"), 0);

    // A failure in the middle of a replacement keeps the old texts.
    ASSERT_TRUE(Replace("P1", {{1, "old"}}));
    // The map is walked in ascending order, so the delete and the insert of index 2 have already
    // run when index 3 is refused. Both must be undone for "old" to be left.
    RefuseRowsWhere("PersonelPrivateData", "INSERT", "NEW.PrivateIndex = 3");
    EXPECT_FALSE(Replace("P1", {{2, "new"}, {3, "refused"}}));
    EXPECT_EQ(Of("P1"), (std::vector<Key>{Key("P1", 1, "old")}));
}

TEST_F(PrivateDataSessionTest, SingleRowReadsAndTheContentUpdate)
{
    ASSERT_TRUE(PrivateData::AddPrivateData(Record("P1", 1, "one")));
    ASSERT_TRUE(PrivateData::AddPrivateData(Record("P1", 2, "two")));
    ASSERT_TRUE(PrivateData::AddPrivateData(Record("P1", 2, "two again")));

    struct Row {
        int index;
        bool found;
        std::string first; // the first matching row's content
        std::string last;  // the last matching row's content
    };
    // Index 2 has two rows, as holder and index need not be unique: the content read gives the
    // first match, the record read the last. For the missing index 3 both return true, but the
    // content is emptied while the record stays as it was.
    const std::vector<Row> rows = {{1, true, "one", "one"}, {2, true, "two", "two again"}, {3, false, "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        std::string content = "stale";
        ASSERT_TRUE(PrivateData::QueryPrivateContentByHolderIDAndPrivateIndex(content, row.index, "P1"));
        EXPECT_EQ(content, row.first);
        PersonelPrivateDataRecord record = Record("caller", 77, "caller's");
        ASSERT_TRUE(PrivateData::QueryPrivateDataByHolderIDAndPrivateIndex(record, row.index, "P1"));
        const PersonelPrivateDataRecord expected =
            row.found ? Record("P1", row.index, row.last) : Record("caller", 77, "caller's"); // no row: as it was
        EXPECT_EQ(Keys({record}), Keys({expected}));
    }

    // The update gives every row of the holder the content, whatever its index.
    ASSERT_TRUE(PrivateData::AddPrivateData(Record("P2", 1, "untouched")));
    ASSERT_TRUE(PrivateData::ModifyPrivateContent("P1", "same for all 'three'"));
    EXPECT_EQ(Of("P1"), (std::vector<Key>{Key("P1", 1, "same for all 'three'"), Key("P1", 2, "same for all 'three'"),
                                          Key("P1", 2, "same for all 'three'")}));
    EXPECT_EQ(Of("P2"), (std::vector<Key>{Key("P2", 1, "untouched")}));

    ASSERT_TRUE(PrivateData::DeleteAllPrivateData());
    EXPECT_EQ(CountRows("PersonelPrivateData"), 0);
}

TEST_F(PrivateDataSessionTest, FailedReadsChangeNothing)
{
    ASSERT_TRUE(PrivateData::AddPrivateData(Record("P1", 1, "one")));
    std::vector<PersonelPrivateDataRecord> records = {Record("caller", 1, "kept")};
    // The failure is armed anew before each of the three reads. A failed read leaves even the
    // content text alone, unlike a missing row, which empties it.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "PersonelPrivateData", SQLITE_IOERR);
    EXPECT_FALSE(PrivateData::QueryPrivateDataByHolderID(records, "P1"));
    EXPECT_EQ(Keys(records), Keys({Record("caller", 1, "kept")}));

    std::string content = "caller's";
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "PersonelPrivateData", SQLITE_IOERR);
    EXPECT_FALSE(PrivateData::QueryPrivateContentByHolderIDAndPrivateIndex(content, 1, "P1"));
    EXPECT_EQ(content, "caller's");

    PersonelPrivateDataRecord record = Record("caller", 5, "kept");
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "PersonelPrivateData", SQLITE_IOERR);
    EXPECT_FALSE(PrivateData::QueryPrivateDataByHolderIDAndPrivateIndex(record, 1, "P1"));
    EXPECT_EQ(Keys({record}), Keys({Record("caller", 5, "kept")}));
}

} // namespace
