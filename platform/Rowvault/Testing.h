#pragma once

// Test hooks of the SQLite wrapper. Only tests and the stand-in host include this; the
// module's own code never does.
//
// State the wrapper keeps, all of it listed here:
//  - the static key: from Keel's secrets (key file or environment), or the override below;
//  - per connection: engine handle, path, recursive lock, transaction depth;
//  - process-wide, for tests: fault rules, latency, active statement logs.

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Rowvault {
namespace Testing {

enum class Op { Open, Execute, Query, Begin, Commit, Rollback };

// One wrapper call. Bound values are never recorded (they may be secrets), nor keys.
struct StatementRecord {
    Op op;
    std::string path; // the connection's file
    std::string sql;  // statement text; "BEGIN"/"COMMIT"/"ROLLBACK" for those calls, "" for Open
    std::thread::id thread;
    int result; // engine result code: 0 on success
    int depth;  // transaction depth when the call started (0: none open)
};

// Records every wrapper call of every connection while it lives.
class CStatementLog {
public:
    CStatementLog();
    ~CStatementLog();
    CStatementLog(const CStatementLog&) = delete;
    CStatementLog& operator=(const CStatementLog&) = delete;

    std::vector<StatementRecord> Records() const;
    void Clear();

private:
    friend void RecordForLogs(const StatementRecord&);
    struct Impl;
    Impl* m_impl;
};

// The next `count` calls whose subject contains `match` ("" matches every call) fail with
// `code` and `text` (the engine's text for the code when empty) instead of running. The
// subject of Open is the path; of Execute and Query the SQL; of Begin "BEGIN", of Commit
// "COMMIT". Open, Execute and Query then throw; Begin and Commit return false (a failed
// Commit rolls back, as a real one does).
void FailNext(const std::string& match, int code, const std::string& text = std::string(), int count = 1);
// The same, for calls of one kind only.
void FailNext(Op op, const std::string& match, int code, const std::string& text = std::string(), int count = 1);
// The next streamed query (QueryRows) whose SQL contains `match` fails with `code` after
// handing out `rows` rows, as a read that breaks off in the middle of a table.
void FailStreamAfter(const std::string& match, int rows, int code);
void ClearFailures();

// Every wrapper call takes at least this long (0: no delay).
void SetLatency(int milliseconds);

// Replaces the installation's static key ("" selects plain files) until ClearStaticKey.
void SetStaticKey(const std::string& key);
void ClearStaticKey();

// Calls hook after every wrapper call of every connection (on the calling thread, with no
// lock of the hooks held), for crash tests that stop a process at a chosen call; an empty
// hook removes it.
void SetCallHook(std::function<void(const StatementRecord&)> hook);

// Back to defaults: no fault rules, no latency, no key override, no call hook.
void Reset();

} // namespace Testing
} // namespace Rowvault
