/*
 * Drives the alarm manager end to end against a real SQLite event store and checks which events
 * are stored, which serial numbers are recorded as missing and which notices go out. Tests post
 * work to the singleton work thread, often while it is paused so that tasks pile up and a shared
 * transaction opens. After Resume, Settle waits first for that thread and then for the notices,
 * and only then are results read. Injected commit failures, a raw ROLLBACK and slowed statements
 * stand in for trouble in the engine, and each such test expects no event to be lost or announced
 * twice.
 */
#include "AccessDBTestSupport.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/Task.h"
#include "Keel/TestingCore.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Doorward;

// Counts the manager's notices by type.
class CNoticeCounter : public IAlarmManagerObserver {
public:
    void OnNotify(const Param& param) override
    {
        // The lock covers the map because notices may be delivered on another thread than the one
        // on which the test reads the counts.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[param.iType];
    }
    int Count(int type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Indexing inserts a zero for a type not seen yet, so this read changes the map; it needs
        // the lock as well, and the method cannot be const.
        return m_counts[type];
    }

private:
    std::mutex m_mutex;
    std::map<int, int> m_counts;
};

// Runs fn as a task of the work thread, in queue order.
class CCallTask : public Keel::CTask {
public:
    explicit CCallTask(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void Run() override { m_fn(); }

private:
    std::function<void()> m_fn;
};

// Gives each test a manager with a notice counter, on a current event database and a running work
// thread. The thread, the notify loop and the database objects are process-wide singletons, so
// whatever a test leaves paused, queued or armed must be undone in TearDown.
class AlarmManagerTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        // These singletons are dropped before the current database is chosen, so no connection
        // held from an earlier test is used in place of this test's own.
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        Keel::Testing::ResetSingleton<CEventDBConn>();
        ASSERT_TRUE(EventDBs().SetCurrentDB(CEventDBConn::DBNameOf(Now())));
        // The rfind call with position 0 is a prefix test. Ids that begin with UNCHECKED yield 0,
        // which turns gap recording off for them; all other ids yield 1.
        m_manager.SetSerialCheckSource([](const std::string& id) { return id.rfind("UNCHECKED", 0) == 0 ? 0 : 1; });
        m_manager.RegisterObserver(&m_notices);
        ASSERT_TRUE(Work()->Start());
    }
    void TearDown() override
    {
        // A test that stops early at a failed ASSERT may leave the thread paused, so it is resumed
        // before it is stopped. The notices are flushed while the observer is still registered,
        // and observers are removed before the fixture's members are destroyed.
        Work()->Resume();
        Work()->Stop();
        Keel::CMessageLoopForNotify::Instance()->Flush();
        m_manager.UnregisterAllObservers();
        Rowvault::Testing::ClearFailures();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        CAccessDBTest::TearDown();
    }

    static Keel::CMessageLoopWorkThread* Work() { return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance(); }
    static CDatabaseEventQueryOperate& EventDBs() { return *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance(); }
    static int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

    static ACCAlarmInfoStruct Event(const std::string& device, uint32_t serial, int64_t time = 0)
    {
        ACCAlarmInfoStruct e;
        // The id uses the time argument as given, not the time stored in the event: Event("DEV",
        // 5) has the id "DEV-5-0" while tmTime is the present. Two calls with the same device and
        // serial therefore give the same id even if the clock moved on between them.
        e.Id = device + "-" + std::to_string(serial) + "-" + std::to_string(time);
        e.IdHost = device;
        e.SerialNo = serial;
        e.tmTime = time ? time : Now();
        e.iMajor = 3;
        e.iMinor = 2;
        return e;
    }

    // Runs the events through the live road (insert, then check) and waits for the work
    // thread and the notices.
    void Feed(const std::vector<ACCAlarmInfoStruct>& events)
    {
        for (const ACCAlarmInfoStruct& e : events) {
            // The insert is queued ahead of the check of the same event, the order that all tests
            // here keep. A failed ASSERT leaves only this helper; the calling test runs on.
            ASSERT_TRUE(m_manager.PostInsertAlarm(e));
            ASSERT_TRUE(m_manager.PostCheckAlarmSerialNo(e));
        }
        Settle();
    }
    void Settle()
    {
        // The order matters: tasks on the work thread raise notices, so flushing the notify loop
        // first could miss those of a task still to run.
        ASSERT_TRUE(Work()->WaitIdle(30000)) << "work thread did not settle";
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000)) << "notices did not arrive";
    }

    std::set<uint32_t> Missing(const std::string& device)
    {
        std::vector<ACCMissAlarmInfo> rows;
        EXPECT_TRUE(EventDBSession::QueryMissEventByDeviceID(rows, device));
        std::set<uint32_t> serials;
        for (const ACCMissAlarmInfo& r : rows)
            EXPECT_TRUE(serials.insert(r.SerialNo).second) << "row twice: " << r.SerialNo;
        return serials;
    }

    static std::set<uint32_t> Range(uint32_t first, uint32_t last)
    {
        std::set<uint32_t> s;
        // The counter is 64 bits wide so that a range ending at the largest 32-bit number stops; a
        // 32-bit counter would wrap to 0 and loop forever.
        for (uint64_t n = first; n <= last; ++n)
            s.insert(static_cast<uint32_t>(n));
        return s;
    }

    // The serial numbers of the device's events in the current week's file, read through a
    // connection of the test's own.
    std::set<uint32_t> StoredSerials(const std::string& device)
    {
        // A separate connection sees only committed rows, so an insert still sitting in an open
        // transaction does not count as stored.
        Rowvault::CSQLite3Conn conn;
        conn.Open(m_home.PathUtf8() + CEventDBConn::DBNameOf(Now()), true, std::string());
        Rowvault::CSQLite3Recordset rs;
        conn.Query("SELECT SerialNo FROM ACCAlarm WHERE IdHost = ?", {Rowvault::CSQLite3Value(device)}, rs);
        std::set<uint32_t> serials;
        for (; !rs.IsEOF(); rs.Next())
            EXPECT_TRUE(serials.insert(static_cast<uint32_t>(rs.GetInt64(0))).second) << "stored twice";
        return serials;
    }

    // Declared before the counter, so it is destroyed after it; TearDown must have unregistered
    // the counter by then.
    CAlarmManager m_manager;
    CNoticeCounter m_notices;
};

// One case of the gap check: the serials are fed in this order, and missing is the exact set of
// rows expected afterwards.
struct SerialRow {
    const char* name;
    std::vector<uint32_t> serials;
    std::set<uint32_t> missing;
    uint32_t storedBefore = 0; // an event already stored this week, as before a restart
    const char* device = "DEV";
    uint32_t cap = CAlarmManager::kDefaultMaxGapRows;
};

TEST_F(AlarmManagerTest, SerialCheckRecordsEveryGap)
{
    // 2 to the power 31, the first value that turns negative in a signed 32-bit integer. The row
    // that uses it feeds 0x7FFFFFFE and then 0x80000002 and expects the three numbers between,
    // which a signed comparison would get wrong.
    const uint32_t high = 0x80000000u;
    // In the reset row, 5 after 10 records nothing and becomes the new starting point, so 7 leaves
    // only 6 missing. In the cap row, 1 then 20 leaves the 18 numbers 2 to 19, of which a cap of 5
    // keeps the highest, 15 to 19.
    const SerialRow rows[] = {
        {"NoGap", {1, 2, 3}, {}},
        {"OneMissing", {1, 3}, {2}},
        {"ThreeMissing", {1, 5}, {2, 3, 4}},
        {"FirstEventOnlySets", {500}, {}},
        {"ResetRestartsTracking", {10, 5, 7}, {6}},
        {"RestartComparesWithStoredMaximum", {20}, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 10},
        {"UncheckedDevice", {1, 5}, {}, 0, "UNCHECKED"},
        {"AboveTwoToThe31", {high - 2, high + 2}, {high - 1, high, high + 1}},
        {"JumpBeyondTheCapKeepsNewest", {1, 20}, {15, 16, 17, 18, 19}, 0, "DEV", 5},
    };
    int index = 0;
    for (const SerialRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's index makes each device name unique, so neither stored events nor tracked
        // serials carry over between rows. It goes at the end to keep the UNCHECKED prefix intact.
        const std::string device = std::string(row.device) + std::to_string(index++);
        // Set for every row because the rows share one manager, and a cap would otherwise stay in
        // force for the next row.
        m_manager.SetMaxGapRows(row.cap);
        if (row.storedBefore) {
            // Written straight to the store, past the manager, which therefore has no tracked
            // number for this device and must compare the first fed event with the stored maximum.
            ASSERT_TRUE(EventDBSession::AddEvent(Event(device, row.storedBefore)));
        }
        std::vector<ACCAlarmInfoStruct> events;
        for (uint32_t s : row.serials)
            events.push_back(Event(device, s));
        Feed(events);
        EXPECT_EQ(Missing(device), row.missing);
    }
}

// The jump from 1 to 10003 leaves 10,001 numbers to record, none dropped and none doubled. This
// relies on the default cap being at least that large.
TEST_F(AlarmManagerTest, LargeGapIsStoredInChunks)
{
    Rowvault::Testing::CStatementLog log;
    Feed({Event("BIG", 1), Event("BIG", 10003)});
    EXPECT_EQ(Missing("BIG"), Range(2, 10002));
}

TEST_F(AlarmManagerTest, MoreThanTwentyWaitingTasksShareOneTransaction)
{
    Work()->Pause();
    Rowvault::Testing::CStatementLog log;
    for (uint32_t s = 1; s <= 25; ++s)
        ASSERT_TRUE(m_manager.PostInsertAlarm(Event("BATCH", s)));
    // Both counts are already 1 while the thread is held, which shows that the batch is opened by
    // posting and not by running the tasks.
    EXPECT_EQ(CAlarmManager::BeginTaskCount(), 1);
    EXPECT_EQ(CAlarmManager::CommitTaskCount(), 1);
    Work()->Resume();
    Settle();
    // These counts are static, shared by every manager in the process, so a test must let its
    // queue drain or the next one would start with a batch apparently open.
    EXPECT_EQ(CAlarmManager::BeginTaskCount(), 0);
    EXPECT_EQ(CAlarmManager::CommitTaskCount(), 0);
    int begins = 0, commits = 0;
    for (const auto& r : log.Records()) {
        begins += r.op == Rowvault::Testing::Op::Begin;
        commits += r.op == Rowvault::Testing::Op::Commit;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), 25);
}

// Events posted while a batch is open find no batch of their own; the commit opens the next.
TEST_F(AlarmManagerTest, ABurstLongerThanOneBatchGoesOnInTheNext)
{
    Work()->Pause();
    Rowvault::Testing::CStatementLog log;
    // The 21st insert opens the first batch, and 34 more are posted behind it. That is above
    // twenty again, so a second batch is opened, and two BEGIN and COMMIT pairs are expected in
    // all.
    for (uint32_t s = 1; s <= 55; ++s)
        ASSERT_TRUE(m_manager.PostInsertAlarm(Event("BURST", s)));
    Work()->Resume();
    Settle();
    int begins = 0, commits = 0;
    for (const auto& r : log.Records()) {
        begins += r.op == Rowvault::Testing::Op::Begin;
        commits += r.op == Rowvault::Testing::Op::Commit;
    }
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), 55);
}

// Pins the limit from both sides: twenty waiting tasks leave the inserts on their own, and the
// twenty-first opens a batch.
TEST_F(AlarmManagerTest, TwentyWaitingTasksOpenNoBatch)
{
    Work()->Pause();
    for (uint32_t s = 1; s <= 20; ++s)
        ASSERT_TRUE(m_manager.PostInsertAlarm(Event("FEW", s)));
    EXPECT_EQ(CAlarmManager::BeginTaskCount(), 0);
    ASSERT_TRUE(m_manager.PostInsertAlarm(Event("FEW", 21)));
    EXPECT_EQ(CAlarmManager::BeginTaskCount(), 1);
    Work()->Resume();
    Settle();
}

TEST_F(AlarmManagerTest, FailedBatchCommitLosesNoEventAndNoMissingRow)
{
    Work()->Pause();
    std::vector<ACCAlarmInfoStruct> events;
    // The step from 10 is 5, so the serials are 1 to 10 and 15 to 30, 26 events in all, with 11 to
    // 14 as the one real gap.
    for (uint32_t s = 1; s <= 30; s += (s == 10 ? 5 : 1)) // 11 to 14 left out
        events.push_back(Event("FAIL", s));
    for (const ACCAlarmInfoStruct& e : events) {
        ASSERT_TRUE(m_manager.PostInsertAlarm(e));
        ASSERT_TRUE(m_manager.PostCheckAlarmSerialNo(e));
    }
    ASSERT_EQ(CAlarmManager::BeginTaskCount(), 1);
    // Armed while the thread is held, so the failure meets the first COMMIT that runs after
    // Resume.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "COMMIT", 5 /* busy */);
    Work()->Resume();
    Settle();
    for (const ACCAlarmInfoStruct& e : events)
        EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("FAIL", e.SerialNo, e.tmTime),
                  EventDBSession::ESerialLookup::kFound)
            << e.SerialNo;
    // Equality matters here: a smaller count means a lost notice, a larger one an event announced
    // again when it was stored anew.
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), static_cast<int>(events.size()));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStoreFailed), 0);
    EXPECT_EQ(Missing("FAIL"), Range(11, 14));
}

// The work thread is held while two controllers' passages pile up, so one batch takes them
// all; midway the engine ends the transaction by itself (as after a full disk or a lock it
// could not get to spill its cache), which takes the inserts made so far with it. Every
// passage still ends stored, announced once, and none is left as missing.
TEST_F(AlarmManagerTest, AStarvedBatchThatTheEngineEndsMidwayLosesNoPassage)
{
    constexpr uint32_t kPerDevice = 600;
    Work()->Pause();
    for (uint32_t s = 1; s <= kPerDevice; ++s) {
        for (const char* device : {"CTRL-A", "CTRL-B"}) {
            ASSERT_TRUE(m_manager.PostInsertAlarm(Event(device, s)));
            ASSERT_TRUE(m_manager.PostCheckAlarmSerialNo(Event(device, s)));
        }
        // Queued after both devices' serial 300, so half of the passages come before the rollback
        // and half after it.
        if (s == kPerDevice / 2) {
            ASSERT_TRUE(Work()->PostTask(new CCallTask([] {
                // Runs on the work thread, on the connection the inserts use, and calls SQLite
                // directly, so the manager gets no word that its transaction is gone and has to
                // find out by itself.
                sqlite3_exec(EventDBs().GetCurrentConn()->GetConnectPtr(), "ROLLBACK", nullptr, nullptr, nullptr);
            })));
        }
    }
    ASSERT_EQ(CAlarmManager::BeginTaskCount(), 1);
    Work()->Resume();
    Settle();
    for (const char* device : {"CTRL-A", "CTRL-B"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(StoredSerials(device), Range(1, kPerDevice));
        EXPECT_EQ(Missing(device), std::set<uint32_t>());
    }
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), static_cast<int>(2 * kPerDevice));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStoreFailed), 0);
}

// Events that a device and serial number do not tell apart (none of them, or serial 0) in a
// batch that the engine ends midway: one taken with the rollback and one stored after it
// share that pair. Each ends stored once and is announced as stored; none is announced failed.
TEST_F(AlarmManagerTest, AnEndedBatchTellsEventsWithoutDeviceOrSerialApart)
{
    // Replaces the built id with a given one, since here the id is the only field that reliably
    // tells the events apart.
    auto event = [](const std::string& device, uint32_t serial, const std::string& id) {
        ACCAlarmInfoStruct e = Event(device, serial);
        e.Id = id;
        return e;
    };
    Work()->Pause();
    // The first batch takes these waiting tasks and the first event; the second batch, opened
    // at its commit, takes every later one.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(Work()->PostTask(new CCallTask([] {})));
    std::vector<ACCAlarmInfoStruct> events{event("CTRL", 1, "first")};
    ASSERT_TRUE(m_manager.PostInsertAlarm(events.back()));
    ASSERT_EQ(CAlarmManager::BeginTaskCount(), 1);
    // The pair of empty device and serial 0 occurs twice before the rollback and once after it. A
    // lookup by that pair would find the later row and take both lost events for stored; only the
    // id shows that they are gone.
    const std::vector<ACCAlarmInfoStruct> before{event("", 0, "no device before"), event("CTRL", 0, "serial 0 before"),
                                                 event("", 0, "no device lost alone")};
    const std::vector<ACCAlarmInfoStruct> after{event("", 0, "no device after"), event("CTRL", 0, "serial 0 after"),
                                                event("", 9, "no device with a serial")};
    for (uint32_t s = 2; s <= 30; ++s)
        events.push_back(event("CTRL", s, "CTRL-" + std::to_string(s)));
    for (size_t i = 0; i < events.size(); ++i) {
        // The first event was posted above to open the first batch; posting it again would collide
        // with its own id.
        if (i == 0)
            continue;
        ASSERT_TRUE(m_manager.PostInsertAlarm(events[i]));
        // events[10] carries serial 11, so serials 2 to 11 and the three earlier events go ahead
        // of the rollback, and serials 12 to 30 follow the three later ones.
        if (i == 10) {
            for (const ACCAlarmInfoStruct& e : before)
                ASSERT_TRUE(m_manager.PostInsertAlarm(e));
            ASSERT_TRUE(Work()->PostTask(new CCallTask([] {
                sqlite3_exec(EventDBs().GetCurrentConn()->GetConnectPtr(), "ROLLBACK", nullptr, nullptr, nullptr);
            })));
            for (const ACCAlarmInfoStruct& e : after)
                ASSERT_TRUE(m_manager.PostInsertAlarm(e));
        }
    }
    events.insert(events.end(), before.begin(), before.end());
    events.insert(events.end(), after.begin(), after.end());
    Work()->Resume();
    Settle();
    Rowvault::CSQLite3Conn conn;
    conn.Open(m_home.PathUtf8() + CEventDBConn::DBNameOf(Now()), true, std::string());
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT Id FROM ACCAlarm", {}, rs);
    // A multiset keeps repeats, so an event stored twice shows as a count of 2. The size
    // comparison below also rules out rows that no event accounts for.
    std::multiset<std::string> stored;
    for (; !rs.IsEOF(); rs.Next())
        stored.insert(rs.GetString(0));
    for (const ACCAlarmInfoStruct& e : events)
        EXPECT_EQ(stored.count(e.Id), 1u) << e.Id;
    EXPECT_EQ(stored.size(), events.size());
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), static_cast<int>(events.size()));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStoreFailed), 0);
    EXPECT_EQ(Missing("CTRL"), std::set<uint32_t>());
}

// Slowed statements starve the work thread while two controllers post from threads of their
// own, so batches open from both and from the commits at once.
TEST_F(AlarmManagerTest, SlowCommitsUnderTwoPostingThreadsLoseNoPassage)
{
    constexpr uint32_t kPerDevice = 400;
    Rowvault::Testing::SetLatency(1);
    std::vector<std::thread> controllers;
    for (const char* device : {"SLOW-A", "SLOW-B"})
        controllers.emplace_back([this, device] {
            for (uint32_t s = 1; s <= kPerDevice; ++s) {
                m_manager.PostInsertAlarm(Event(device, s));
                m_manager.PostCheckAlarmSerialNo(Event(device, s));
            }
        });
    // Both threads must be done before Settle, which could otherwise see an idle queue in a pause
    // between two posts.
    for (std::thread& t : controllers)
        t.join();
    Settle();
    // Put back only after the queue has drained, so that every batch runs slowed, and before the
    // reads below. TearDown does not reset the latency, so a test that sets it has to.
    Rowvault::Testing::SetLatency(0);
    for (const char* device : {"SLOW-A", "SLOW-B"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(StoredSerials(device), Range(1, kPerDevice));
        EXPECT_EQ(Missing(device), std::set<uint32_t>());
    }
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), static_cast<int>(2 * kPerDevice));
}

// A passage the store refuses (here: its record id is taken) is announced as failed and
// recorded as missing, so that the synchronisation fetches it again; alone and inside a batch.
TEST_F(AlarmManagerTest, APassageTheStoreRefusesIsRecordedAsMissing)
{
    struct Row {
        const char* name;
        uint32_t waiting; // passages posted with it while the work thread is held
    };
    for (const Row& row : {Row{"Alone", 0}, Row{"InABatch", 30}}) {
        SCOPED_TRACE(row.name);
        const std::string device = std::string("REFUSE-") + row.name;
        const ACCAlarmInfoStruct first = Event(device, 1);
        Feed({first});
        Work()->Pause();
        ACCAlarmInfoStruct refused = Event(device, 2);
        // Taking the id of the stored first event makes the store refuse this one, while its
        // serial number 2 is new.
        refused.Id = first.Id;
        std::vector<ACCAlarmInfoStruct> events = {refused};
        // With 30 waiting passages the serials run from 3 to 32; with none the loop does nothing
        // and the refused passage stands alone.
        for (uint32_t s = 3; s < 3 + row.waiting; ++s)
            events.push_back(Event(device, s));
        // The counter runs on across both rows and has already counted the first event, so the
        // later check uses the difference.
        const int storedBefore = m_notices.Count(IAlarmManagerObserver::kEventStored);
        for (const ACCAlarmInfoStruct& e : events) {
            ASSERT_TRUE(m_manager.PostInsertAlarm(e));
            ASSERT_TRUE(m_manager.PostCheckAlarmSerialNo(e));
        }
        // The batched row queues 31 events with two tasks each, well above twenty; the lone
        // passage queues two tasks and opens no batch.
        EXPECT_EQ(CAlarmManager::BeginTaskCount(), row.waiting ? 1 : 0);
        Work()->Resume();
        Settle();
        // Both the refused insert and the check of a later serial could report number 2, and
        // Missing fails if that leaves two rows.
        EXPECT_EQ(Missing(device), std::set<uint32_t>{2});
        EXPECT_EQ(StoredSerials(device).count(2), 0u);
        EXPECT_EQ(StoredSerials(device).size(), 1u + row.waiting);
        EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored) - storedBefore, static_cast<int>(row.waiting));
    }
    // One failure notice for each of the two rows, counted over the whole test.
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStoreFailed), 2);
}

// A passage that arrives once the work thread has stopped cannot be stored now; it is
// recorded as missing instead of being dropped.
TEST_F(AlarmManagerTest, APassageAfterTheWorkThreadStoppedIsRecordedAsMissing)
{
    Feed({Event("LATE", 1)});
    Work()->Stop();
    // False tells the caller that nothing was queued, yet the passage must not vanish: the two
    // refused posts together leave one missing row and one failure notice.
    EXPECT_FALSE(m_manager.PostInsertAlarm(Event("LATE", 2)));
    EXPECT_FALSE(m_manager.PostCheckAlarmSerialNo(Event("LATE", 2)));
    // Only the notices are awaited, because the work thread no longer runs.
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000)) << "notices did not arrive";
    EXPECT_EQ(Missing("LATE"), std::set<uint32_t>{2});
    EXPECT_EQ(StoredSerials("LATE"), std::set<uint32_t>{1});
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStoreFailed), 1);
}

// The capture address of a passage whose insert still waits is stored with the insert, in
// one statement; that of a stored passage goes ahead of the waiting inserts, into their open
// batch, instead of behind the batch's commit with a commit of its own.
TEST_F(AlarmManagerTest, APictureAddressJoinsItsInsertOrTheOpenBatch)
{
    Rowvault::Testing::CStatementLog log;
    const ACCAlarmInfoStruct waiting = Event("PIC", 1);
    Work()->Pause();
    ASSERT_TRUE(m_manager.PostInsertAlarm(waiting));
    CAlarmManager::PictureUpdate one;
    one.first = "http://site/1.jpg";
    one.channel = "CAM-1";
    one.eventTime = waiting.tmTime;
    ASSERT_TRUE(m_manager.PostPictureUpdate(waiting.Id, one));
    Work()->Resume();
    Settle();
    // An UPDATE here would mean that the address was written by a second statement after the
    // insert had run.
    for (const auto& r : log.Records())
        EXPECT_EQ(r.sql.find("UPDATE ACCAlarm"), std::string::npos) << r.sql;
    std::vector<ACCAlarmInfoStruct> first;
    // Event times come from the clock, so the search spans a minute either way instead of one
    // exact second.
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(first, "PIC", Now() - 60, Now() + 60));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front().PicData, one.first);
    EXPECT_EQ(first.front().PicChannel, one.channel);

    // Cleared so that the counts below cover only the second half, the update of a passage that is
    // already stored.
    log.Clear();
    Work()->Pause();
    // 29 inserts are enough to open a batch. The update posted next concerns passage 1, which is
    // not among them.
    for (uint32_t s = 2; s <= 30; ++s)
        ASSERT_TRUE(m_manager.PostInsertAlarm(Event("PIC", s)));
    ASSERT_EQ(CAlarmManager::BeginTaskCount(), 1);
    CAlarmManager::PictureUpdate two;
    two.first = "http://site/1a.jpg";
    two.second = "http://site/1b.jpg";
    two.two = true;
    two.channel = "CAM-2";
    two.eventTime = waiting.tmTime;
    ASSERT_TRUE(m_manager.PostPictureUpdate(waiting.Id, two));
    Work()->Resume();
    Settle();
    int updates = 0, commits = 0;
    for (const auto& r : log.Records()) {
        if (r.sql.find("UPDATE ACCAlarm") != std::string::npos) {
            ++updates;
            // A depth above 0 means that a transaction was open when the statement ran.
            EXPECT_GT(r.depth, 0) << "the update ran outside the open batch";
        }
        commits += r.op == Rowvault::Testing::Op::Commit;
    }
    EXPECT_EQ(updates, 1);
    // An update behind the batch would need a commit of its own and make this 2.
    EXPECT_EQ(commits, 1);

    std::vector<ACCAlarmInfoStruct> stored;
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(stored, "PIC", Now() - 60, Now() + 60));
    ASSERT_EQ(stored.size(), 30u);
    for (const ACCAlarmInfoStruct& e : stored) {
        if (e.Id != waiting.Id)
            continue;
        EXPECT_EQ(e.PicData, two.first);
        EXPECT_EQ(e.PicData2, two.second);
        EXPECT_EQ(e.PicChannel, two.channel);
    }
}

TEST_F(AlarmManagerTest, FetchedEventsInsideALiveBatchNeitherTakeNorLoseItsEvents)
{
    // The fetched events are queued among the live ones, so the live batch is open when their
    // turn comes; the live batch's commit then fails.
    Work()->Pause();
    std::vector<ACCAlarmInfoStruct> live;
    for (uint32_t s = 1; s <= 24; ++s)
        live.push_back(Event("LIVE", s));
    // Five live events go ahead of the fetched ones and 19 behind. With the fetch task that makes
    // 25 waiting tasks, enough for one batch.
    for (size_t i = 0; i < 5; ++i)
        ASSERT_TRUE(m_manager.PostInsertAlarm(live[i]));
    // Serial 7 appears twice with the same id, as when a device repeats a reply. The result still
    // has three entries, all true, because it tells for each event whether the store holds it,
    // while only two rows are kept.
    const std::vector<ACCAlarmInfoStruct> fetched = {Event("SYNC", 7), Event("SYNC", 8), Event("SYNC", 7)};
    std::vector<bool> inStore;
    // The callback fills a local variable by reference, so inStore may be read only after Settle,
    // and the test must not end before that.
    ASSERT_TRUE(m_manager.PostStoreFetchedEvents(fetched, [&](const std::vector<bool>& result) { inStore = result; }));
    for (size_t i = 5; i < live.size(); ++i)
        ASSERT_TRUE(m_manager.PostInsertAlarm(live[i]));
    ASSERT_EQ(CAlarmManager::BeginTaskCount(), 1);
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "COMMIT", 5 /* busy */);
    Work()->Resume();
    Settle();
    EXPECT_EQ(inStore, (std::vector<bool>{true, true, true}));
    for (const ACCAlarmInfoStruct& e : live)
        EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("LIVE", e.SerialNo, e.tmTime),
                  EventDBSession::ESerialLookup::kFound)
            << e.SerialNo;
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kEventStored), static_cast<int>(live.size()));
    std::vector<ACCAlarmInfoStruct> stored;
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(stored, "SYNC", Now() - 60, Now() + 60));
    EXPECT_EQ(stored.size(), 2u) << "a repeated reply is stored once";
}

TEST_F(AlarmManagerTest, DeviceSearchResultPages)
{
    std::vector<ACCSearchAlarmInfoStruct> records(250);
    m_manager.SetDeviceSearchResult(records);
    struct PageRow {
        int page;
        size_t size;
        int total;
    };
    // At 100 records a page, 250 records give pages of 100, 100 and 50. Page 4 is past the end,
    // empty but still with the total; page 0 is not valid and leaves the total untouched.
    for (const PageRow& row :
         {PageRow{1, 100, 250}, PageRow{2, 100, 250}, PageRow{3, 50, 250}, PageRow{4, 0, 250}, PageRow{0, 0, -7}}) {
        SCOPED_TRACE(row.page);
        std::vector<ACCSearchAlarmInfoStruct> out;
        // A value no total can have, so it shows whether the call wrote to it.
        int total = -7;
        m_manager.GetDeviceSearchResultPage(out, total, row.page);
        EXPECT_EQ(out.size(), row.size);
        EXPECT_EQ(total, row.total);
    }
}

TEST_F(AlarmManagerTest, DatabaseSearchStoresResultsAndUnknownKindSaysNothing)
{
    Feed({Event("S", 1), Event("S", 2)});
    ACCAlarmSearchParamStruct param;
    param.tmBegin = Now() - 3600;
    param.tmEnd = Now() + 3600;
    param.iPageSize = 10;
    ASSERT_TRUE(m_manager.PostSearchEvent(param, false));
    Settle();
    EXPECT_TRUE(m_manager.IsSearchFinished());
    std::vector<ACCAlarmInfoStruct> out;
    int total = 0, page = 0;
    m_manager.GetSearchResult(out, total, page);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished), 1);

    // A kind the search does not know is still accepted for posting, but ends without a notice:
    // the finished count stays at 1 from the search above, and no failure is announced.
    param.iSearchKind = 3;
    ASSERT_TRUE(m_manager.PostSearchEvent(param, false));
    Settle();
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished), 1);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFailed), 0);
}

} // namespace
