/*
 * Checks the functions that maintain organisation rows, each naming a parent, and a second table
 * that pairs organisations with devices. Records are written, read back and compared as sorted
 * texts or sorted numbers, so the order of the rows does not matter. Several tables of cases run
 * on the same rows, and there an expectation includes the changes of the cases before it, so cases
 * cannot be moved freely. Forced read failures show what a caller gets when a query cannot be
 * answered.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

using Doorward::OrgnizationRecord;
using Doorward::DBSessionUtil::CopyFixedText;
namespace Org = Doorward::OrgnizationSession;
namespace BindDev = Doorward::OrgnizationBindDevTableSession;

// The number goes into ID, which is separate from the text id in OrgID and is what QueryMaxID
// works on. The defaults let short calls still fill every member that Dump prints.
OrgnizationRecord Orgnization(const std::string& id, const std::string& parent, const std::string& name, int number,
                              const std::string& remark = "remark", int level = 1, int index = 0)
{
    OrgnizationRecord record;
    CopyFixedText(record.OrgID, id);
    CopyFixedText(record.OrgParentID, parent);
    CopyFixedText(record.OrgName, name);
    CopyFixedText(record.OrgRemark, remark);
    record.OrgLevel = level;
    record.OrgIndex = index;
    record.ID = number;
    return record;
}

// Joins the members into one line, for example O4|O2|grandchild|1|remark|0|4 for the fourth record
// below. Records can then be compared without an equality operator, and a failed check prints
// readable text.
std::string Dump(const OrgnizationRecord& r)
{
    std::ostringstream out;
    out << r.OrgID << "|" << r.OrgParentID << "|" << r.OrgName << "|" << r.OrgLevel << "|" << r.OrgRemark << "|"
        << r.OrgIndex << "|" << r.ID;
    return out.str();
}

// Sorted so that only the set of rows counts; a missing or doubled row still makes two lists
// differ.
std::vector<std::string> Dumps(const std::vector<OrgnizationRecord>& records)
{
    std::vector<std::string> dumps;
    for (const OrgnizationRecord& r : records)
        dumps.push_back(Dump(r));
    std::sort(dumps.begin(), dumps.end());
    return dumps;
}

// Takes the list by value, so the caller's own order is kept and a braced list can be passed
// directly.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

class OrgnizationSessionTest : public DoorwardTest::CAccessDBTest {};

TEST_F(OrgnizationSessionTest, TextsRoundTripThroughEveryWriterAndLongOnesAreCut)
{
    const std::string parent32(32, 'g'); // a parent id of GUID length
    // No row here has the 32-letter parent as its own id, yet both of its children are accepted
    // and found, so a parent need not exist as a row.
    const std::vector<OrgnizationRecord> added = {
        Orgnization("O1", "", "Workers' Hall", 1, std::string(128, 'r'), 0, 3),
        Orgnization("O2", parent32, "x'); DROP TABLE Orgnization; --", 2, "it's", 1, 1),
        Orgnization("O3", parent32, "Gate \"B\"", 3),
        Orgnization("O4", "O2", "grandchild", 4),
    };
    for (const OrgnizationRecord& r : added)
        ASSERT_TRUE(Org::AddOrgnization(r));

    std::vector<OrgnizationRecord> all;
    ASSERT_TRUE(Org::QueryAllOrgnization(all));
    EXPECT_EQ(Dumps(all), Dumps(added));
    std::vector<OrgnizationRecord> children;
    ASSERT_TRUE(Org::QueryOrgnizationByOrgParentID(children, parent32));
    // O1 has an empty parent and O4 belongs to O2, so neither may appear.
    EXPECT_EQ(Dumps(children), Dumps({added[1], added[2]}));

    struct Row {
        const char* name;
        std::function<bool()> change;
        // What O1 must look like after this case and all cases before it.
        OrgnizationRecord expectedO1;
    };
    OrgnizationRecord o1 = added[0];
    // Edits the shared o1 and returns a copy of its present state. Because o1 is captured by
    // reference the edits add up: the expectation for the level also contains the new name, the
    // parent O3 and the new remark.
    const auto with = [&](std::function<void(OrgnizationRecord&)> edit) {
        edit(o1);
        return o1;
    };
    // Braced entries are evaluated from first to last, which is what lets each expectation build
    // on the one before. The final entry takes o1 unchanged, as an update that finds no row must
    // succeed and alter nothing. Replacing the whole row keeps OrgID as O1 but does change the
    // number from 1 to 11.
    const std::vector<Row> rows = {
        {"rename", [] { return Org::ModifyOrgName("Workers' New Hall", "O1"); },
         with([](OrgnizationRecord& r) { CopyFixedText(r.OrgName, "Workers' New Hall"); })},
        {"move", [] { return Org::ModifyOrgParentID("O3", "O1"); },
         with([](OrgnizationRecord& r) { CopyFixedText(r.OrgParentID, "O3"); })},
        {"remark", [] { return Org::ModifyOrgRemark("r'2", "O1"); },
         with([](OrgnizationRecord& r) { CopyFixedText(r.OrgRemark, "r'2"); })},
        {"level", [] { return Org::ModifyOrgLevel(5, "O1"); }, with([](OrgnizationRecord& r) { r.OrgLevel = 5; })},
        {"index", [] { return Org::ModifyOrgIndex(8, "O1"); }, with([](OrgnizationRecord& r) { r.OrgIndex = 8; })},
        {"whole row, the id kept",
         [] { return Org::ModifyOrgnizationByOrgId(Orgnization("ignored", "", "Hall 'C'", 11, "new", 2, 6), "O1"); },
         with([](OrgnizationRecord& r) { r = Orgnization("O1", "", "Hall 'C'", 11, "new", 2, 6); })},
        {"a row that does not exist", [] { return Org::ModifyOrgName("nobody", "O9"); }, o1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.change());
        all.clear();
        ASSERT_TRUE(Org::QueryAllOrgnization(all));
        // The other three rows are compared as well, so a change that reaches beyond O1 fails the
        // case.
        EXPECT_EQ(Dumps(all), Dumps({row.expectedO1, added[1], added[2], added[3]}));
    }

    // Name and remark are read whole.
    ASSERT_TRUE(Raw().Execute("UPDATE Orgnization SET OrgName = ?, OrgRemark = ? WHERE OrgID = 'O3'",
                              {std::string(70, 'n'), std::string(130, 'm')}));
    all.clear();
    ASSERT_TRUE(Org::QueryAllOrgnization(all));
    // Looked up by its number, as no order of the list is relied on here.
    const auto o3 = std::find_if(all.begin(), all.end(), [](const OrgnizationRecord& r) { return r.ID == 3; });
    // Stops the test before o3 is dereferenced if the row is not there.
    ASSERT_NE(o3, all.end());
    EXPECT_EQ(o3->OrgName, std::string(70, 'n'));
    EXPECT_EQ(o3->OrgRemark, std::string(130, 'm'));
}

TEST_F(OrgnizationSessionTest, ReadersAppendAndAFailedReadAppendsNothing)
{
    ASSERT_TRUE(Org::AddOrgnization(Orgnization("O1", "", "root", 1)));
    // Stands for what a caller already holds; number 99 lets the later checks see that it stays in
    // front. Asking for an unknown parent succeeds and adds nothing to it.
    std::vector<OrgnizationRecord> got = {Orgnization("caller", "", "kept", 99)};
    ASSERT_TRUE(Org::QueryOrgnizationByOrgParentID(got, "no such parent"));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(Org::QueryAllOrgnization(got));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got.front().ID, 99);

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "Orgnization", SQLITE_IOERR);
    EXPECT_FALSE(Org::QueryAllOrgnization(got));
    // Still the caller's entry and the root from the read before, so a failed read neither adds to
    // the list nor clears it.
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(OrgnizationSessionTest, MaxIDReportsAFailureInsteadOfAnEmptyTable)
{
    struct Row {
        const char* name;
        std::vector<int> stored;
        bool fail;
        bool ok;
        // Answer of the overload without an argument, which can report a failure only through its
        // return value: -1 for a failed read, 0 for an empty table.
        int expected;
    };
    const std::vector<Row> rows = {
        {"empty table", {}, false, true, 0},
        {"several organisations", {4, 17, 9}, false, true, 17},
        {"failed read", {4}, true, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows left by the case before would count towards the maximum.
        ASSERT_TRUE(Org::DeleteAllOrgnization());
        for (int id : row.stored)
            ASSERT_TRUE(Org::AddOrgnization(Orgnization("O" + std::to_string(id), "", "n", id)));
        // A value that no case expects, so an argument left alone can be told from one that was
        // written.
        int maxId = 12345;
        if (row.fail)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "MAX(ID)", SQLITE_IOERR);
        EXPECT_EQ(Org::QueryMaxID(maxId), row.ok);
        EXPECT_EQ(maxId, row.ok ? row.expected : 12345) << "a failure leaves the caller's value";
        // The call above has used up the first failure, so the other overload needs one of its
        // own.
        if (row.fail)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "MAX(ID)", SQLITE_IOERR);
        EXPECT_EQ(Org::QueryMaxID(), row.expected);
    }
}

TEST_F(OrgnizationSessionTest, DeletesRemoveExactlyTheirRows)
{
    struct Row {
        const char* name;
        std::function<bool()> remove;
        std::vector<int> left;
    };
    // All cases work on the same four rows. With O2 already gone, deleting the children of O1
    // takes 3 and 4 and leaves 1, the parent itself. An id without a row is no failure and removes
    // nothing.
    const std::vector<Row> rows = {
        {"one organisation", [] { return Org::DeleteOrgnizationByOrgID("O2"); }, {1, 3, 4}},
        {"one that does not exist", [] { return Org::DeleteOrgnizationByOrgID("O9"); }, {1, 3, 4}},
        {"the children of a parent", [] { return Org::DeleteOrgnizationByOrgParentID("O1"); }, {1}},
        {"everything", [] { return Org::DeleteAllOrgnization(); }, {}},
    };
    // Covers the session's own transaction calls as well: rows added between begin and commit must
    // be there for the cases below.
    ASSERT_TRUE(Org::BeginTransaction());
    ASSERT_TRUE(Org::AddOrgnization(Orgnization("O1", "", "root", 1)));
    for (int id : {2, 3, 4})
        ASSERT_TRUE(Org::AddOrgnization(Orgnization("O" + std::to_string(id), "O1", "child", id)));
    ASSERT_TRUE(Org::CommitTransaction());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.remove());
        std::vector<OrgnizationRecord> all;
        ASSERT_TRUE(Org::QueryAllOrgnization(all));
        std::vector<int> ids;
        for (const OrgnizationRecord& r : all)
            ids.push_back(r.ID);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, row.left);
    }
}

TEST_F(OrgnizationSessionTest, BoundDevicesArePairsAndListedOnceOverall)
{
    // D1 is bound to two organisations, which makes it the device that the list of all bindings
    // could name twice.
    for (const auto& pair :
         std::vector<std::pair<std::string, std::string>>{{"O1", "D1"}, {"O2", "D1"}, {"O1", "D2"}, {"O3", "D'3"}})
        ASSERT_TRUE(BindDev::AddOrgnizationBindDev(pair.first, pair.second));

    struct PairRow {
        const char* org;
        const char* device;
        bool bound;
    };
    // O2 and D2 are both in the table but not in the same row, so the two values have to match
    // together. The last device text would make a spliced condition true for every row.
    const std::vector<PairRow> pairs = {
        {"O1", "D1", true}, {"O2", "D1", true}, {"O2", "D2", false}, {"O3", "D'3", true}, {"O1", "x' OR '1'='1", false},
    };
    for (const PairRow& row : pairs) {
        SCOPED_TRACE(std::string(row.org) + "/" + row.device);
        EXPECT_EQ(BindDev::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(row.org, row.device), row.bound);
    }

    std::vector<std::string> all = {"caller's"};
    ASSERT_TRUE(BindDev::QueryAllOrgnizationBindDev(all));
    // Four bindings name three different devices, and these are added behind the caller's entry,
    // which makes four texts.
    EXPECT_EQ(Sorted(all), Sorted({"caller's", "D1", "D2", "D'3"}));
    std::vector<std::string> ofO1;
    ASSERT_TRUE(BindDev::QueryOrgnizationBindDevByOrgnizationGuid("O1", ofO1));
    EXPECT_EQ(Sorted(ofO1), Sorted({"D1", "D2"}));

    ASSERT_TRUE(BindDev::DeleteOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid("O1", "D1"));
    EXPECT_FALSE(BindDev::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid("O1", "D1"));
    // The same device under another organisation stays bound, so the delete went by the pair and
    // not by the device.
    EXPECT_TRUE(BindDev::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid("O2", "D1"));
    ASSERT_TRUE(BindDev::DeleteOrgnizationBindDevByOrgnizationGuid("O1"));
    EXPECT_FALSE(BindDev::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid("O1", "D2"));
    // Of the four pairs, O1/D1 and O1/D2 are gone, which leaves O2/D1 and O3/D'3.
    EXPECT_EQ(CountRows("OrgnizationBindDevTable"), 2);

    // O2/D1 is still stored, so the false answer comes from the failed read alone. A caller cannot
    // tell it from the answer for a pair that is not bound.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "OrgnizationBindDevTable", SQLITE_IOERR);
    EXPECT_FALSE(BindDev::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid("O2", "D1"))
        << "a failed read is no binding";
}

} // namespace
