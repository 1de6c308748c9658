#include "DBTestUtil.h"

#include "logical/Database/DBUpdate.h"

#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using Doorward::CDBUpdate;
using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;
using DoorwardTest::RowsOf;

const char kKey[] = "event-key";

// Columns of ACCAlarm looked at below, with each value's own type.
const char kAlarmRows[] =
    "SELECT Id, typeof(IdAlarm), IdAlarm, typeof(iMajor), iMajor, typeof(EnterNum), quote(EnterNum), "
    "typeof(PicData), quote(PicData), typeof(HostName), quote(HostName) FROM ACCAlarm ORDER BY Id";

class DBUpdateTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override { m_keys.reset(new CDBKeys(kKey, "")); }
    void TearDown() override { m_keys.reset(); }

    std::string Path(const std::string& name) const { return m_home.PathUtf8() + name; }

    // A source whose columns change their kind from row to row: a NULL first, then an
    // integer beyond 32 bits, a real with all its digits, a blob with a zero and a quote byte.
    void MakeSource(const std::string& version)
    {
        MakeDB(Path("source"), kKey, "AccessCCDB", version,
               "INSERT INTO ACCAlarm (Id, IdAlarm, iMajor, iMinor, iEventCode, tmTime, EnterNum, PicData, HostName) "
               "VALUES ('a', NULL, 5000000000, 1, 1, '2026-12-01 10:00:00', NULL, NULL, NULL);"
               "INSERT INTO ACCAlarm (Id, IdAlarm, iMajor, iMinor, iEventCode, tmTime, EnterNum, PicData, HostName) "
               "VALUES ('b', 9007199254740993, -2, 1, 1, '2026-12-01 10:00:01', 3.141592653589793, x'00ff2700', "
               "'Door''s host');"
               "INSERT INTO ACCAlarm (Id, IdAlarm, iMajor, iMinor, iEventCode, tmTime, EnterNum, PicData, HostName) "
               "VALUES ('c', 7, 0, 1, 1, '2026-12-01 10:00:02', 0.1, x'', '');"
               "INSERT INTO IdentityCardInfo (Guid, Name) VALUES ('card-1', 'Holder');");
    }
    // A target of the current layout that already holds rows of its own.
    void MakeTarget(const std::string& version)
    {
        MakeDB(Path("target"), kKey, "AccessCCDB", version,
               "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES ('old', 1, 1, 1, 0);"
               "UPDATE Unit SET Value = 'target-name' WHERE Key = 'name';");
    }

    std::unique_ptr<CDBKeys> m_keys;
};

TEST_F(DBUpdateTest, EveryValueArrivesWithItsOwnType)
{
    MakeSource("2.6.0.2");
    MakeTarget("2.7.1.0");
    CDBUpdate update;
    ASSERT_TRUE(update.ImportData(Path("source"), Path("target"))) << update.GetLastErrorMsg();

    EXPECT_EQ(RowsOf(Path("source"), kKey, kAlarmRows), RowsOf(Path("target"), kKey, kAlarmRows));
    const std::vector<std::string> expected = {
        "a|null|<null>|integer|5000000000|null|NULL|null|NULL|null|NULL",
        // quote() falls back to 20 digits when 15 do not give the value back.
        "b|integer|9007199254740993|integer|-2|real|3.14159265358979311599e+00|blob|X'00FF2700'|text|'Door''s host'",
        "c|integer|7|integer|0|real|0.1|blob|X''|text|''",
    };
    EXPECT_EQ(expected, RowsOf(Path("target"), kKey, kAlarmRows));
    EXPECT_EQ(std::vector<std::string>{"card-1|Holder"},
              RowsOf(Path("target"), kKey, "SELECT Guid, Name FROM IdentityCardInfo"));
    // The target keeps its own Unit rows.
    EXPECT_EQ(
        (std::vector<std::string>{"name|target-name", "version|2.7.1.0"}),
        RowsOf(Path("target"), kKey, "SELECT Key, Value FROM Unit WHERE Key IN ('name', 'version') ORDER BY Key"));
}

TEST_F(DBUpdateTest, NewerSourceIsRefusedWithItsTextAndTheTargetIsUntouched)
{
    MakeSource("2.7.1.0");
    MakeTarget("2.6.0.2");
    const QByteArray before = DoorwardTest::Bytes(Path("target"));
    CDBUpdate update;
    EXPECT_FALSE(update.ImportData(Path("source"), Path("target")));
    EXPECT_EQ("The version of source DB  is higher than tagert DB.Source DB version: 2.7.1.0, target DB version: "
              "2.6.0.2",
              update.GetLastErrorMsg());
    EXPECT_EQ(before, DoorwardTest::Bytes(Path("target")));
}

TEST_F(DBUpdateTest, AFailingRowFailsTheImportAndLeavesTheTargetUntouched)
{
    MakeSource("2.6.0.2");
    MakeTarget("2.7.1.0");
    const std::vector<std::string> before = RowsOf(Path("target"), kKey, kAlarmRows);
    ASSERT_EQ(1u, before.size());

    // The engine refuses the row of the last table, after every event row was copied.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT INTO \"IdentityCardInfo\"", SQLITE_CONSTRAINT);
    Keel::Testing::LogCapture capture;
    CDBUpdate update;
    EXPECT_FALSE(update.ImportData(Path("source"), Path("target")));
    EXPECT_FALSE(update.GetLastErrorMsg().empty());
    EXPECT_EQ(before, RowsOf(Path("target"), kKey, kAlarmRows));
    EXPECT_TRUE(RowsOf(Path("target"), kKey, "SELECT Guid FROM IdentityCardInfo").empty());
    bool logged = false;
    for (const auto& entry : capture.Entries())
        logged = logged || (entry.logger == "ACC" && entry.text.rfind("ImportData error, error code : [", 0) == 0);
    EXPECT_TRUE(logged);
}

TEST_F(DBUpdateTest, HostileNamesInTheSourceChangeNothingInTheTarget)
{
    MakeSource("2.6.0.2");
    {
        Rowvault::CSQLite3Conn source;
        source.Open(Path("source"), true, "");
        source.Execute("CREATE TABLE \"ACCAlarm\"\"; DROP TABLE IdentityCardInfo; --\" (a)");
        source.Execute("INSERT INTO \"ACCAlarm\"\"; DROP TABLE IdentityCardInfo; --\" VALUES (1)");
        source.Execute("ALTER TABLE IdentityCardInfo ADD COLUMN \"Name\"\" = 'x'; DROP TABLE ACCAlarm; --\" TEXT");
        source.Execute("UPDATE IdentityCardInfo SET \"Name\"\" = 'x'; DROP TABLE ACCAlarm; --\" = 'evil'");
    }
    MakeTarget("2.7.1.0");
    const std::vector<std::string> objects = DoorwardTest::ObjectsOf(Path("target"), kKey);
    const std::vector<std::string> columns =
        RowsOf(Path("target"), kKey, "SELECT name FROM pragma_table_info('IdentityCardInfo')");

    Keel::Testing::LogCapture capture;
    CDBUpdate update;
    ASSERT_TRUE(update.ImportData(Path("source"), Path("target"))) << update.GetLastErrorMsg();
    EXPECT_EQ(objects, DoorwardTest::ObjectsOf(Path("target"), kKey));
    EXPECT_EQ(columns, RowsOf(Path("target"), kKey, "SELECT name FROM pragma_table_info('IdentityCardInfo')"));
    EXPECT_EQ(std::vector<std::string>{"card-1|Holder"},
              RowsOf(Path("target"), kKey, "SELECT Guid, Name FROM IdentityCardInfo"));
    EXPECT_EQ(3u, RowsOf(Path("target"), kKey, kAlarmRows).size());
    bool warned = false;
    for (const auto& entry : capture.Entries()) {
        warned =
            warned || (entry.level == Keel::details::LogLevel::Warn &&
                       entry.text == "[Warning]Filter the table [ACCAlarm\"; DROP TABLE IdentityCardInfo; --], the "
                                     "target database does not exist in this table.");
    }
    EXPECT_TRUE(warned);
}

} // namespace
