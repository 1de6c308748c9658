#include "AccessDBTestSupport.h"

#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AdvancedConfig/ACCAntiBackSession.h"
#include "logical/Database/AdvancedConfig/ACCBlackListPersonalInfoSession.h"
#include "logical/Database/AdvancedConfig/ACCBlackListUpLoadResultSession.h"
#include "logical/Database/AdvancedConfig/CardPassWordAuthSession.h"
#include "logical/Database/ParamsConfigSession.h"

#include "Keel/TestingCore.h"
#include "Rowvault/Testing.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using Doorward::CAccessControllerDBConn;
using Doorward::ParamsConfigInfo;
using Rowvault::Testing::CStatementLog;
using Rowvault::Testing::Op;
using Rowvault::Testing::StatementRecord;

ParamsConfigInfo Param(int type, const std::string& content, const std::string& device = std::string())
{
    ParamsConfigInfo info;
    info.ParamsType = type;
    info.ParamsContent = content;
    info.DeviceGUID = device;
    return info;
}

// Waits for a flag another thread sets; a yield loop, with no time in it.
void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag.load())
        std::this_thread::yield();
}

// The records of the file (the fixture's own connection shares it: take them before using it).
std::vector<StatementRecord> ConnRecords(const CStatementLog& log, const std::string& path)
{
    std::vector<StatementRecord> out;
    for (const StatementRecord& r : log.Records())
        if (r.path == path && r.op != Op::Open)
            out.push_back(r);
    return out;
}

// Every record between an engine BEGIN and its COMMIT or ROLLBACK comes from the thread that
// began it. Returns the number of transactions seen.
int ExpectNoInterleaving(const std::vector<StatementRecord>& records)
{
    bool open = false;
    std::thread::id owner;
    int transactions = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const StatementRecord& r = records[i];
        if (r.op == Op::Begin && r.depth == 0 && r.result == 0) {
            EXPECT_FALSE(open) << "a second BEGIN reached the engine at record " << i;
            open = true;
            owner = r.thread;
            ++transactions;
            continue;
        }
        if (open) {
            EXPECT_EQ(r.thread, owner) << "record " << i << " (" << r.sql
                                       << ") ran inside another thread's transaction";
        } else {
            EXPECT_EQ(r.depth, 0) << "record " << i << " (" << r.sql << ") ran inside a transaction";
        }
        if (open && (r.op == Op::Commit || r.op == Op::Rollback))
            open = false;
    }
    EXPECT_FALSE(open) << "a transaction was left open";
    return transactions;
}

class AccessControllerDBConnTest : public DoorwardTest::CAccessDBTest {};

TEST_F(AccessControllerDBConnTest, ConcurrentFirstInstanceGivesOneConnectionOpenedOnce)
{
    CStatementLog log;
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<CAccessControllerDBConn*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            WaitFor(go);
            seen[i] = CAccessControllerDBConn::Instance();
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();

    ASSERT_NE(seen[0], nullptr);
    for (int i = 1; i < kThreads; ++i)
        EXPECT_EQ(seen[i], seen[0]) << "thread " << i;
    int opens = 0;
    for (const StatementRecord& r : log.Records())
        if (r.op == Op::Open && r.path == DBPath())
            ++opens;
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(seen[0]->IsOpen());
    EXPECT_EQ(seen[0]->GetPath(), DBPath());
}

// A failed open must not leave the module half-working: one Fatal line, and every accessor of
// every table reports failure instead of pretending.
class UnopenableDatabaseTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        Rowvault::Testing::Reset();
        Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    }
    void TearDown() override { Keel::Testing::ResetSingleton<CAccessControllerDBConn>(); }
};

TEST_F(UnopenableDatabaseTest, OneFatalLineAndEveryAccessorFails)
{
    ASSERT_TRUE(QDir(m_home.Path()).mkdir(QStringLiteral("Doorward")));
    Keel::Testing::LogCapture capture;

    using namespace Doorward;
    struct Row {
        const char* name;
        std::function<bool()> call; // true when the accessor reported success
    };
    const std::vector<Row> rows = {
        {"Execute", [] { return CAccessControllerDBConn::Instance()->Execute("SELECT 1"); }},
        {"Query",
         [] {
             Rowvault::CSQLite3Recordset rs;
             return CAccessControllerDBConn::Instance()->Query("SELECT 1", rs);
         }},
        {"ParamsConfig begin", [] { return ParamsConfigSession::BeginTransaction(); }},
        {"AddParamsConfig", [] { return ParamsConfigSession::AddParamsConfig(Param(1, "x")); }},
        {"QueryParamsConfig",
         [] {
             std::vector<ParamsConfigInfo> v;
             return ParamsConfigSession::QueryParamsConfig(v, "") || !v.empty();
         }},
        {"ModifyParamsContent", [] { return ParamsConfigSession::ModifyParamsContent(Param(1, "y")); }},
        {"AddMissEvents",
         [] {
             ACCMissAlarmInfo a;
             a.Id = "1";
             return EventDBSession::AddMissEvents({a});
         }},
        {"AddMissEvent", [] { return EventDBSession::AddMissEvent(ACCMissAlarmInfo()); }},
        {"QueryAllMissEvent",
         [] {
             std::vector<ACCMissAlarmInfo> v;
             return EventDBSession::QueryAllMissEvent(v);
         }},
        {"QueryMissEventByDeviceID",
         [] {
             std::vector<ACCMissAlarmInfo> v;
             return EventDBSession::QueryMissEventByDeviceID(v, "d");
         }},
        {"QueryMissEventByDeviceIDAndSerialNo",
         [] {
             std::vector<ACCMissAlarmInfo> v;
             return EventDBSession::QueryMissEventByDeviceIDAndSerialNo(v, "d", 1);
         }},
        {"DeleteMissEventByDeviceIDAndSerialNo",
         [] { return EventDBSession::DeleteMissEventByDeviceIDAndSerialNo("d", 1); }},
        {"ModifyMissEventStatus", [] { return EventDBSession::ModifyMissEventStatus(1, "d", 1); }},
        {"AddAntiBack",
         [] {
             bool ok = true;
             const std::string id = ACCAntiBackSession::AddAntiBack(ACCAntiBackInfo(), ok);
             (void)id;
             return ok;
         }},
        {"QueryAntiBackByDeviceGUIDAndEnableAntiBack",
         [] {
             bool ok = true;
             return ACCAntiBackSession::QueryAntiBackByDeviceGUIDAndEnableAntiBack("d", ok) || ok;
         }},
        {"IsAntiBackExistByReaderGUID",
         [] {
             bool ok = true;
             ACCAntiBackSession::IsAntiBackExistByReaderGUID("r", ok);
             return ok;
         }},
        {"QueryAntiBackByDeviceGUID",
         [] {
             bool ok = true;
             std::vector<ACCAntiBackInfo> v;
             ACCAntiBackSession::QueryAntiBackByDeviceGUID(v, "d", ok);
             return ok;
         }},
        {"DeleteAntiBackByDeviceGUID",
         [] {
             bool ok = true;
             ACCAntiBackSession::DeleteAntiBackByDeviceGUID("d", ok);
             return ok;
         }},
        {"AddPersonalInfo",
         [] {
             bool ok = true;
             BlackListPersonalInfo p;
             ACCBlackListPersonalInfoSession::AddPersonalInfo(p, ok);
             return ok;
         }},
        {"QueryAllPersonalInfo",
         [] {
             bool ok = true;
             std::vector<BlackListPersonalInfo> v;
             ACCBlackListPersonalInfoSession::QueryAllPersonalInfo(v, ok);
             return ok;
         }},
        {"AddUpLoadResults", [] { return ACCBlackListUpLoadResultSession::AddUpLoadResults("d", {"p"}, {}, 1); }},
        {"ModifyUpLoadResults", [] { return ACCBlackListUpLoadResultSession::ModifyUpLoadResults("d", {"p"}, {}, 1); }},
        {"DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs",
         [] {
             return ACCBlackListUpLoadResultSession::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs("d", {"p"});
         }},
        {"QueryAllUpLoadResult",
         [] {
             bool ok = true;
             std::vector<BlackListUpLoadResult> v;
             ACCBlackListUpLoadResultSession::QueryAllUpLoadResult(v, ok);
             return ok;
         }},
        {"AddCardPassWordAuthInfo",
         [] {
             bool ok = true;
             CardPassWordAuthParamStruct row;
             row.CardAuthPassWord = "1234";
             return !CardPassWordAuthSession::AddCardPassWordAuthInfo(row, ok).empty() || ok;
         }},
        {"IsCardPasswordExsitByDeviceGuid",
         [] {
             bool ok = true;
             return CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid("d", "1234", ok) || ok;
         }},
        {"QueryCardPassWordAuthByCardGUID",
         [] {
             bool ok = true;
             return CardPassWordAuthSession::QueryCardPassWordAuthByCardGUID("c", ok) || ok;
         }},
        {"ModifyEnable", [] { return CardPassWordAuthSession::ModifyEnable("c", true); }},
        {"QueyCardAuthPassWord",
         [] {
             bool ok = true, enable = false;
             return !CardPassWordAuthSession::QueyCardAuthPassWord("d", "c", ok, enable).empty() || ok;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.call());
    }

    int fatals = 0;
    const std::string head = "data base error, error code: ", middle = ", error message: ";
    for (const Keel::Testing::LogCapture::Entry& e : capture.Entries()) {
        if (e.level != Keel::details::LogLevel::Fatal)
            continue;
        ++fatals;
        EXPECT_EQ(e.logger, "ACC");
        // "data base error, error code: <non-zero code>, error message: <the engine's text>"
        ASSERT_EQ(e.text.rfind(head, 0), 0u) << e.text;
        const size_t mid = e.text.find(middle);
        ASSERT_NE(mid, std::string::npos) << e.text;
        const std::string code = e.text.substr(head.size(), mid - head.size());
        EXPECT_GT(std::atoi(code.c_str()), 0) << e.text;
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << e.text;
        EXPECT_GT(e.text.size(), mid + middle.size()) << "no message text: " << e.text;
    }
    EXPECT_EQ(fatals, 1);
    EXPECT_FALSE(CAccessControllerDBConn::Instance()->IsOpen());
}

TEST_F(AccessControllerDBConnTest, StatementOfAnotherThreadWaitsForTheCommit)
{
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    CStatementLog log;
    ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
    ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(1, "in transaction")));

    std::atomic<bool> started{false};
    bool otherOk = false;
    std::thread other([&] {
        started = true;
        otherOk = Doorward::ParamsConfigSession::AddParamsConfig(Param(2, "other thread"));
    });
    WaitFor(started);
    // Work enough inside the transaction that the other thread reaches the lock meanwhile.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(3, std::to_string(i))));
    // The other thread's row is not part of this transaction: discarding it must leave that row.
    ASSERT_TRUE(conn->Rollback());
    EXPECT_FALSE(Doorward::ParamsConfigSession::CommitTransaction());
    other.join();
    const std::vector<StatementRecord> records = ConnRecords(log, DBPath());

    EXPECT_TRUE(otherOk);
    EXPECT_EQ(CountRows("ParamsConfig"), 1);
    EXPECT_EQ(CountRows("ParamsConfig", "ParamsType = 2"), 1);
    EXPECT_EQ(ExpectNoInterleaving(records), 1);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().sql, "INSERT INTO ParamsConfig VALUES(?, ?, ?)");
    EXPECT_NE(records.back().thread, std::this_thread::get_id());
}

TEST_F(AccessControllerDBConnTest, WritersOnSeveralThreadsNeverEnterAnotherThreadsTransaction)
{
    CStatementLog log;
    constexpr int kWriters = 4, kWrites = 40, kTransactions = 10, kPerTransaction = 5;
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            WaitFor(go);
            for (int i = 0; i < kWrites; ++i) {
                if (!Doorward::ParamsConfigSession::AddParamsConfig(Param(100 + w, std::to_string(i))))
                    ++failures;
                std::vector<ParamsConfigInfo> rows;
                if (!Doorward::ParamsConfigSession::QueryParamsConfig(rows, "writer"))
                    ++failures;
            }
        });
    }
    // Two threads run transactions, so transactions also meet each other.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            WaitFor(go);
            for (int n = 0; n < kTransactions; ++n) {
                if (!Doorward::ParamsConfigSession::BeginTransaction()) {
                    ++failures;
                    continue;
                }
                for (int i = 0; i < kPerTransaction; ++i)
                    if (!Doorward::ParamsConfigSession::AddParamsConfig(Param(200 + t, "batch", "tx")))
                        ++failures;
                if (!Doorward::ParamsConfigSession::CommitTransaction())
                    ++failures;
            }
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(ExpectNoInterleaving(ConnRecords(log, DBPath())), 2 * kTransactions);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(CountRows("ParamsConfig"), kWriters * kWrites + 2 * kTransactions * kPerTransaction);
}

TEST_F(AccessControllerDBConnTest, NestedBeginsCommitOnceAtTheOutermostCommit)
{
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    CStatementLog log;
    // Two families bracket one batch, as the access-group manager does.
    ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
    ASSERT_TRUE(Doorward::EventDBSession::BeginTransaction());
    ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(1, "a")));
    EXPECT_TRUE(Doorward::ParamsConfigSession::CommitTransaction());
    EXPECT_TRUE(conn->InOwnTransaction());
    EXPECT_EQ(CountRows("ParamsConfig"), 0) << "the inner commit must not commit";
    ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(2, "b")));
    EXPECT_TRUE(Doorward::EventDBSession::CommitTransaction());
    EXPECT_FALSE(conn->InOwnTransaction());
    EXPECT_EQ(CountRows("ParamsConfig"), 2);
    // A commit with nothing open is harmless.
    EXPECT_TRUE(Doorward::ParamsConfigSession::CommitTransaction());

    int begins = 0, commits = 0;
    for (const StatementRecord& r : ConnRecords(log, DBPath())) {
        if (r.op == Op::Begin && r.depth == 0)
            ++begins;
        if (r.op == Op::Commit && r.depth > 0)
            ++commits;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(commits, 1);
}

// Only the thread that began a transaction can end it: a commit from another is refused (and
// logged) and leaves it open and whole.
std::string ThreadText(std::thread::id id)
{
    std::ostringstream out;
    out << id;
    return out.str();
}

// True when an entry of the level holds every one of the parts.
bool Logged(const Keel::Testing::LogCapture& log, Keel::details::LogLevel level, const std::vector<std::string>& parts)
{
    for (const auto& entry : log.Entries()) {
        if (entry.level != level)
            continue;
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& part) { return entry.text.find(part) != std::string::npos; }))
            return true;
    }
    return false;
}

// A statement that waits long for the lock says which thread holds it, and then runs.
TEST_F(AccessControllerDBConnTest, ALongWaitForTheLockNamesItsHolder)
{
    Keel::Testing::LogCapture log;
    ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
    const std::string holder = ThreadText(std::this_thread::get_id());
    std::atomic<bool> added{false};
    std::thread waiter([&] { added = Doorward::ParamsConfigSession::AddParamsConfig(Param(2, "b")); });
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CAccessControllerDBConn::kLongWaitMs * 4);
    bool told = false;
    while (!told && std::chrono::steady_clock::now() < deadline) {
        told = Logged(log, Keel::details::LogLevel::Warn, {"held by thread " + holder + " in a transaction"});
        if (!told)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(told) << "no log named the holder";
    EXPECT_FALSE(added.load());
    EXPECT_TRUE(Doorward::ParamsConfigSession::CommitTransaction());
    waiter.join();
    EXPECT_TRUE(added.load());
    EXPECT_EQ(CountRows("ParamsConfig"), 1);
}

TEST_F(AccessControllerDBConnTest, CommitFromAnotherThreadIsRefusedAndLeavesTheTransactionOpen)
{
    Keel::Testing::LogCapture log;
    ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
    ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(1, "a")));
    bool otherCommit = true;
    std::string otherThread;
    std::thread other([&] {
        otherThread = ThreadText(std::this_thread::get_id());
        otherCommit = Doorward::ParamsConfigSession::CommitTransaction();
    });
    other.join();
    EXPECT_FALSE(otherCommit);
    EXPECT_TRUE(
        Logged(log, Keel::details::LogLevel::Error,
               {"commit from thread " + otherThread, "belongs to thread " + ThreadText(std::this_thread::get_id())}));
    EXPECT_TRUE(CAccessControllerDBConn::Instance()->InOwnTransaction());
    EXPECT_EQ(CountRows("ParamsConfig"), 0);
    EXPECT_TRUE(Doorward::ParamsConfigSession::CommitTransaction());
    EXPECT_EQ(CountRows("ParamsConfig"), 1);
}

TEST_F(AccessControllerDBConnTest, FailureInsideTransactionRollsBackEverything)
{
    struct Row {
        const char* name;
        Op failingOp;
        std::function<bool()> failingCall;
    };
    const std::vector<Row> rows = {
        {"failing insert", Op::Execute, [] { return Doorward::ParamsConfigSession::AddParamsConfig(Param(9, "x")); }},
        {"failing query", Op::Query,
         [] {
             std::vector<ParamsConfigInfo> v;
             return Doorward::ParamsConfigSession::QueryParamsConfig(v, "");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(1, "kept before")));

        ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
        ASSERT_TRUE(Doorward::ParamsConfigSession::BeginTransaction());
        ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(2, "first")));
        ASSERT_TRUE(Doorward::ParamsConfigSession::ModifyParamsContent(Param(1, "changed")));
        Rowvault::Testing::FailNext(row.failingOp, "ParamsConfig", SQLITE_IOERR);
        EXPECT_FALSE(row.failingCall());
        {
            // Later statements of a failed transaction never reach the engine.
            CStatementLog log;
            EXPECT_FALSE(Doorward::ParamsConfigSession::AddParamsConfig(Param(3, "after the failure")));
            EXPECT_TRUE(ConnRecords(log, DBPath()).empty());
        }
        EXPECT_FALSE(Doorward::ParamsConfigSession::CommitTransaction()) << "inner commit of a failed transaction";
        EXPECT_FALSE(Doorward::ParamsConfigSession::CommitTransaction()) << "outermost commit of a failed transaction";

        std::vector<ParamsConfigInfo> stored;
        ASSERT_TRUE(Doorward::ParamsConfigSession::QueryParamsConfig(stored, ""));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].ParamsContent, "kept before");
        // The connection is sound again afterwards.
        EXPECT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(4, "later")));
        EXPECT_EQ(CountRows("ParamsConfig"), 2);
    }
}

TEST_F(AccessControllerDBConnTest, BatchJoinsTheCallersTransactionAndFailsItWhole)
{
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    RefuseRowsWhere("ParamsConfig", "INSERT", "NEW.ParamsContent = 'bad'");
    const std::string sql = "INSERT INTO ParamsConfig VALUES(?, ?, ?)";

    ASSERT_TRUE(conn->Begin());
    ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(Param(1, "caller's own")));
    EXPECT_TRUE(conn->ExecuteBatch(sql, {{2, "good", ""}, {3, "good", ""}}));
    EXPECT_TRUE(conn->InOwnTransaction()) << "a joined batch must not end the caller's transaction";
    EXPECT_FALSE(conn->ExecuteBatch(sql, {{4, "good", ""}, {5, "bad", ""}}));
    EXPECT_FALSE(conn->Commit());
    EXPECT_EQ(CountRows("ParamsConfig"), 0);

    EXPECT_TRUE(conn->ExecuteBatch(sql, {{6, "good", ""}, {7, "good", ""}}));
    EXPECT_EQ(CountRows("ParamsConfig"), 2);
}

// A body that fails inside RunUndoable loses what it wrote and nothing more: the row written
// before it stays in the caller's transaction, which goes on sound to its commit.
TEST_F(AccessControllerDBConnTest, AFailedUndoableBodyLosesOnlyItsOwnRows)
{
    using Doorward::ParamsConfigSession::AddParamsConfig;
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    RefuseRowsWhere("ParamsConfig", "INSERT", "NEW.ParamsContent = 'refused'");
    struct Row {
        const char* name;
        bool statementFails; // else the body answers false after its write
    };
    const Row rows[] = {
        {"the body answers false after its write", false},
        {"a later statement of the body is refused", true},
    };
    const auto stored = [this](const char* content) {
        return CountRows("ParamsConfig", "ParamsContent = ?", {Rowvault::CSQLite3Value(std::string(content))});
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        ASSERT_TRUE(conn->Begin());
        ASSERT_TRUE(AddParamsConfig(Param(1, "before")));
        bool wrote = false;
        EXPECT_FALSE(conn->RunUndoable([&] {
            wrote = AddParamsConfig(Param(2, "undone"));
            return row.statementFails && AddParamsConfig(Param(3, "refused"));
        }));
        EXPECT_TRUE(wrote);
        EXPECT_TRUE(conn->InOwnTransaction());
        EXPECT_TRUE(AddParamsConfig(Param(4, "after"))) << "the transaction was left failed";
        EXPECT_TRUE(conn->Commit());
        EXPECT_FALSE(conn->InOwnTransaction());
        EXPECT_EQ(stored("before"), 1);
        EXPECT_EQ(stored("undone"), 0) << "the failed body's row was kept";
        EXPECT_EQ(stored("after"), 1);
        EXPECT_EQ(CountRows("ParamsConfig"), 2);
    }
}

} // namespace
