#include "RowvaultFixture.h"
#include "ScopedUmask.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using Rowvault::Testing::Op;
using RowvaultTest::CRowvaultTest;

namespace {

const char kNotADatabase[] = "file is encrypted or is not a database";

std::string FileHead(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(n, '\0');
    in.read(&head[0], static_cast<std::streamsize>(n));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// Restores an environment variable when the test ends.
class CEnvGuard {
public:
    explicit CEnvGuard(const char* name) : m_name(name)
    {
        const char* v = std::getenv(name);
        m_had = v != nullptr;
        if (v)
            m_value = v;
    }
    ~CEnvGuard()
    {
        if (m_had)
            setenv(m_name.c_str(), m_value.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_value;
    bool m_had = false;
};

} // namespace

// Nested begins join the open transaction, the first commit ends it, and a commit or rollback
// with nothing open is harmless. Each step's effect is checked from a second connection.
TEST_F(CRowvaultTest, TransactionSteps)
{
    struct Row {
        const char* name;
        std::vector<std::string> steps; // B C R: Begin Commit Rollback (each must return true);
                                        // X: insert a row; V<n>: another connection sees n rows;
                                        // T<0|1>: InTransaction
    };
    const Row rows[] = {
        {"begin begin commit commit", {"B", "X", "T1", "B", "X", "V0", "C", "T0", "V2", "C", "T0", "V2"}},
        {"commit without begin", {"C", "X", "V1", "C", "V1"}},
        {"rollback drops the nested whole", {"B", "X", "B", "X", "R", "T0", "V0", "C", "V0"}},
        {"rollback without begin", {"R", "X", "V1"}},
        {"begin after commit starts anew", {"B", "X", "C", "B", "X", "V1", "R", "V1"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = PathOf("tx" + std::to_string(n++));
        MakeDb(path, {"CREATE TABLE t(v INTEGER)"});
        CSQLite3Conn conn, other;
        conn.Open(path, true, "");
        other.Open(path, true, "");
        for (const std::string& step : row.steps) {
            SCOPED_TRACE(step);
            switch (step[0]) {
            case 'B':
                EXPECT_TRUE(conn.Begin());
                break;
            case 'C':
                EXPECT_TRUE(conn.Commit());
                break;
            case 'R':
                EXPECT_TRUE(conn.Rollback());
                break;
            case 'X':
                conn.Execute("INSERT INTO t VALUES (?)", {1});
                break;
            case 'V':
                EXPECT_EQ(std::atoi(step.c_str() + 1), CountRows(other, "t"));
                break;
            case 'T':
                EXPECT_EQ(step[1] == '1', conn.InTransaction());
                break;
            }
        }
    }
}

TEST_F(CRowvaultTest, ClosedConnectionFailsWithoutCrashing)
{
    CSQLite3Conn conn; // never opened
    EXPECT_FALSE(conn.IsOpen());
    EXPECT_EQ(nullptr, conn.GetConnectPtr());
    EXPECT_FALSE(conn.Begin());
    EXPECT_FALSE(conn.Commit());
    EXPECT_FALSE(conn.Rollback());
    try {
        conn.Execute("CREATE TABLE t(v)");
        ADD_FAILURE() << "Execute on a closed connection must throw";
    } catch (const CSQlite3Error& e) {
        EXPECT_EQ(SQLITE_MISUSE, e.GetErrorCode());
    }

    // A failed query leaves no row behind from an earlier fill.
    const std::string path = PathOf("db");
    CSQLite3Conn open;
    open.Open(path, true, "");
    CSQLite3Recordset rs;
    open.Query("SELECT 1 AS one", rs);
    ASSERT_FALSE(rs.IsEOF());
    open.Close();
    EXPECT_THROW(open.Query("SELECT 1", rs), CSQlite3Error);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(0, rs.GetFieldCount());
    EXPECT_EQ(0, rs.GetInt(0));
}

TEST_F(CRowvaultTest, OpenCreatesTheFileAndConnectionsReopen)
{
    const std::string path = PathOf("created");
    ASSERT_NE(0, access(path.c_str(), F_OK));
    CSQLite3Conn conn;
    EXPECT_TRUE(conn.Open(path, true, ""));
    EXPECT_EQ(0, access(path.c_str(), F_OK));
    EXPECT_EQ(path, conn.GetPath());
    conn.Execute("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('kept');");

    conn.Close();
    conn.Close(); // twice is harmless
    EXPECT_FALSE(conn.IsOpen());
    EXPECT_THROW(conn.Execute("SELECT 1"), CSQlite3Error);

    EXPECT_TRUE(conn.Open(path, true, ""));
    CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t", rs);
    EXPECT_EQ("kept", rs.GetString(0));

    // Opening another file on an open connection moves it there.
    conn.Open(PathOf("second"), true, "");
    EXPECT_THROW(conn.Query("SELECT v FROM t", rs), CSQlite3Error);

    // A path that cannot be created fails as the wrapper's error, leaving the connection closed.
    EXPECT_THROW(conn.Open(PathOf("no-such-folder/db"), true, ""), CSQlite3Error);
    EXPECT_FALSE(conn.IsOpen());
}

// A database file the engine creates, and its journal, are the owner's alone whatever the
// umask; a file that was there keeps its mode; a file that could not be opened is not left.
TEST_F(CRowvaultTest, CreatedFilesAreTheOwnersAlone)
{
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const DoorwardTest::CScopedUmask umask(mask);
        const std::string path = PathOf("private" + std::to_string(mask));
        CSQLite3Conn conn;
        ASSERT_TRUE(conn.Open(path, true, ""));
        EXPECT_EQ(0600, DoorwardTest::ModeOf(path));
        ASSERT_TRUE(conn.Begin());
        conn.Execute("CREATE TABLE t(v TEXT); INSERT INTO t VALUES ('x');");
        EXPECT_EQ(0600, DoorwardTest::ModeOf(path + "-journal")) << "the journal takes the file's mode";
        ASSERT_TRUE(conn.Commit());
        conn.Close();
        ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
        ASSERT_TRUE(conn.Open(path, true, ""));
        conn.Close();
        EXPECT_EQ(0640, DoorwardTest::ModeOf(path));
    }
}

// The key rules of Open: which key applies for each flag and key, and the one text that
// tells a keyed file opened without its key.
TEST_F(CRowvaultTest, KeyRules)
{
    struct Row {
        const char* name;
        const char* createKey; // static key when the file is made (flag true, empty key)
        const char* staticKey; // static key when it is opened again
        bool useKey;
        const char* key;
        bool opens;
    };
    const Row rows[] = {
        {"keyed file, flag false", "k-one", "k-one", false, "", false},
        {"keyed file, flag false ignores a given key", "k-one", "k-one", false, "k-one", false},
        {"keyed file, static key", "k-one", "k-one", true, "", true},
        {"keyed file, given key beats an empty static key", "k-one", "", true, "k-one", true},
        {"keyed file, wrong static key", "k-one", "k-two", true, "", false},
        {"keyed file, wrong given key", "k-one", "k-one", true, "k-two", false},
        {"plain file, flag false", "", "k-one", false, "", true},
        {"plain file, empty static key", "", "", true, "", true},
        {"plain file, static key", "", "k-one", true, "", false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = PathOf("key" + std::to_string(n++));
        Rowvault::Testing::SetStaticKey(row.createKey);
        MakeDb(path, {"CREATE TABLE t(v TEXT)", "INSERT INTO t VALUES ('secret row')"});
        const std::string head = FileHead(path, 16);
        EXPECT_EQ(*row.createKey == '\0', head == std::string("SQLite format 3\0", 16)) << "file keyed as asked";

        Rowvault::Testing::SetStaticKey(row.staticKey);
        CSQLite3Conn conn;
        try {
            conn.Open(path, row.useKey, row.key);
            EXPECT_TRUE(row.opens);
            CSQLite3Recordset rs;
            conn.Query("SELECT v FROM t", rs);
            EXPECT_EQ("secret row", rs.GetString(0));
        } catch (const CSQlite3Error& e) {
            EXPECT_FALSE(row.opens) << e.GetErrorMessage();
            EXPECT_EQ(SQLITE_NOTADB, e.GetErrorCode());
            EXPECT_STREQ(kNotADatabase, e.what());
            EXPECT_FALSE(conn.IsOpen());
        }
    }
}

// Without a test override the static key is the installation's: made once in the data
// folder, stable, and applied to new files; an empty environment override selects plain files.
TEST_F(CRowvaultTest, StaticKeyComesFromTheInstallation)
{
    CEnvGuard guard("DOORWARD_DB_KEY");
    unsetenv("DOORWARD_DB_KEY");
    Rowvault::Testing::ClearStaticKey();
    std::string first, second;
    CSQLite3Conn::GetStaticKey(first);
    CSQLite3Conn::GetStaticKey(second);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    const std::string keyed = PathOf("keyed");
    MakeDb(keyed, {"CREATE TABLE t(v)"});
    CSQLite3Conn conn;
    EXPECT_TRUE(conn.Open(keyed, true, first)); // the same key, given explicitly
    try {
        CSQLite3Conn probe;
        probe.Open(keyed, false, "");
        ADD_FAILURE() << "a keyed file must not open without its key";
    } catch (const CSQlite3Error& e) {
        EXPECT_STREQ(kNotADatabase, e.what());
    }

    setenv("DOORWARD_DB_KEY", "", 1);
    std::string plain = "x";
    CSQLite3Conn::GetStaticKey(plain);
    EXPECT_EQ("", plain);
    const std::string plainPath = PathOf("plain");
    MakeDb(plainPath, {"CREATE TABLE t(v)"});
    EXPECT_EQ(std::string("SQLite format 3\0", 16), FileHead(plainPath, 16));
}

// Statements from several threads on one connection run one at a time, none lost.
TEST_F(CRowvaultTest, ThreadsShareOneConnection)
{
    const std::string path = PathOf("shared");
    CSQLite3Conn conn;
    conn.Open(path, true, "");
    conn.Execute("CREATE TABLE t(worker INTEGER, n INTEGER)");

    Rowvault::Testing::CStatementLog log;
    constexpr int kThreads = 8, kRows = 40;
    std::vector<std::thread> threads;
    std::vector<int> seen(kThreads, -1);
    std::vector<std::string> errors(kThreads);
    for (int w = 0; w < kThreads; ++w) {
        threads.emplace_back([&, w] {
            try {
                for (int i = 0; i < kRows; ++i) {
                    conn.Execute("INSERT INTO t VALUES (?, ?)", {w, i});
                    CSQLite3Recordset rs;
                    conn.Query("SELECT count(*) FROM t WHERE worker = ?", {w}, rs);
                    if (rs.GetInt(0) != i + 1)
                        throw CSQlite3Error(0, "own rows lost");
                }
                CSQLite3Recordset rs;
                conn.Query("SELECT count(*) FROM t WHERE worker = ?", {w}, rs);
                seen[static_cast<size_t>(w)] = rs.GetInt(0);
            } catch (const CSQlite3Error& e) {
                errors[static_cast<size_t>(w)] = e.GetErrorMessage();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int w = 0; w < kThreads; ++w) {
        EXPECT_EQ("", errors[static_cast<size_t>(w)]) << "worker " << w;
        EXPECT_EQ(kRows, seen[static_cast<size_t>(w)]) << "worker " << w;
    }
    EXPECT_EQ(kThreads * kRows, CountRows(conn, "t"));

    std::set<std::thread::id> writers;
    for (const auto& r : log.Records()) {
        if (r.op == Op::Execute && r.result == SQLITE_OK)
            writers.insert(r.thread);
    }
    EXPECT_EQ(static_cast<size_t>(kThreads), writers.size());
}

// A transaction is the connection's: another thread's statement joins it and goes with it.
TEST_F(CRowvaultTest, TransactionBelongsToTheConnection)
{
    const std::string path = PathOf("owned");
    CSQLite3Conn conn;
    conn.Open(path, true, "");
    conn.Execute("CREATE TABLE t(v INTEGER)");

    Rowvault::Testing::CStatementLog log;
    ASSERT_TRUE(conn.Begin());
    std::thread worker([&] { conn.Execute("INSERT INTO t VALUES (?)", {7}); });
    worker.join();
    EXPECT_EQ(1, CountRows(conn, "t"));
    ASSERT_TRUE(conn.Rollback());
    EXPECT_EQ(0, CountRows(conn, "t"));

    bool found = false;
    for (const auto& r : log.Records()) {
        if (r.op == Op::Execute && r.sql.find("INSERT") != std::string::npos) {
            found = true;
            EXPECT_NE(std::this_thread::get_id(), r.thread);
            EXPECT_EQ(1, r.depth);
        }
    }
    EXPECT_TRUE(found);
}

// The log shows the statement texts and the transaction depth, never bound values or keys.
TEST_F(CRowvaultTest, StatementLogRecordsTextsAndDepthOnly)
{
    const std::string path = PathOf("logged");
    Rowvault::Testing::CStatementLog log;
    CSQLite3Conn conn;
    conn.Open(path, true, "key-that-must-not-show");
    conn.Execute("CREATE TABLE t(v TEXT)");
    conn.Begin();
    conn.Execute("INSERT INTO t VALUES (?)", {"value-that-must-not-show"});
    conn.Begin();
    CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t WHERE v = ?", {"value-that-must-not-show"}, rs);
    conn.Commit();
    conn.Commit();
    EXPECT_THROW(conn.Execute("INSERT INTO missing VALUES (1)"), CSQlite3Error);

    struct Expected {
        Op op;
        const char* sql;
        int depth;
        bool ok;
    };
    const Expected expected[] = {
        {Op::Open, "", 0, true},
        {Op::Execute, "CREATE TABLE t(v TEXT)", 0, true},
        {Op::Begin, "BEGIN", 0, true},
        {Op::Execute, "INSERT INTO t VALUES (?)", 1, true},
        {Op::Begin, "BEGIN", 1, true},
        {Op::Query, "SELECT v FROM t WHERE v = ?", 2, true},
        {Op::Commit, "COMMIT", 2, true},
        {Op::Commit, "COMMIT", 0, true},
        {Op::Execute, "INSERT INTO missing VALUES (1)", 0, false},
    };
    const auto records = log.Records();
    ASSERT_EQ(std::size(expected), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].op, records[i].op);
        EXPECT_EQ(expected[i].sql, records[i].sql);
        EXPECT_EQ(expected[i].depth, records[i].depth);
        EXPECT_EQ(expected[i].ok, records[i].result == SQLITE_OK);
        EXPECT_EQ(path, records[i].path);
        EXPECT_EQ(std::this_thread::get_id(), records[i].thread);
        EXPECT_EQ(std::string::npos, records[i].sql.find("must-not-show"));
    }
}

// Scripted failures: the right call fails, with the given code and text, the given number of
// times, and then the calls run again.
TEST_F(CRowvaultTest, FailNext)
{
    enum Call { kOpen, kInsert, kSelect, kBegin, kCommit };
    struct Row {
        const char* name;
        bool anyOp;
        Op op;
        const char* match;
        int code;
        const char* text;
        int count;
        Call call;
        const char* expectedText;
    };
    const Row rows[] = {
        {"open refused as a keyed file", false, Op::Open, "", SQLITE_NOTADB, "", 1, kOpen, kNotADatabase},
        {"busy insert, matched by text", true, Op::Open, "INSERT", SQLITE_BUSY, "database is locked", 2, kInsert,
         "database is locked"},
        {"query, engine text for the code", false, Op::Query, "", SQLITE_IOERR, "", 1, kSelect, "disk I/O error"},
        {"begin refused", true, Op::Open, "BEGIN", SQLITE_BUSY, "", 1, kBegin, nullptr},
        {"commit refused rolls back", true, Op::Open, "COMMIT", SQLITE_FULL, "", 2, kCommit, nullptr},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rowvault::Testing::ClearFailures();
        const std::string path = PathOf("fail" + std::to_string(n++));
        MakeDb(path, {"CREATE TABLE t(v INTEGER)"});
        CSQLite3Conn conn;
        if (row.call != kOpen)
            conn.Open(path, true, "");
        if (row.anyOp)
            Rowvault::Testing::FailNext(row.match, row.code, row.text, row.count);
        else
            Rowvault::Testing::FailNext(row.op, row.match, row.code, row.text, row.count);

        // Unmatched calls are not taken by the rule.
        if (row.call == kInsert) {
            CSQLite3Recordset rs;
            EXPECT_NO_THROW(conn.Query("SELECT count(*) FROM t", rs));
        }

        const int calls = row.count + 1;
        int failures = 0;
        for (int i = 0; i < calls; ++i) {
            bool ok = true;
            try {
                switch (row.call) {
                case kOpen:
                    conn.Open(path, true, "");
                    break;
                case kInsert:
                    conn.Execute("INSERT INTO t VALUES (?)", {i});
                    break;
                case kSelect: {
                    CSQLite3Recordset rs;
                    conn.Query("SELECT v FROM t", rs);
                    break;
                }
                case kBegin:
                    ok = conn.Begin();
                    conn.Rollback();
                    break;
                case kCommit:
                    ASSERT_TRUE(conn.Begin());
                    conn.Execute("INSERT INTO t VALUES (?)", {i});
                    ok = conn.Commit();
                    EXPECT_FALSE(conn.InTransaction());
                    break;
                }
            } catch (const CSQlite3Error& e) {
                ok = false;
                EXPECT_EQ(row.code, e.GetErrorCode());
                EXPECT_STREQ(row.expectedText, e.what());
            }
            EXPECT_EQ(i >= row.count, ok) << "call " << i;
            failures += ok ? 0 : 1;
        }
        EXPECT_EQ(row.count, failures);
        if (row.call == kCommit) {
            // Only the commit that succeeded kept its row.
            EXPECT_EQ(1, CountRows(conn, "t"));
        }
    }
}

TEST_F(CRowvaultTest, StatementTexts)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("texts"), true, "");

    // Plain text may hold several statements.
    conn.Execute("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (1);\n INSERT INTO t VALUES (2); -- done");
    EXPECT_EQ(2, CountRows(conn, "t"));
    EXPECT_EQ(1, conn.GetChanges());

    struct Row {
        const char* name;
        const char* sql;
        std::vector<CSQLite3Value> params;
        int code;
    };
    const Row rows[] = {
        {"second statement beside bound values", "INSERT INTO t VALUES (?); DELETE FROM t", {3}, SQLITE_MISUSE},
        {"too few values", "INSERT INTO t VALUES (?)", {}, SQLITE_RANGE},
        {"too many values", "INSERT INTO t VALUES (?)", {1, 2}, SQLITE_RANGE},
        {"syntax error", "INSERT INTO t VALUES (", {}, SQLITE_ERROR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            conn.Execute(row.sql, row.params);
            ADD_FAILURE() << "must throw";
        } catch (const CSQlite3Error& e) {
            EXPECT_EQ(row.code, e.GetErrorCode()) << e.what();
        }
        EXPECT_EQ(2, CountRows(conn, "t")) << "nothing ran";
    }

    // A bound statement reports its changes.
    conn.Execute("UPDATE t SET v = v + ?", {10});
    EXPECT_EQ(2, conn.GetChanges());
    // A query of two statements is refused rather than half answered.
    CSQLite3Recordset rs;
    EXPECT_THROW(conn.Query("SELECT 1; SELECT 2", rs), CSQlite3Error);
}

// A query run again by its text is answered anew each time: with the values of this run, after
// rows and columns changed, after a failed run, on the file opened last, and without holding a
// read of the file that would keep another connection from writing.
TEST_F(CRowvaultTest, RepeatedQueriesAnswerForTheirOwnRun)
{
    const std::string sql = "SELECT * FROM t WHERE k = ? ORDER BY v";
    const auto values = [&](CSQLite3Conn& conn, const std::string& key) {
        CSQLite3Recordset rs;
        conn.Query(sql, {key}, rs);
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.Next())
            out.push_back(rs.GetString("v"));
        return out;
    };
    MakeDb(PathOf("a"), {"CREATE TABLE t(k TEXT, v TEXT)", "INSERT INTO t VALUES ('x', '1'), ('x', '2'), ('y', '3')"});
    MakeDb(PathOf("b"), {"CREATE TABLE t(k TEXT, v TEXT)", "INSERT INTO t VALUES ('x', 'b')"});
    CSQLite3Conn conn;
    conn.Open(PathOf("a"), true, "");
    EXPECT_EQ(values(conn, "x"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(values(conn, "y"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(values(conn, "z"), (std::vector<std::string>{}));

    // Another connection writes between two runs: it is not kept out, and the next run sees it.
    {
        CSQLite3Conn writer;
        writer.Open(PathOf("a"), true, "");
        writer.Execute("BEGIN IMMEDIATE; INSERT INTO t VALUES ('y', '4'); COMMIT");
    }
    EXPECT_EQ(values(conn, "y"), (std::vector<std::string>{"3", "4"}));

    // The table made anew with one more column: the run reads the new shape.
    conn.Execute("DROP TABLE t; CREATE TABLE t(k TEXT, extra TEXT, v TEXT); INSERT INTO t VALUES ('y', '-', '5')");
    EXPECT_EQ(values(conn, "y"), (std::vector<std::string>{"5"}));

    // A run with the wrong number of values fails and leaves nothing behind for the next one.
    CSQLite3Recordset rs;
    EXPECT_THROW(conn.Query(sql, {}, rs), CSQlite3Error);
    EXPECT_EQ(values(conn, "y"), (std::vector<std::string>{"5"}));

    // Reopened on another file: its rows, not the first file's.
    conn.Open(PathOf("b"), true, "");
    EXPECT_EQ(values(conn, "x"), (std::vector<std::string>{"b"}));
    conn.Close();
    EXPECT_THROW(values(conn, "x"), CSQlite3Error);
}

// The raw calls of callers go to the same engine as the wrapper, and that engine is the
// keyed one: plain libsqlite3 must not be in the process beside it.
TEST_F(CRowvaultTest, OnlyTheKeyedEngineIsLoaded)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    bool cipher = false, plain = false;
    while (std::getline(maps, line)) {
        if (line.find("libsqlcipher") != std::string::npos)
            cipher = true;
        if (line.find("libsqlite3.so") != std::string::npos)
            plain = true;
    }
    EXPECT_TRUE(cipher);
    EXPECT_FALSE(plain);

    CSQLite3Conn conn;
    conn.Open(PathOf("engine"), true, "");
    CSQLite3Recordset rs;
    conn.Query("PRAGMA cipher_version", rs);
    EXPECT_FALSE(rs.GetString(0).empty());

    // Raw prepared statements on the wrapper's handle, as face files use them.
    conn.Execute("CREATE TABLE f(id TEXT, b BLOB)");
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn.GetConnectPtr(), "INSERT INTO f VALUES ('x', ?)", -1, &stmt, nullptr));
    const unsigned char bytes[] = {1, 0, 2};
    EXPECT_EQ(SQLITE_OK, sqlite3_bind_blob(stmt, 1, bytes, 3, SQLITE_STATIC));
    EXPECT_EQ(SQLITE_DONE, sqlite3_step(stmt));
    sqlite3_finalize(stmt);
    conn.Query("SELECT b FROM f", rs);
    int len = 0;
    const unsigned char* got = rs.GetBlob(0, &len);
    ASSERT_EQ(3, len);
    EXPECT_EQ(0, memcmp(bytes, got, 3));
}
