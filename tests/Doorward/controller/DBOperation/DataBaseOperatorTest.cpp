#include "DBTestUtil.h"
#include "ScopedZone.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/DataBaseOperator.h"

#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Doorward::CDatabaseEventQueryOperate;
using Doorward::CDataBaseOperator;
using Doorward::CEventDBConn;
using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;

const char kKey[] = "module-key";
const char kThisWeek[] = "EventDB_20261214_20261220";
const char kLastWeek[] = "EventDB_20261207_20261213";
const char kFace[] = "FaceTable20261201120000";

void ResetSingletons()
{
    Keel::Testing::ResetSingleton<CDataBaseOperator>();
    Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
    Keel::Testing::ResetSingleton<CEventDBConn>();
}

std::string EventRow(const std::string& id)
{
    return "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES ('" + id + "', 5, 1, 1, 0)";
}

std::string FaceRow(const std::string& id)
{
    return "INSERT INTO FaceTable (HolderID, FaceImage) VALUES ('" + id + "', x'01')";
}

class DataBaseOperatorTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override { ResetSingletons(); }
    void TearDown() override
    {
        ResetSingletons();
        m_keys.reset();
    }

    void UseKeys(const std::string& key, const std::string& secret)
    {
        m_keys.reset();
        m_keys.reset(new CDBKeys(key, secret));
    }
    std::string Home() const { return m_home.PathUtf8(); }
    std::string Maintain() const { return Home() + "maintain/"; }
    void MakeMaintainFolder() { ASSERT_TRUE(QDir().mkpath(m_home.Path() + "maintain")); }

    // Runs the start-up maintenance with "today" on the given day (a Tuesday of kThisWeek by
    // default).
    void RunInit(const QDate& today = QDate(2026, 12, 15))
    {
        CDataBaseOperator* op = CDataBaseOperator::Instance();
        op->SetDateSource([today] { return today; });
        op->Init();
    }
    std::vector<std::string> Registered()
    {
        return Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetDBNames();
    }
    std::string Version(const std::string& path, const std::string& key)
    {
        return DoorwardTest::ValueOf(path, key, "SELECT Value FROM Unit WHERE Key = 'version'");
    }
    std::string Errors(const Keel::Testing::LogCapture& capture)
    {
        std::string text;
        for (const auto& entry : capture.Entries()) {
            if (entry.level == Keel::details::LogLevel::Error && entry.logger == "ACC")
                text += entry.text + "\n";
        }
        return text;
    }

    std::unique_ptr<CDBKeys> m_keys;
};

TEST_F(DataBaseOperatorTest, FirstStartCreatesOnlyThisWeeksFileAndRegistersExactlyIt)
{
    struct Row {
        const char* name;
        QDate today;
        const char* file;
    };
    const Row rows[] = {
        {"Monday", QDate(2026, 12, 14), "EventDB_20261214_20261220"},
        {"Sunday", QDate(2026, 12, 20), "EventDB_20261214_20261220"},
        {"year end, Thursday", QDate(2026, 12, 31), "EventDB_20261228_20270103"},
        {"year end, Sunday", QDate(2027, 1, 3), "EventDB_20261228_20270103"},
        {"Monday after", QDate(2027, 1, 4), "EventDB_20270104_20270110"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DoorwardTest::CTempHome home;
        ResetSingletons();
        UseKeys(kKey, "");
        RunInit(row.today);
        EXPECT_EQ(std::vector<std::string>{row.file}, DoorwardTest::FilesIn(home.PathUtf8()));
        // No template, no work files, no maintenance folder.
        EXPECT_EQ(QStringList(), QDir(home.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
        EXPECT_EQ(std::vector<std::string>{row.file}, Registered());
        EXPECT_EQ(row.file, Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetCurrentDBName());
        EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion, Version(home.PathUtf8() + row.file, kKey));
        ResetSingletons();
    }
}

TEST_F(DataBaseOperatorTest, OnlyNamesOfTheExactLengthsAreTouched)
{
    UseKeys(kKey, "");
    MakeMaintainFolder();
    MakeDB(Home() + kLastWeek, "", "AccessCCDB", "2.6.0.2", EventRow("kept"));
    const std::vector<std::string> ignored = {Home() + kLastWeek + ".bak",     Home() + "EventDB_old",
                                              Home() + "FaceTable2026",        Maintain() + "EventDB_old",
                                              Maintain() + kLastWeek + ".bak", Maintain() + "FaceTable_x"};
    std::vector<QByteArray> before;
    for (const std::string& path : ignored) {
        MakeDB(path, "", "AccessCCDB", "2.6.0.2", EventRow("ignored"));
        before.push_back(DoorwardTest::Bytes(path));
    }

    RunInit();
    for (size_t i = 0; i < ignored.size(); ++i) {
        SCOPED_TRACE(ignored[i]);
        EXPECT_EQ(before[i], DoorwardTest::Bytes(ignored[i]));
    }
    // The one proper name was encrypted and upgraded, its row kept.
    EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion, Version(Home() + kLastWeek, kKey));
    EXPECT_EQ("kept", DoorwardTest::ValueOf(Home() + kLastWeek, kKey, "SELECT Id FROM ACCAlarm"));
    EXPECT_EQ((std::vector<std::string>{kLastWeek, kThisWeek}), Registered());
    EXPECT_EQ(kThisWeek, Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetCurrentDBName());
    // Template and work copy are gone again.
    EXPECT_EQ((std::vector<std::string>{std::string(kLastWeek) + ".bak", "EventDB_old", "FaceTable_x"}),
              DoorwardTest::FilesIn(Maintain()));
}

TEST_F(DataBaseOperatorTest, MaintainedCopiesReplaceTheirFilesUnderEveryKeyAndSecret)
{
    struct Row {
        const char* secret;
        const char* key;
        bool bytesUnchanged; // the restored file is the copy byte for byte
    };
    const Row rows[] = {
        {"", "", true},
        {"", kKey, false},
        {"same", "same", true},
        {"maintain-secret", kKey, false},
        {"maintain-secret", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("secret '") + row.secret + "', key '" + row.key + "'");
        DoorwardTest::CTempHome home;
        ResetSingletons();
        UseKeys(row.key, row.secret);
        const std::string dir = home.PathUtf8();
        ASSERT_TRUE(QDir().mkpath(home.Path() + "maintain"));
        // The file beside the executable is the newer one; the copy still wins.
        MakeDB(dir + "maintain/" + kLastWeek, row.secret, "AccessCCDB", Viewhub::DBSchema::kEventDBVersion,
               EventRow("copy"));
        MakeDB(dir + "maintain/" + kFace, row.secret, kFace, "2.6.2.0", FaceRow("copy"));
        const QByteArray eventCopy = DoorwardTest::Bytes(dir + "maintain/" + kLastWeek);
        const QByteArray faceCopy = DoorwardTest::Bytes(dir + "maintain/" + kFace);
        MakeDB(dir + kLastWeek, row.key, "AccessCCDB", Viewhub::DBSchema::kEventDBVersion,
               EventRow("live") + ";" + EventRow("newer"));
        MakeDB(dir + kFace, row.key, kFace, "2.6.2.0", FaceRow("live"));

        RunInit();
        EXPECT_EQ(std::vector<std::string>{"copy"},
                  DoorwardTest::RowsOf(dir + kLastWeek, row.key, "SELECT Id FROM ACCAlarm"));
        EXPECT_EQ(std::vector<std::string>{"copy"},
                  DoorwardTest::RowsOf(dir + kFace, row.key, "SELECT HolderID FROM FaceTable"));
        EXPECT_TRUE(DoorwardTest::OpensWith(dir + kLastWeek, row.key));
        EXPECT_EQ(row.bytesUnchanged, eventCopy == DoorwardTest::Bytes(dir + kLastWeek));
        EXPECT_EQ(row.bytesUnchanged, faceCopy == DoorwardTest::Bytes(dir + kFace));
        EXPECT_TRUE(DoorwardTest::FilesIn(dir + "maintain").empty());
        EXPECT_EQ((std::vector<std::string>{kLastWeek, kThisWeek, kFace}), DoorwardTest::FilesIn(dir));
        ResetSingletons();
    }
}

TEST_F(DataBaseOperatorTest, AFailedRestoreOrEncryptionKeepsBothFilesAndLogsAnError)
{
    struct Row {
        const char* name;
        const char* secret;
        const char* key;
        bool copyInMaintain;
    };
    const Row rows[] = {
        {"re-key fails", "maintain-secret", kKey, true},
        {"encrypted copy fails", "", kKey, true},
        {"encrypting a plain file fails", "", kKey, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DoorwardTest::CTempHome home;
        ResetSingletons();
        UseKeys(row.key, row.secret);
        const std::string dir = home.PathUtf8();
        ASSERT_TRUE(QDir().mkpath(home.Path() + "maintain"));
        if (row.copyInMaintain)
            MakeDB(dir + "maintain/" + kFace, row.secret, kFace, "2.6.2.0", FaceRow("copy"));
        MakeDB(dir + kFace, row.copyInMaintain ? row.key : "", kFace, "2.6.2.0", FaceRow("live"));
        const QByteArray copy = DoorwardTest::Bytes(dir + "maintain/" + kFace);
        const QByteArray live = DoorwardTest::Bytes(dir + kFace);

        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "sqlcipher_export", SQLITE_IOERR);
        Keel::Testing::LogCapture capture;
        RunInit();
        EXPECT_EQ(live, DoorwardTest::Bytes(dir + kFace));
        EXPECT_EQ(copy, DoorwardTest::Bytes(dir + "maintain/" + kFace));
        const std::string errors = Errors(capture);
        EXPECT_NE(std::string::npos, errors.find(row.copyInMaintain ? "failed to restore" : "failed to encrypt"))
            << errors;
        EXPECT_EQ((std::vector<std::string>{kThisWeek, kFace}), DoorwardTest::FilesIn(dir));
        ResetSingletons();
    }
}

TEST_F(DataBaseOperatorTest, OlderEventFilesAreReplacedOnlyByASuccessfulUpgrade)
{
    UseKeys(kKey, "");
    MakeMaintainFolder();
    MakeDB(Home() + "EventDB_20261130_20261206", kKey, "AccessCCDB", "2.6.0.2", EventRow("old"));
    MakeDB(Home() + kLastWeek, kKey, "AccessCCDB", Viewhub::DBSchema::kEventDBVersion, EventRow("current"));
    const QByteArray current = DoorwardTest::Bytes(Home() + kLastWeek);
    const QByteArray old = DoorwardTest::Bytes(Home() + "EventDB_20261130_20261206");

    // The first run's copy fails: the old file stays as it was.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT INTO \"ACCAlarm\"", SQLITE_IOERR);
    Keel::Testing::LogCapture capture;
    RunInit();
    EXPECT_EQ(old, DoorwardTest::Bytes(Home() + "EventDB_20261130_20261206"));
    EXPECT_NE(std::string::npos, Errors(capture).find("failed to upgrade " + Home() + "EventDB_20261130_20261206"));
    EXPECT_TRUE(DoorwardTest::FilesIn(Maintain()).empty());

    // The next start upgrades it; a file at the current version is never rewritten.
    CDataBaseOperator::Instance()->UnInit();
    RunInit();
    EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion, Version(Home() + "EventDB_20261130_20261206", kKey));
    EXPECT_EQ("old", DoorwardTest::ValueOf(Home() + "EventDB_20261130_20261206", kKey, "SELECT Id FROM ACCAlarm"));
    EXPECT_EQ(current, DoorwardTest::Bytes(Home() + kLastWeek));
    EXPECT_TRUE(DoorwardTest::FilesIn(Maintain()).empty());
}

TEST_F(DataBaseOperatorTest, InitRunsOnceUntilUnInit)
{
    UseKeys("", "");
    RunInit();
    MakeMaintainFolder();
    MakeDB(Maintain() + kLastWeek, "", "AccessCCDB", "2.7.1.0", EventRow("copy"));

    RunInit();
    EXPECT_TRUE(DoorwardTest::Exists(Maintain() + kLastWeek));
    EXPECT_EQ(std::vector<std::string>{kThisWeek}, Registered());

    CDataBaseOperator::Instance()->UnInit();
    RunInit();
    EXPECT_FALSE(DoorwardTest::Exists(Maintain() + kLastWeek));
    EXPECT_EQ((std::vector<std::string>{kLastWeek, kThisWeek}), Registered());
}

// A file of the time before UTC texts, as that module wrote it: local-time texts.
const char kOctoberWeek[] = "EventDB_20241021_20241027";
const time_t kSwitchBack = 1729990800; // 2024-10-27 01:00 UTC: 03:00 local becomes 02:00

struct OldTimeRow {
    const char* name;
    time_t written; // the second the old module stored
    time_t readAs;  // the second it reads back as after the upgrade
};

const OldTimeRow kOldTimes[] = {
    {"a day before", kSwitchBack - 86400, kSwitchBack - 86400},
    {"an hour before the switch", kSwitchBack - 5400, kSwitchBack - 5400},
    {"first pass of the repeated hour", kSwitchBack - 1800, kSwitchBack - 1800},
    {"last summer second", kSwitchBack - 1, kSwitchBack - 1},
    // Local texts of the second pass name the first: nothing in an old file tells them apart.
    {"second pass of the repeated hour", kSwitchBack + 1800, kSwitchBack - 1800},
    {"an hour after the repeated one", kSwitchBack + 3600, kSwitchBack + 3600},
};

void MakeLocalTimeEventDB(const std::string& path, const std::string& key)
{
    std::string rows;
    int n = 0;
    for (const OldTimeRow& row : kOldTimes) {
        rows += "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, IdCardHolder, tmTime) VALUES ('old" +
                std::to_string(n++) + "', 3, 2, 1, '', '" + Keel::TimeUtil::TimeT2StrDatetime(row.written) + "');";
    }
    // A number and a text that is no time stay as they are.
    rows += "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, IdCardHolder, tmTime) "
            "VALUES ('number', 3, 2, 1, '', 1729900000);";
    rows += "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, IdCardHolder, tmTime) "
            "VALUES ('odd', 3, 2, 1, '', 'soon')";
    MakeDB(path, key, "AccessCCDB", "2.7.1.0", rows);
}

std::map<std::string, int64_t> StoredTimes()
{
    std::vector<Doorward::ACCAlarmInfoStruct> events;
    Doorward::EventDBSession::QueryEventByIdCardHolderAndIMajor(events, "");
    std::map<std::string, int64_t> times;
    for (const auto& e : events)
        times[e.Id] = e.tmTime;
    return times;
}

// The upgrade turns the local-time texts of an older file into UTC texts of the same seconds,
// under a zone with summer time; afterwards the file is at the current version and reads back
// through the store; a second start leaves it alone.
TEST_F(DataBaseOperatorTest, UpgradeStoresTheTimesOfOlderFilesInUTC)
{
    DoorwardTest::CScopedZone zone(DoorwardTest::kSummerTimeZone);
    UseKeys(kKey, "");
    const std::string path = Home() + kOctoberWeek;
    MakeLocalTimeEventDB(path, kKey);

    RunInit();
    EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion, Version(path, kKey));
    EXPECT_TRUE(DoorwardTest::FilesIn(Maintain()).empty());
    const std::map<std::string, int64_t> times = StoredTimes();
    int n = 0;
    for (const OldTimeRow& row : kOldTimes) {
        SCOPED_TRACE(row.name);
        const std::string id = "old" + std::to_string(n++);
        ASSERT_EQ(1u, times.count(id));
        EXPECT_EQ(row.readAs, times.at(id));
        EXPECT_EQ(Keel::TimeUtil::TimeT2StrUTCDatetime(row.readAs),
                  DoorwardTest::ValueOf(path, kKey, "SELECT tmTime FROM ACCAlarm WHERE Id = '" + id + "'"));
    }
    EXPECT_EQ("1729900000", DoorwardTest::ValueOf(path, kKey, "SELECT tmTime FROM ACCAlarm WHERE Id = 'number'"));
    EXPECT_EQ(1729900000, times.at("number"));
    EXPECT_EQ("soon", DoorwardTest::ValueOf(path, kKey, "SELECT tmTime FROM ACCAlarm WHERE Id = 'odd'"));

    const QByteArray upgraded = DoorwardTest::Bytes(path);
    CDataBaseOperator::Instance()->UnInit();
    Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->CloseAll();
    RunInit();
    EXPECT_EQ(upgraded, DoorwardTest::Bytes(path));
}

// A conversion that fails leaves the older file as it was, its times still local, and the next
// start converts it.
TEST_F(DataBaseOperatorTest, AFailedConversionKeepsTheOlderFile)
{
    DoorwardTest::CScopedZone zone(DoorwardTest::kSummerTimeZone);
    UseKeys(kKey, "");
    const std::string path = Home() + kOctoberWeek;
    MakeLocalTimeEventDB(path, kKey);
    const QByteArray old = DoorwardTest::Bytes(path);

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "doorward_local_time_to_utc", SQLITE_IOERR);
    {
        Keel::Testing::LogCapture capture;
        RunInit();
        EXPECT_NE(std::string::npos, Errors(capture).find("could not be converted to UTC")) << Errors(capture);
    }
    EXPECT_EQ(old, DoorwardTest::Bytes(path));
    EXPECT_TRUE(DoorwardTest::FilesIn(Maintain()).empty());
    CDataBaseOperator::Instance()->UnInit();
    Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->CloseAll();

    RunInit();
    EXPECT_EQ(Viewhub::DBSchema::kEventDBVersion, Version(path, kKey));
    EXPECT_EQ(kOldTimes[1].readAs, StoredTimes().at("old1"));
}

// At start-up each event file is opened once with its key, for its version, and the first
// search after it reuses that connection.
TEST_F(DataBaseOperatorTest, StartAndFirstSearchOpenEachEventFileOnce)
{
    UseKeys(kKey, "");
    const std::vector<std::string> weeks = {"EventDB_20261123_20261129", "EventDB_20261130_20261206", kLastWeek,
                                            kThisWeek};
    for (const std::string& week : weeks)
        MakeDB(Home() + week, kKey, "AccessCCDB", Viewhub::DBSchema::kEventDBVersion, EventRow("in-" + week));

    Rowvault::Testing::CStatementLog log;
    RunInit();
    EXPECT_EQ(weeks, Registered());
    CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    std::vector<Rowvault::CSQLite3Recordset*> sets;
    EXPECT_TRUE(dbs.Execute("SELECT Id FROM ACCAlarm", sets, "00000000", "99999999"));
    EXPECT_EQ(weeks.size(), sets.size());
    dbs.ClearRecordsets();
    std::map<std::string, int> keyedOpens;
    for (const auto& r : log.Records()) {
        if (r.op == Rowvault::Testing::Op::Open)
            ++keyedOpens[r.path.substr(Home().size())];
    }
    // Besides the one kept connection, the plain-file probe opens each file without a key.
    for (const std::string& week : weeks)
        EXPECT_EQ(2, keyedOpens[week]) << week;
    EXPECT_EQ(weeks.size(), keyedOpens.size());
}

} // namespace
