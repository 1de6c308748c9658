/*
 * Checks the functions that add, find, change and delete rows of ACCMissAlarm, which are addressed
 * by device text and unsigned serial number. Built records are stored, read back and compared as
 * sorted keys, so the order of the rows does not matter. The batch tests also log the statements
 * or force one to fail, to show that a batch is a single transaction stored whole or not at all. A
 * forced failure has to be set up before the call that it is meant to hit.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using Doorward::ACCMissAlarmInfo;
namespace Session = Doorward::EventDBSession;

ACCMissAlarmInfo Miss(const std::string& id, const std::string& device, uint32_t serial, int status = 0)
{
    ACCMissAlarmInfo info;
    info.Id = id;
    info.DeviceID = device;
    info.SerialNo = serial;
    info.Status = status;
    return info;
}

using Key = std::tuple<std::string, std::string, uint32_t, int>;

// Reduces each row to the four members that Miss sets and sorts the result, so two lists are equal
// when they hold the same rows in any order. Duplicates are kept, so a row stored twice makes the
// comparison fail.
std::vector<Key> Keys(const std::vector<ACCMissAlarmInfo>& rows)
{
    std::vector<Key> keys;
    for (const ACCMissAlarmInfo& r : rows)
        keys.emplace_back(r.Id, r.DeviceID, r.SerialNo, r.Status);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class MissAlarmTest : public DoorwardTest::CAccessDBTest {};

TEST_F(MissAlarmTest, BatchAddsEveryRowInOneTransaction)
{
    // g1 and g3 have serial number 10 on different devices, so a serial number may repeat from one
    // device to another.
    const std::vector<ACCMissAlarmInfo> batch = {Miss("g1", "DEV-A", 10), Miss("g2", "DEV-A", 11),
                                                 Miss("g3", "DEV-B", 10)};
    // Has to exist before the batch starts, or the begin of the transaction would not be counted.
    Rowvault::Testing::CStatementLog log;
    ASSERT_TRUE(Session::AddMissEvents(batch));

    std::vector<ACCMissAlarmInfo> all;
    ASSERT_TRUE(Session::QueryAllMissEvent(all));
    EXPECT_EQ(Keys(all), Keys(batch));
    int begins = 0, commits = 0, inserts = 0;
    for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
        // Statements on other database files do not belong to the batch and would spoil the
        // counts.
        if (r.path != DBPath())
            continue;
        // The comparison yields 1 or 0, so adding it counts the matches.
        begins += r.op == Rowvault::Testing::Op::Begin;
        commits += r.op == Rowvault::Testing::Op::Commit;
        // The read above also runs while the log is alive, but it is a Query and so does not count
        // as an insert.
        if (r.op == Rowvault::Testing::Op::Execute) {
            ++inserts;
            EXPECT_GT(r.depth, 0) << "insert outside the batch's transaction";
        }
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(inserts, 3);
}

TEST_F(MissAlarmTest, BatchWithOneFailingStatementKeepsNothingAndARetryDoesNotDuplicate)
{
    // From here on the table refuses an insert with serial number 666, so each case chooses the
    // failing place by where it puts that number.
    RefuseRowsWhere("ACCMissAlarm", "INSERT", "NEW.SerialNo = 666");
    struct Row {
        const char* name;
        std::vector<ACCMissAlarmInfo> batch;
    };
    // In the middle case b1 is already inserted when b2 is refused, so b1 has to be taken back and
    // b3 must not be added. The last case does without 666: its second d1 clashes with the first
    // one of the same batch.
    const std::vector<Row> rows = {
        {"first fails", {Miss("a1", "DEV-A", 666), Miss("a2", "DEV-A", 2), Miss("a3", "DEV-A", 3)}},
        {"middle fails", {Miss("b1", "DEV-A", 1), Miss("b2", "DEV-A", 666), Miss("b3", "DEV-A", 3)}},
        {"last fails", {Miss("c1", "DEV-A", 1), Miss("c2", "DEV-A", 2), Miss("c3", "DEV-A", 666)}},
        {"duplicate row id", {Miss("d1", "DEV-A", 1), Miss("d1", "DEV-A", 2)}},
    };
    // Stored by itself before the batches, so undoing a failed batch must not take it along.
    const ACCMissAlarmInfo earlier = Miss("kept", "DEV-Z", 5);
    ASSERT_TRUE(Session::AddMissEvent(earlier));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Session::AddMissEvents(row.batch));
        std::vector<ACCMissAlarmInfo> all;
        ASSERT_TRUE(Session::QueryAllMissEvent(all));
        EXPECT_EQ(Keys(all), Keys({earlier}));
    }
    // Mended, the same batch goes in once.
    const std::vector<ACCMissAlarmInfo> mended = {Miss("b1", "DEV-A", 1), Miss("b2", "DEV-A", 2),
                                                  Miss("b3", "DEV-A", 3)};
    // The refusal is still in force but no row has 666 now. Had a failed batch left b1 behind, its
    // row id would clash and this call would fail.
    ASSERT_TRUE(Session::AddMissEvents(mended));
    std::vector<ACCMissAlarmInfo> device;
    ASSERT_TRUE(Session::QueryMissEventByDeviceID(device, "DEV-A"));
    EXPECT_EQ(Keys(device), Keys(mended));
}

TEST_F(MissAlarmTest, FailedCommitReportsFailureAndKeepsNothing)
{
    // The failure hits the commit, which comes after both inserts, so a count of 0 shows that rows
    // already written in the transaction are given up.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", SQLITE_FULL);
    EXPECT_FALSE(Session::AddMissEvents({Miss("g1", "DEV-A", 1), Miss("g2", "DEV-A", 2)}));
    EXPECT_EQ(CountRows("ACCMissAlarm"), 0);
}

TEST_F(MissAlarmTest, SerialNumbersOfTheWholeUnsignedRangeAreStoredFoundChangedAndDeleted)
{
    // Values on both sides of the signed 32-bit limit. Taken as a signed int, 2147483648 would
    // become -2147483648 and 4294967295 would become -1.
    const std::vector<uint32_t> serials = {0u, 1u, 2147483647u, 2147483648u, 3000000000u, 4294967295u};
    std::vector<ACCMissAlarmInfo> batch;
    for (size_t i = 0; i < serials.size(); ++i)
        batch.push_back(Miss("s" + std::to_string(i), "DEV-A", serials[i]));
    ASSERT_TRUE(Session::AddMissEvents(batch));

    for (size_t i = 0; i < serials.size(); ++i) {
        const uint32_t serial = serials[i];
        SCOPED_TRACE(serial);
        // Stored as the unsigned value, never wrapped to a negative number.
        EXPECT_EQ(CountRows("ACCMissAlarm", "SerialNo = ?", {static_cast<long long>(serial)}), 1);

        std::vector<ACCMissAlarmInfo> found;
        ASSERT_TRUE(Session::QueryMissEventByDeviceIDAndSerialNo(found, "DEV-A", serial));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].SerialNo, serial);
        EXPECT_EQ(found[0].Id, batch[i].Id);

        ASSERT_TRUE(Session::ModifyMissEventStatus(7, "DEV-A", serial));
        // The query appends, so the row from before the change has to go or the size would be 2.
        found.clear();
        ASSERT_TRUE(Session::QueryMissEventByDeviceIDAndSerialNo(found, "DEV-A", serial));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Status, 7);

        ASSERT_TRUE(Session::DeleteMissEventByDeviceIDAndSerialNo("DEV-A", serial));
        found.clear();
        ASSERT_TRUE(Session::QueryMissEventByDeviceIDAndSerialNo(found, "DEV-A", serial));
        EXPECT_TRUE(found.empty());
        // Each round removes one row for good: after the first, 6 - 0 - 1 = 5 are left, and after
        // the last none.
        EXPECT_EQ(CountRows("ACCMissAlarm"), static_cast<int>(serials.size() - i - 1)) << "deleted more than one row";
    }
}

TEST_F(MissAlarmTest, DeletingOneSerialLeavesTheDevicesOtherRowsAndOtherDevices)
{
    // Serial numbers 41 and 43 sit next to 42 on the same device, and b2 has 42 on another one. A
    // delete by device alone would take all three rows of DEV-A, and one by serial number alone
    // would take b2.
    const std::vector<ACCMissAlarmInfo> rows = {Miss("a1", "DEV-A", 41), Miss("a2", "DEV-A", 42),
                                                Miss("a3", "DEV-A", 43), Miss("b2", "DEV-B", 42)};
    ASSERT_TRUE(Session::AddMissEvents(rows));
    ASSERT_TRUE(Session::DeleteMissEventByDeviceIDAndSerialNo("DEV-A", 42));

    std::vector<ACCMissAlarmInfo> a;
    ASSERT_TRUE(Session::QueryMissEventByDeviceID(a, "DEV-A"));
    EXPECT_EQ(Keys(a), Keys({rows[0], rows[2]}));
    std::vector<ACCMissAlarmInfo> b = {Miss("caller", "X", 1)};
    ASSERT_TRUE(Session::QueryMissEventByDeviceID(b, "DEV-B"));
    EXPECT_EQ(Keys(b), Keys({Miss("caller", "X", 1), rows[3]})) << "appends to what the caller holds";
}

TEST_F(MissAlarmTest, DeviceTextsWithQuotesAreMatchedExactly)
{
    // % and _ are wildcards in LIKE: there % would match all five devices and _ the three of one
    // character. A result of exactly one row per device therefore needs a comparison for equality,
    // and the quotes must not end the text.
    const std::vector<std::string> devices = {"O'Neil", "a'", "'", "%", "_"};
    for (size_t i = 0; i < devices.size(); ++i)
        ASSERT_TRUE(Session::AddMissEvent(Miss("q" + std::to_string(i), devices[i], 9)));
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(devices[i]);
        std::vector<ACCMissAlarmInfo> got;
        ASSERT_TRUE(Session::QueryMissEventByDeviceID(got, devices[i]));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].DeviceID, devices[i]);
    }
}

TEST_F(MissAlarmTest, FailedQueriesReportFalseAndAppendNothing)
{
    ASSERT_TRUE(Session::AddMissEvent(Miss("g1", "DEV-A", 1)));
    struct Row {
        const char* name;
        std::function<bool(std::vector<ACCMissAlarmInfo>&)> query;
    };
    const std::vector<Row> rows = {
        {"all", [](std::vector<ACCMissAlarmInfo>& v) { return Session::QueryAllMissEvent(v); }},
        {"by device", [](std::vector<ACCMissAlarmInfo>& v) { return Session::QueryMissEventByDeviceID(v, "DEV-A"); }},
        {"by device and serial",
         [](std::vector<ACCMissAlarmInfo>& v) { return Session::QueryMissEventByDeviceIDAndSerialNo(v, "DEV-A", 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ACCMissAlarmInfo> got;
        // Set anew in each round because the first call uses it up. The same query then succeeds
        // and finds the one row, so a failure does not spoil the reads after it.
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCMissAlarm", SQLITE_IOERR);
        EXPECT_FALSE(row.query(got));
        EXPECT_TRUE(got.empty());
        EXPECT_TRUE(row.query(got));
        EXPECT_EQ(got.size(), 1u);
    }
}

} // namespace
