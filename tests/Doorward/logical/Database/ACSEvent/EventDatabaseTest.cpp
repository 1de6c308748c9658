// Weekly event files and the query object that keeps them.
#include "EventDBTestSupport.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <map>

#include <sqlite3.h>

using namespace Doorward;
using DoorwardTest::CEventDBTest;
using Rowvault::CSQLite3Conn;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const std::string kW1 = "EventDB_20240101_20240107";
const std::string kW2 = "EventDB_20240108_20240114";
const std::string kW3 = "EventDB_20240115_20240121";
const std::string kW4 = "EventDB_20240122_20240128";

class EventDatabaseTest : public CEventDBTest {};

// The week of an event's local time names its file; the event lands in that file.
TEST_F(EventDatabaseTest, EachEventGoesToTheFileOfItsLocalWeek)
{
    struct Row {
        const char* name;
        int64_t time;
        const char* file;
    };
    const Row rows[] = {
        {"Monday, first second", At("2024-01-01 00:00:00"), "EventDB_20240101_20240107"},
        {"Sunday, last second", At("2024-01-07 23:59:59"), "EventDB_20240101_20240107"},
        {"the next Monday", At("2024-01-08 00:00:00"), "EventDB_20240108_20240114"},
        {"a Wednesday", At("2024-03-13 12:30:00"), "EventDB_20240311_20240317"},
        {"a leap day", At("2024-02-29 08:00:00"), "EventDB_20240226_20240303"},
        {"a week across the year end", At("2024-12-31 23:59:59"), "EventDB_20241230_20250105"},
        {"its Sunday in the new year", At("2025-01-05 18:00:00"), "EventDB_20241230_20250105"},
        // Monday 00:30 local is still Sunday in UTC in the zones east of it that the tests run
        // in: the local date counts.
        {"local time, not UTC", At("2024-01-08 00:30:00"), "EventDB_20240108_20240114"},
        // The weeks around the summer-time changes (23 and 25 hours on their Sundays).
        {"the Sunday clocks go forward", At("2024-03-31 23:59:59"), "EventDB_20240325_20240331"},
        {"the Monday after it", At("2024-04-01 00:00:00"), "EventDB_20240401_20240407"},
        {"the Sunday clocks go back", At("2024-10-27 23:30:00"), "EventDB_20241021_20241027"},
        {"the Monday after that", At("2024-10-28 00:00:00"), "EventDB_20241028_20241103"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CEventDBConn::DBNameOf(static_cast<time_t>(row.time)), row.file);
        const std::string id = "E" + std::to_string(++n);
        ASSERT_TRUE(EventDBSession::AddEvent(Event(id, row.time)));
        EXPECT_EQ(IdsInFile(row.file).count(id), 1u);
        const std::vector<std::string> names = EventDBs().GetDBNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(row.file)), 1);
    }
}

TEST_F(EventDatabaseTest, CreateEventDBAtMakesTheLayoutAndKeepsAnExistingFile)
{
    const std::string path = PathOf("made");
    ASSERT_TRUE(Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDBAt(path));
    {
        CSQLite3Conn conn;
        CSQLite3Recordset rs;
        conn.Open(path, true, std::string());
        conn.Query(
            "SELECT name FROM sqlite_master WHERE name IN ('ACCAlarm','IdentityCardInfo','Unit','tm_time_index') "
            "ORDER BY name",
            rs);
        std::vector<std::string> objects;
        for (; !rs.IsEOF(); rs.Next())
            objects.push_back(rs.GetString(0));
        EXPECT_EQ(objects, (std::vector<std::string>{"ACCAlarm", "IdentityCardInfo", "Unit", "tm_time_index"}));
        conn.Query("SELECT Key, Value FROM Unit ORDER BY Key", rs);
        std::vector<std::string> unit;
        for (; !rs.IsEOF(); rs.Next())
            unit.push_back(rs.GetString(0) + "=" + rs.GetString(1));
        EXPECT_EQ(unit,
                  (std::vector<std::string>{"last_compatible_vision=2.7.2.0", "name=AccessCCDB", "version=2.7.2.0"}));
        conn.Execute("INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES('kept', 1, 1, 1, 'x')");
        conn.Execute("UPDATE Unit SET Value = '2.6.0.2' WHERE Key = 'version'");
    }
    ASSERT_TRUE(Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDBAt(path));
    EXPECT_EQ(ValueInFile("made", "SELECT Id FROM ACCAlarm", {}), "kept");
    EXPECT_EQ(ValueInFile("made", "SELECT Value FROM Unit WHERE Key = ?", {CSQLite3Value("version")}), "2.6.0.2");
}

TEST_F(EventDatabaseTest, CreateEventDBStaysInTheDataFolder)
{
    CEventDBConn& creator = *Keel::CSingleton<CEventDBConn>::Instance();
    ASSERT_TRUE(creator.CreateEventDB("20240101_20240107", true));
    EXPECT_EQ(creator.GetLastDBName(), kW1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(PathOf(kW1))));
    EXPECT_TRUE(IdsInFile(kW1).empty()); // the tables exist

    EXPECT_FALSE(creator.CreateEventDB("x/../../escaped", true));
    EXPECT_FALSE(creator.CreateEventDB("", true));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_home.PathUtf8() + "../escaped")));
}

TEST_F(EventDatabaseTest, CurrentDatabase)
{
    CDatabaseEventQueryOperate& dbs = EventDBs();
    CSQLite3Recordset rs;
    // Nothing is current before the first SetCurrentDB.
    EXPECT_FALSE(dbs.ExecuteOnCurrent("DELETE FROM ACCAlarm"));
    EXPECT_FALSE(dbs.QueryOnCurrent("SELECT * FROM ACCAlarm", rs));
    EXPECT_FALSE(dbs.BeginTransaction());
    EXPECT_EQ(dbs.GetCurrentConn(), nullptr);

    ASSERT_TRUE(Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDB("20240101_20240107", true));
    ASSERT_TRUE(dbs.SetCurrentDB(kW1));
    EXPECT_EQ(dbs.GetCurrentDBName(), kW1);
    ASSERT_TRUE(dbs.BeginTransaction());
    ASSERT_TRUE(EventDBSession::AddEvent(Event("in-batch", At("2024-01-03 10:00:00"))));
    // The insert joined the current connection's transaction: another connection sees nothing yet.
    EXPECT_TRUE(IdsInFile(kW1).empty());
    ASSERT_TRUE(dbs.CommitTransaction());
    EXPECT_EQ(IdsInFile(kW1), std::set<std::string>{"in-batch"});

    // A file that cannot be opened is not made current; the current one stays.
    {
        QFile garbage(QString::fromStdString(PathOf(kW2)));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
    }
    EXPECT_FALSE(dbs.SetCurrentDB(kW2));
    EXPECT_EQ(dbs.GetCurrentDBName(), kW1);
    EXPECT_TRUE(dbs.QueryOnCurrent("SELECT Id FROM ACCAlarm", rs));
    EXPECT_EQ(rs.GetString(0), "in-batch");
}

// A span query uses exactly the files whose week overlaps the span, newest first, and opens
// no other file.
TEST_F(EventDatabaseTest, SpanQueryVisitsTheOverlappingWeeksNewestFirst)
{
    // One event per week, and a file whose name is not of the weekly form.
    ASSERT_TRUE(EventDBSession::AddEvent(Event("w1", At("2024-01-03 10:00:00"))));
    ASSERT_TRUE(EventDBSession::AddEvent(Event("w2", At("2024-01-10 10:00:00"))));
    ASSERT_TRUE(EventDBSession::AddEvent(Event("w3", At("2024-01-17 10:00:00"))));
    ASSERT_TRUE(EventDBSession::AddEvent(Event("w4", At("2024-01-24 10:00:00"))));
    ASSERT_TRUE(Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDBAt(PathOf("EventDB_20240101")));

    struct Row {
        const char* name;
        const char* begin;
        const char* end;
        std::vector<std::string> files;
    };
    const Row rows[] = {
        {"three of four weeks", "20240105", "20240120", {kW3, kW2, kW1}},
        {"inside one week", "20240109", "20240110", {kW2}},
        {"ending on a week's Monday", "20240110", "20240115", {kW3, kW2}},
        {"ending the day before it", "20240110", "20240114", {kW2}},
        {"around every week", "20231201", "20240301", {kW4, kW3, kW2, kW1}},
        {"before every week", "20231201", "20231231", {}},
    };
    const std::vector<std::string> every = {kW1, kW2, "EventDB_20240101", kW3, kW4};
    const std::map<std::string, std::string> idOf = {{kW1, "w1"}, {kW2, "w2"}, {kW3, "w3"}, {kW4, "w4"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetObjects(); // nothing open
        CDatabaseEventQueryOperate& dbs = EventDBs();
        dbs.SetDBNames(every);
        Rowvault::Testing::CStatementLog log;
        std::vector<CSQLite3Recordset*> sets;
        std::vector<std::string> names;
        EXPECT_TRUE(dbs.Execute("SELECT Id FROM ACCAlarm", {}, sets, &names, row.begin, row.end));
        EXPECT_EQ(names, row.files);
        ASSERT_EQ(sets.size(), names.size());
        for (size_t i = 0; i < sets.size(); ++i) {
            ASSERT_FALSE(sets[i]->IsEOF());
            EXPECT_EQ(sets[i]->GetString(0), idOf.at(names[i]));
        }
        std::set<std::string> opened;
        for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
            if (r.op == Rowvault::Testing::Op::Open)
                opened.insert(r.path);
        }
        std::set<std::string> expectedOpened;
        for (const std::string& f : row.files)
            expectedOpened.insert(PathOf(f));
        EXPECT_EQ(opened, expectedOpened);
        dbs.ClearRecordsets();
    }
}

// A name listed but not yet opened, then written to, stays listed once and is read once.
TEST_F(EventDatabaseTest, AFileIsListedAndSearchedOnce)
{
    ASSERT_TRUE(EventDBSession::AddEvent(Event("old", At("2024-01-03 10:00:00"))));
    ResetObjects();
    CDatabaseEventQueryOperate& dbs = EventDBs();
    dbs.SetDBNames({kW1, kW1});
    EXPECT_EQ(dbs.GetDBNames(), std::vector<std::string>{kW1});
    ASSERT_TRUE(EventDBSession::AddEvent(Event("new", At("2024-01-04 10:00:00"))));
    dbs.AddDBName(kW1);
    EXPECT_EQ(dbs.GetDBNames(), std::vector<std::string>{kW1});

    std::vector<CSQLite3Recordset*> sets;
    dbs.Execute("SELECT COUNT(*) FROM ACCAlarm", sets, "00000000", "99999999");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->GetInt(0), 2);
    dbs.ClearRecordsets();
    sets.clear();

    // An empty statement runs nowhere.
    EXPECT_FALSE(dbs.ExecuteOnDB("", kW1));
    EXPECT_FALSE(dbs.Execute("", {}, sets, nullptr, "00000000", "99999999"));
    EXPECT_TRUE(sets.empty());
}

// Windows belong to files by name: a file that fails, or one without a window, shifts
// nobody else's window.
TEST_F(EventDatabaseTest, WindowsFollowTheirFilesByName)
{
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(
            EventDBSession::AddEvent(Event("a" + std::to_string(i), At("2024-01-03 10:00:0" + std::to_string(i)))));
        ASSERT_TRUE(
            EventDBSession::AddEvent(Event("c" + std::to_string(i), At("2024-01-17 10:00:0" + std::to_string(i)))));
        ASSERT_TRUE(
            EventDBSession::AddEvent(Event("d" + std::to_string(i), At("2024-01-24 10:00:0" + std::to_string(i)))));
    }
    ResetObjects();
    {
        // The second week's file is broken.
        QFile garbage(QString::fromStdString(PathOf(kW2)));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, 'x'));
    }
    CDatabaseEventQueryOperate& dbs = EventDBs();
    dbs.SetDBNames({kW1, kW2, kW3, kW4});
    const CDatabaseEventQueryOperate::Windows windows = {
        {kW1, {1, 2}},  // rows 1 and 2 of the first week
        {kW2, {0, 5}},  // cannot be read
        {kW3, {-4, 1}}, // a negative skip counts as none
        // kW4 has no window and is not asked
    };
    std::vector<CSQLite3Recordset*> sets;
    std::vector<std::string> names;
    EXPECT_FALSE(
        dbs.Execute("SELECT Id FROM ACCAlarm ORDER BY tmTime DESC", {}, sets, &names, windows, "00000000", "99999999"));
    EXPECT_EQ(names, (std::vector<std::string>{kW3, kW1}));
    ASSERT_EQ(sets.size(), 2u);
    std::vector<std::string> ids;
    for (CSQLite3Recordset* rs : sets) {
        for (; !rs->IsEOF(); rs->Next())
            ids.push_back(rs->GetString(0));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c4", "a3", "a2"}));
    dbs.ClearRecordsets();
}

std::string ObjectsIn(const std::string& path)
{
    Rowvault::CSQLite3Conn conn;
    Rowvault::CSQLite3Recordset rs;
    conn.Open(path, true, std::string());
    conn.Query("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE name IN "
               "('ACCAlarm','IdentityCardInfo','Unit','tm_time_index') ORDER BY name)",
               rs);
    return rs.IsEOF() ? std::string() : rs.GetString(0);
}

// A week without a file made current gets its file with every table, so the batched inserts
// of that week work at once.
TEST_F(EventDatabaseTest, SetCurrentDBMakesAMissingWeekWithItsTables)
{
    CDatabaseEventQueryOperate& dbs = EventDBs();
    ASSERT_FALSE(QFile::exists(QString::fromStdString(PathOf(kW2))));
    ASSERT_TRUE(dbs.SetCurrentDB(kW2));
    EXPECT_EQ(ObjectsIn(PathOf(kW2)), "ACCAlarm,IdentityCardInfo,Unit,tm_time_index");
    EXPECT_EQ(ValueInFile(kW2, "SELECT Value FROM Unit WHERE Key = ?", {CSQLite3Value("version")}), "2.7.2.0");
    EXPECT_EQ(dbs.GetDBNames(), std::vector<std::string>{kW2});

    ASSERT_TRUE(dbs.BeginTransaction());
    ACCAlarmInfoStruct e = Event("first", At("2024-01-10 10:00:00"));
    e.IdHost = "dev";
    e.SerialNo = 9;
    ASSERT_TRUE(EventDBSession::AddEvent(e));
    ASSERT_TRUE(dbs.CommitTransaction());
    EXPECT_EQ(IdsInFile(kW2), std::set<std::string>{"first"});
    EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("dev", 9, e.tmTime), EventDBSession::ESerialLookup::kFound);
}

// When the file cannot be made whole, nothing is made and the current database stays.
TEST_F(EventDatabaseTest, SetCurrentDBRefusedLeavesNothingBehind)
{
    CDatabaseEventQueryOperate& dbs = EventDBs();
    ASSERT_TRUE(dbs.SetCurrentDB(kW1));
    struct Row {
        const char* name;
        std::string db;
        const char* failing;  // statement made to fail, or none
        std::string leftover; // path that must not exist afterwards
    };
    const Row rows[] = {
        {"tables refused", kW3, "CREATE TABLE", PathOf(kW3)},
        {"index refused", kW3, "CREATE INDEX", PathOf(kW3)},
        {"a path out of the data folder", "../" + kW4, nullptr, m_home.PathUtf8() + "../" + kW4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.failing)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, row.failing, SQLITE_IOERR);
        EXPECT_FALSE(dbs.SetCurrentDB(row.db));
        Rowvault::Testing::ClearFailures();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(row.leftover)));
        EXPECT_EQ(dbs.GetCurrentDBName(), kW1);
        EXPECT_EQ(dbs.GetDBNames(), std::vector<std::string>{kW1});
    }
    // Nothing of the refusals sticks: the same week works afterwards.
    ASSERT_TRUE(dbs.SetCurrentDB(kW3));
    EXPECT_EQ(ObjectsIn(PathOf(kW3)), "ACCAlarm,IdentityCardInfo,Unit,tm_time_index");
}

// Each file is opened once: its version is read on the connection that the searches then use,
// and read only once. Past the bound the least recently used connection closes, never the
// current one, and the searches still see every file.
TEST_F(EventDatabaseTest, EachFileIsOpenedOnceAndKeptWithinTheBound)
{
    const std::vector<std::string> weeks = {kW1, kW2, kW3, kW4};
    const std::vector<int64_t> times = {At("2024-01-03 10:00:00"), At("2024-01-10 10:00:00"), At("2024-01-17 10:00:00"),
                                        At("2024-01-24 10:00:00")};
    for (size_t i = 0; i < weeks.size(); ++i) {
        ACCAlarmInfoStruct e = Event("e" + std::to_string(i), times[i]);
        e.IdCardHolder = "holder";
        ASSERT_TRUE(EventDBSession::AddEvent(e));
    }
    ResetObjects();
    CDatabaseEventQueryOperate& dbs = EventDBs();
    dbs.SetDBNames(weeks);

    auto opensOf = [this](const Rowvault::Testing::CStatementLog& log) {
        std::map<std::string, int> opens;
        for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
            if (r.op == Rowvault::Testing::Op::Open)
                ++opens[r.path.substr(m_home.PathUtf8().size())];
        }
        return opens;
    };
    auto holderEvents = [] {
        std::vector<ACCAlarmInfoStruct> events;
        EventDBSession::QueryEventByIdCardHolderAndIMajor(events, "holder");
        std::vector<std::string> ids;
        for (const ACCAlarmInfoStruct& e : events)
            ids.push_back(e.Id);
        return ids;
    };
    const std::vector<std::string> newestFirst = {"e3", "e2", "e1", "e0"};
    {
        Rowvault::Testing::CStatementLog log;
        for (const std::string& week : weeks)
            EXPECT_EQ(dbs.FileVersion(week), "2.7.2.0") << week;
        EXPECT_EQ(dbs.FileVersion("EventDB_20990105_20990111"), ""); // no such file, none made
        EXPECT_EQ(holderEvents(), newestFirst);
        ASSERT_TRUE(dbs.SetCurrentDB(kW4));
        for (const std::string& week : weeks)
            EXPECT_EQ(dbs.FileVersion(week), "2.7.2.0") << week;
        EXPECT_EQ(holderEvents(), newestFirst);
        const std::map<std::string, int> once = {{kW1, 1}, {kW2, 1}, {kW3, 1}, {kW4, 1}};
        EXPECT_EQ(opensOf(log), once);
        EXPECT_EQ(dbs.GetOpenFileCount(), 4u);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("EventDB_20990105_20990111"))));
    }
    {
        Rowvault::Testing::CStatementLog log;
        Rowvault::CSQLite3Conn* current = dbs.GetCurrentConn();
        dbs.SetMaxOpenFiles(2);
        EXPECT_EQ(holderEvents(), newestFirst);
        EXPECT_LE(dbs.GetOpenFileCount(), 2u);
        EXPECT_EQ(dbs.GetCurrentConn(), current);
        EXPECT_EQ(dbs.GetCurrentDBName(), kW4);
        // The current file was never closed for room, so never reopened.
        EXPECT_EQ(opensOf(log).count(kW4), 0u);
        // Versions already read are not read again after their connections closed.
        log.Clear();
        for (const std::string& week : weeks)
            EXPECT_EQ(dbs.FileVersion(week), "2.7.2.0") << week;
        EXPECT_TRUE(log.Records().empty());
    }
    // A file whose connection may be held is never closed under it for a replacement.
    EXPECT_FALSE(dbs.ForgetFile(kW4));
    EXPECT_TRUE(dbs.ForgetFile(kW1));
    dbs.CloseAll();
    EXPECT_EQ(dbs.GetOpenFileCount(), 0u);
    EXPECT_EQ(dbs.GetCurrentConn(), nullptr);
    EXPECT_EQ(dbs.GetCurrentDBName(), "");
    EXPECT_FALSE(dbs.BeginTransaction());
    dbs.SetMaxOpenFiles(CDatabaseEventQueryOperate::kDefaultMaxOpenFiles);
    EXPECT_EQ(holderEvents(), newestFirst);
}

} // namespace

// Counts are kept per file between page turns and stay exact through every kind of write: an
// insert on the kept connection, a commit by another connection, a rolled-back transaction,
// and a file closed for room and opened again.
TEST_F(EventDatabaseTest, KeptCountsFollowEveryWriteToTheirFile)
{
    ASSERT_TRUE(EventDBSession::AddEvent(Event("a1", At("2024-01-03 10:00:00"))));
    ASSERT_TRUE(EventDBSession::AddEvent(Event("b1", At("2024-01-10 10:00:00"))));
    CDatabaseEventQueryOperate& dbs = EventDBs();
    const std::string sql = "SELECT COUNT(*) FROM ACCAlarm WHERE Id LIKE ?";
    auto count = [&](const std::string& pattern) {
        std::vector<std::pair<std::string, int64_t>> counts;
        EXPECT_TRUE(dbs.CountSpan(sql, {CSQLite3Value(pattern)}, counts, "20240101", "20240114"));
        std::map<std::string, int64_t> byFile(counts.begin(), counts.end());
        return byFile;
    };
    auto countStatements = [&](const std::function<void()>& run) {
        Rowvault::Testing::CStatementLog log;
        run();
        int queries = 0;
        for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
            if (r.sql.find("COUNT(*)") != std::string::npos)
                ++queries;
        }
        return queries;
    };
    using Counts = std::map<std::string, int64_t>;
    EXPECT_EQ(count("%"), (Counts{{kW2, 1}, {kW1, 1}}));
    // Unchanged files answer from what was kept; other values are counted on their own.
    EXPECT_EQ(countStatements([&] { EXPECT_EQ(count("%"), (Counts{{kW2, 1}, {kW1, 1}})); }), 0);
    EXPECT_EQ(count("a%"), (Counts{{kW2, 0}, {kW1, 1}}));

    // A write on the kept connection recounts that file only.
    ASSERT_TRUE(dbs.ExecuteOnDB(
        "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES ('a2', 5, 1, 0, '2024-01-04 10:00:00')",
        kW1));
    EXPECT_EQ(countStatements([&] { EXPECT_EQ(count("%"), (Counts{{kW2, 1}, {kW1, 2}})); }), 1);

    // A commit by a connection of its own.
    {
        CSQLite3Conn other;
        other.Open(PathOf(kW2), true, std::string());
        other.Execute("INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES ('b2', 5, 1, 0, "
                      "'2024-01-11 10:00:00')");
    }
    EXPECT_EQ(count("%"), (Counts{{kW2, 2}, {kW1, 2}}));

    // Rows of a transaction still open are counted, never kept; after its rollback they are gone.
    ASSERT_TRUE(dbs.SetCurrentDB(kW2));
    CSQLite3Conn* current = dbs.GetCurrentConn();
    ASSERT_TRUE(current->Begin());
    ASSERT_TRUE(dbs.ExecuteOnDB(
        "INSERT INTO ACCAlarm (Id, iMajor, iMinor, iEventCode, tmTime) VALUES ('b3', 5, 1, 0, '2024-01-12 10:00:00')",
        kW2));
    EXPECT_EQ(count("%"), (Counts{{kW2, 3}, {kW1, 2}}));
    ASSERT_TRUE(current->Rollback());
    EXPECT_EQ(count("%"), (Counts{{kW2, 2}, {kW1, 2}}));

    // A file closed for room and opened again is counted again.
    dbs.SetMaxOpenFiles(1);
    EXPECT_EQ(count("%"), (Counts{{kW2, 2}, {kW1, 2}}));
    EXPECT_EQ(count("b%"), (Counts{{kW2, 2}, {kW1, 0}}));
}
