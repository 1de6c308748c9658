#include "Rowvault/Hooks.h"
#include "Rowvault/Testing.h"

#include <sqlite3.h>

#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <set>

namespace Rowvault {
namespace Testing {

struct CStatementLog::Impl {
    mutable std::mutex mutex;
    std::vector<StatementRecord> records;
};

namespace {

struct Rule {
    bool anyOp = true;
    Op op = Op::Open;
    std::string match;
    int code = 0;
    std::string text;
    int remaining = 0;
};

struct StreamRule {
    std::string match;
    int rows = 0;
    int code = 0;
};

struct State {
    std::mutex mutex;
    std::list<Rule> rules;
    std::list<StreamRule> streamRules;
    int latencyMs = 0;
    std::optional<std::string> staticKey;
    std::set<CStatementLog*> logs;
    std::function<void(const StatementRecord&)> hook;
};

State& S()
{
    static State state;
    return state;
}

} // namespace

void RecordForLogs(const StatementRecord& record)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (CStatementLog* log : s.logs) {
        std::lock_guard<std::mutex> logLock(log->m_impl->mutex);
        log->m_impl->records.push_back(record);
    }
}

CStatementLog::CStatementLog() : m_impl(new Impl)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.logs.insert(this);
}

CStatementLog::~CStatementLog()
{
    {
        State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.logs.erase(this);
    }
    delete m_impl;
}

std::vector<StatementRecord> CStatementLog::Records() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->records;
}

void CStatementLog::Clear()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->records.clear();
}

namespace {

// A rule for any call (anyOp) or for calls of op only.
void AddRule(bool anyOp, Op op, const std::string& match, int code, const std::string& text, int count)
{
    if (count <= 0)
        return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Rule r;
    r.anyOp = anyOp;
    r.op = op;
    r.match = match;
    r.code = code;
    r.text = text;
    r.remaining = count;
    s.rules.push_back(r);
}

} // namespace

void FailNext(const std::string& match, int code, const std::string& text, int count)
{
    AddRule(true, Op::Open, match, code, text, count);
}

void FailNext(Op op, const std::string& match, int code, const std::string& text, int count)
{
    AddRule(false, op, match, code, text, count);
}

void FailStreamAfter(const std::string& match, int rows, int code)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.streamRules.push_back(StreamRule{match, rows < 0 ? 0 : rows, code});
}

void ClearFailures()
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.rules.clear();
    s.streamRules.clear();
}

void SetLatency(int milliseconds)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.latencyMs = milliseconds > 0 ? milliseconds : 0;
}

void SetStaticKey(const std::string& key)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.staticKey = key;
}

void ClearStaticKey()
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.staticKey.reset();
}

void SetCallHook(std::function<void(const StatementRecord&)> hook)
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hook = std::move(hook);
}

void Reset()
{
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.rules.clear();
    s.streamRules.clear();
    s.latencyMs = 0;
    s.staticKey.reset();
    s.hook = nullptr;
}

} // namespace Testing

namespace detail {

using Testing::S;

bool TakeFailure(Testing::Op op, const std::string& subject, Injected& out)
{
    Testing::State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.rules.begin(); it != s.rules.end(); ++it) {
        if (op == Testing::Op::Rollback)
            break; // a rollback is the way out of a failure; it is never made to fail
        if (!it->anyOp && it->op != op)
            continue;
        if (!it->match.empty() && subject.find(it->match) == std::string::npos)
            continue;
        out.code = it->code;
        out.text = it->text.empty() ? TextOf(it->code, nullptr) : it->text;
        if (--it->remaining <= 0)
            s.rules.erase(it);
        return true;
    }
    return false;
}

bool TakeStreamFailure(const std::string& sql, int& rows, Injected& out)
{
    Testing::State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.streamRules.begin(); it != s.streamRules.end(); ++it) {
        if (sql.find(it->match) == std::string::npos)
            continue;
        rows = it->rows;
        out.code = it->code;
        out.text = TextOf(it->code, nullptr);
        s.streamRules.erase(it);
        return true;
    }
    return false;
}

void ApplyLatency()
{
    int ms;
    {
        Testing::State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        ms = s.latencyMs;
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool LogActive()
{
    Testing::State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.logs.empty() || static_cast<bool>(s.hook);
}

void Record(Testing::Op op, const std::string& path, const std::string& sql, int result, int depth)
{
    if (!LogActive())
        return;
    Testing::StatementRecord r{op, path, sql, std::this_thread::get_id(), result, depth};
    Testing::RecordForLogs(r);
    std::function<void(const Testing::StatementRecord&)> hook;
    {
        Testing::State& s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        hook = s.hook;
    }
    if (hook)
        hook(r);
}

bool StaticKeyOverride(std::string& key)
{
    Testing::State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.staticKey)
        return false;
    key = *s.staticKey;
    return true;
}

std::string TextOf(int code, const char* engineText)
{
    // Callers tell a keyed file from a damaged one by this exact text; engines word it
    // differently from version to version.
    if ((code & 0xFF) == SQLITE_NOTADB)
        return "file is encrypted or is not a database";
    if (engineText && *engineText)
        return engineText;
    return sqlite3_errstr(code);
}

} // namespace detail
} // namespace Rowvault
