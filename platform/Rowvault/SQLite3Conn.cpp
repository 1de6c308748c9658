#include "Rowvault/SQLite3Conn.h"

#include "Rowvault/EngineValue.h"
#include "Rowvault/Hooks.h"
#include "Rowvault/Statement.h"

#include "Keel/Secrets.h"

#include <sqlite3.h>

#include <algorithm>
#include <type_traits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Rowvault {

using Testing::Op;

namespace {

// Several connections reach one file (creator, query object, parsers); a writer waits for
// another instead of failing at once.
constexpr int kBusyTimeoutMs = 5000;

using detail::EngineError;
using detail::PrepareOne;
using detail::Statement;

void Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<CSQLite3Value>& params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size())) {
        throw CSQlite3Error(SQLITE_RANGE, "statement takes " + std::to_string(expected) + " values, " +
                                              std::to_string(params.size()) + " given");
    }
    const int rc = BindValues(stmt, params);
    if (rc != SQLITE_OK)
        throw EngineError(db, rc);
}

void ReadRows(sqlite3* db, sqlite3_stmt* stmt, std::vector<std::string>& names,
              std::vector<std::vector<CSQLite3Value>>& rows)
{
    if (!stmt)
        return;
    // The columns are read once the first step has run: a kept statement whose tables changed
    // shape is compiled again by that step, and only then names the columns it returns.
    int n = -1;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (n < 0) {
            n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                const char* name = sqlite3_column_name(stmt, i);
                names.push_back(name ? name : "");
            }
        }
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            throw EngineError(db, rc);
        std::vector<CSQLite3Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<long long>(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                const int len = sqlite3_column_bytes(stmt, i);
                row.emplace_back(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(len)));
                break;
            }
            case SQLITE_BLOB: {
                const void* data = sqlite3_column_blob(stmt, i);
                const int len = sqlite3_column_bytes(stmt, i);
                row.push_back(
                    CSQLite3Value::Blob(std::string(static_cast<const char*>(data), static_cast<size_t>(len))));
                break;
            }
            default:
                row.emplace_back();
                break;
            }
        }
        rows.push_back(std::move(row));
    }
}

// A query's whole result read into memory before the statement is handed back.
struct ReadAllRows {
    sqlite3* db;
    std::vector<std::string>& names;
    std::vector<std::vector<CSQLite3Value>>& rows;
    void operator()(sqlite3_stmt* stmt) const { ReadRows(db, stmt, names, rows); }
};

// Enough for the fixed query texts of a store; when more come, the kept ones are let go.
constexpr size_t kMaxPrepared = 64;

} // namespace

int BindValues(sqlite3_stmt* stmt, const std::vector<CSQLite3Value>& params)
{
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size()))
        return SQLITE_RANGE;
    for (size_t i = 0; i < params.size(); ++i) {
        // The values outlive the statement's run.
        const int rc = detail::BindOne(stmt, static_cast<int>(i) + 1, params[i]);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

CSQLite3Conn::~CSQLite3Conn()
{
    Close();
}

void CSQLite3Conn::GetStaticKey(std::string& key)
{
    std::string reason;
    if (!GetStaticKey(key, reason))
        key.clear();
}

bool CSQLite3Conn::GetStaticKey(std::string& key, std::string& reason)
{
    if (detail::StaticKeyOverride(key))
        return true;
    return Keel::Secrets::DatabaseKey(key, reason);
}

bool CSQLite3Conn::StaticKeyFromKeyFile()
{
    std::string ignored;
    const bool overridden = detail::StaticKeyOverride(ignored);
    std::fill(ignored.begin(), ignored.end(), '\0');
    return !overridden && !std::getenv("DOORWARD_DB_KEY");
}

bool CSQLite3Conn::IsOpenOn(const std::string& path) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    struct stat st;
    return m_db && path == m_path && ::stat(path.c_str(), &st) == 0 && st.st_dev == m_fileDev && st.st_ino == m_fileIno;
}

int CSQLite3Conn::SyncDepth() const
{
    // The engine ends a transaction by itself on some failures, and a COMMIT may arrive in
    // a statement text; its own flag is the truth.
    if (!m_db || sqlite3_get_autocommit(m_db))
        m_depth = 0;
    else if (m_depth == 0)
        m_depth = 1;
    return m_depth;
}

void CSQLite3Conn::RequireOpen() const
{
    if (!m_db)
        throw CSQlite3Error(SQLITE_MISUSE, "database is not open");
}

bool CSQLite3Conn::KeyStillHeld(std::string& reason) const
{
    // Writes of a file keyed by the installation's key file stop when that file is gone or
    // changed: what they wrote could not be read at the next start.
    return !m_installationKey || Keel::Secrets::KeysStillHeld(reason);
}

void CSQLite3Conn::RequireKeyForWrite() const
{
    std::string reason;
    if (!KeyStillHeld(reason))
        throw CSQlite3Error(SQLITE_AUTH, reason);
}

bool CSQLite3Conn::Open(const std::string& path, bool useKey, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Close();
    m_path = path;
    detail::ApplyLatency();
    detail::Injected fault;
    if (detail::TakeFailure(Op::Open, path, fault)) {
        detail::Record(Op::Open, path, "", fault.code, 0);
        throw CSQlite3Error(fault.code, fault.text);
    }

    // The key first: an unusable key file is never taken as "no key", and nothing is opened
    // (or created) then.
    std::string applied;
    bool installationKey = false;
    if (useKey) {
        applied = key;
        std::string reason;
        if (applied.empty()) {
            installationKey = StaticKeyFromKeyFile();
            if (!GetStaticKey(applied, reason)) {
                detail::Record(Op::Open, path, "", SQLITE_AUTH, 0);
                throw CSQlite3Error(SQLITE_AUTH, reason);
            }
            installationKey = installationKey && !applied.empty();
        }
    }
    // A file the engine would create is made here first, for its owner alone: the engine keeps
    // an existing file's mode and gives its journals the mode of their database, whatever the
    // umask says.
    bool created = false;
    if (!path.empty() && path != ":memory:") {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            created = true;
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            ::close(fd);
        }
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::fill(applied.begin(), applied.end(), '\0');
        CSQlite3Error error = EngineError(db, rc);
        sqlite3_close_v2(db);
        if (created)
            ::unlink(path.c_str());
        detail::Record(Op::Open, path, "", rc, 0);
        throw error;
    }
    if (!applied.empty())
        rc = sqlite3_key(db, applied.data(), static_cast<int>(applied.size()));
    // The key must not linger in freed memory.
    std::fill(applied.begin(), applied.end(), '\0');
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) {
        // Reading the schema surfaces a wrong or missing key now, not at the first statement.
        // It also makes the engine create the file when it is missing.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        CSQlite3Error error = EngineError(db, rc);
        sqlite3_close_v2(db);
        detail::Record(Op::Open, path, "", rc, 0);
        throw error;
    }
    m_db = db;
    m_depth = 0;
    m_changes = 0;
    m_installationKey = installationKey;
    struct stat st;
    const bool stated = ::stat(path.c_str(), &st) == 0;
    m_fileDev = stated ? st.st_dev : 0;
    m_fileIno = stated ? st.st_ino : 0;
    detail::Record(Op::Open, path, "", SQLITE_OK, 0);
    return true;
}

void CSQLite3Conn::FinalizePrepared()
{
    for (auto& kept : m_prepared)
        sqlite3_finalize(kept.second);
    m_prepared.clear();
}

void CSQLite3Conn::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    FinalizePrepared();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_depth = 0;
    m_installationKey = false;
}

bool CSQLite3Conn::IsOpen() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_db != nullptr;
}

std::string CSQLite3Conn::GetPath() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_path;
}

sqlite3* CSQLite3Conn::GetConnectPtr() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_db;
}

int CSQLite3Conn::GetChanges() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_changes;
}

bool CSQLite3Conn::InTransaction() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return SyncDepth() > 0;
}

void CSQLite3Conn::RunStatements(const std::string& sql)
{
    const char* p = sql.c_str();
    const char* end = p + sql.size();
    int changes = 0;
    while (p < end) {
        Statement st;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(m_db, p, static_cast<int>(end - p), &st.stmt, &tail);
        if (rc != SQLITE_OK)
            throw EngineError(m_db, rc);
        if (!tail || tail <= p)
            break; // nothing more the engine can read (an embedded NUL ends the text)
        p = tail;
        if (!st.stmt)
            continue; // blanks or a comment
        do {
            rc = sqlite3_step(st.stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE)
            throw EngineError(m_db, rc);
        changes = sqlite3_changes(m_db);
    }
    m_changes = changes;
}

bool CSQLite3Conn::Execute(const std::string& sql)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    detail::ApplyLatency();
    const int depth = SyncDepth();
    try {
        RequireOpen();
        RequireKeyForWrite();
        detail::Injected fault;
        if (detail::TakeFailure(Op::Execute, sql, fault))
            throw CSQlite3Error(fault.code, fault.text);
        RunStatements(sql);
    } catch (const CSQlite3Error& e) {
        detail::Record(Op::Execute, m_path, sql, e.GetErrorCode(), depth);
        throw;
    }
    detail::Record(Op::Execute, m_path, sql, SQLITE_OK, depth);
    return true;
}

template <class Body>
void CSQLite3Conn::RunBound(Op op, const std::string& sql, const std::vector<CSQLite3Value>& params, Body body)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    detail::ApplyLatency();
    const int depth = SyncDepth();
    try {
        RequireOpen();
        if (op == Op::Execute)
            RequireKeyForWrite();
        detail::Injected fault;
        if (detail::TakeFailure(op, sql, fault))
            throw CSQlite3Error(fault.code, fault.text);
        // Queries into a record set read all their rows at once, so their statements can be
        // kept and run again; the others step while their callers work, and are made anew.
        const bool reuse = op == Op::Query && std::is_same<Body, ReadAllRows>::value;
        Statement st;
        sqlite3_stmt* stmt = nullptr;
        const auto kept = reuse ? m_prepared.find(sql) : m_prepared.end();
        if (kept != m_prepared.end()) {
            stmt = kept->second;
        } else {
            PrepareOne(m_db, sql, st);
            stmt = st.stmt;
            if (reuse && stmt) {
                // Texts made at run time must not crowd out the fixed ones for good.
                if (m_prepared.size() >= kMaxPrepared)
                    FinalizePrepared();
                m_prepared.emplace(sql, stmt);
                st.stmt = nullptr;
            }
        }
        // The statement is left reset and without values on every road out, so that a kept one
        // holds no read of the file and no caller's values.
        struct Rewind {
            sqlite3_stmt* stmt;
            bool kept;
            ~Rewind()
            {
                if (kept) {
                    sqlite3_reset(stmt);
                    sqlite3_clear_bindings(stmt);
                }
            }
        } rewind{stmt, stmt && !st.stmt};
        if (stmt)
            Bind(m_db, stmt, params);
        else if (!params.empty())
            throw CSQlite3Error(SQLITE_RANGE, "statement takes 0 values, " + std::to_string(params.size()) + " given");
        body(stmt);
    } catch (const CSQlite3Error& e) {
        detail::Record(op, m_path, sql, e.GetErrorCode(), depth);
        throw;
    }
    detail::Record(op, m_path, sql, SQLITE_OK, depth);
}

bool CSQLite3Conn::Execute(const std::string& sql, const std::vector<CSQLite3Value>& params)
{
    RunBound(Op::Execute, sql, params, [this](sqlite3_stmt* stmt) {
        int changes = 0;
        if (stmt) {
            int rc;
            do {
                rc = sqlite3_step(stmt);
            } while (rc == SQLITE_ROW);
            if (rc != SQLITE_DONE)
                throw EngineError(m_db, rc);
            changes = sqlite3_changes(m_db);
        }
        m_changes = changes;
    });
    return true;
}

bool CSQLite3Conn::Query(const std::string& sql, CSQLite3Recordset& rs)
{
    return Query(sql, std::vector<CSQLite3Value>(), rs);
}

bool CSQLite3Conn::Query(const std::string& sql, const std::vector<CSQLite3Value>& params, CSQLite3Recordset& rs)
{
    std::vector<std::string> names;
    std::vector<std::vector<CSQLite3Value>> rows;
    try {
        RunBound(Op::Query, sql, params, ReadAllRows{m_db, names, rows});
    } catch (const CSQlite3Error&) {
        rs.Clear();
        throw;
    }
    rs.m_names = std::move(names);
    rs.m_rows = std::move(rows);
    rs.m_pos = 0;
    return true;
}

bool CSQLite3Conn::QueryRows(const std::string& sql, const std::vector<CSQLite3Value>& params,
                             const std::function<void(const CSQLite3Row&)>& visit)
{
    RunBound(Op::Query, sql, params, [&](sqlite3_stmt* stmt) {
        if (!stmt)
            return;
        int breakAfter = -1;
        detail::Injected fault;
        if (!detail::TakeStreamFailure(sql, breakAfter, fault))
            breakAfter = -1;
        const CSQLite3Row row(stmt);
        for (int handed = 0;; ++handed) {
            if (handed == breakAfter)
                throw CSQlite3Error(fault.code, fault.text);
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                return;
            if (rc != SQLITE_ROW)
                throw EngineError(m_db, rc);
            visit(row);
        }
    });
    return true;
}

bool CSQLite3Conn::Begin()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    detail::ApplyLatency();
    const int depth = SyncDepth();
    int rc = SQLITE_OK;
    detail::Injected fault;
    if (!m_db) {
        rc = SQLITE_MISUSE;
        m_lastMessage = "database is not open";
    } else if (detail::TakeFailure(Op::Begin, "BEGIN", fault)) {
        rc = fault.code;
        m_lastMessage = fault.text;
    } else if (!KeyStillHeld(m_lastMessage)) {
        rc = SQLITE_AUTH;
    } else if (depth > 0) {
        ++m_depth; // already open: the caller's statements join it
    } else {
        rc = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            m_depth = 1;
        else
            m_lastMessage = detail::TextOf(rc, sqlite3_errmsg(m_db));
    }
    if (rc != SQLITE_OK)
        m_lastCode = rc;
    detail::Record(Op::Begin, m_path, "BEGIN", rc, depth);
    return rc == SQLITE_OK;
}

bool CSQLite3Conn::Commit()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    detail::ApplyLatency();
    const int depth = SyncDepth();
    int rc = SQLITE_OK;
    detail::Injected fault;
    if (!m_db) {
        rc = SQLITE_MISUSE;
        m_lastMessage = "database is not open";
    } else if (depth == 0) {
        // nothing open: harmless
    } else {
        if (detail::TakeFailure(Op::Commit, "COMMIT", fault)) {
            rc = fault.code;
            m_lastMessage = fault.text;
        } else {
            rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                m_lastMessage = detail::TextOf(rc, sqlite3_errmsg(m_db));
        }
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_db)) {
            // Left open, every later Begin would join a transaction that is never committed.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        m_depth = 0;
    }
    if (rc != SQLITE_OK)
        m_lastCode = rc;
    detail::Record(Op::Commit, m_path, "COMMIT", rc, depth);
    return rc == SQLITE_OK;
}

bool CSQLite3Conn::Rollback()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    detail::ApplyLatency();
    const int depth = SyncDepth();
    int rc = SQLITE_OK;
    if (!m_db) {
        rc = SQLITE_MISUSE;
        m_lastMessage = "database is not open";
    } else if (depth > 0) {
        rc = sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            m_lastMessage = detail::TextOf(rc, sqlite3_errmsg(m_db));
        m_depth = 0;
    }
    if (rc != SQLITE_OK)
        m_lastCode = rc;
    detail::Record(Op::Rollback, m_path, "ROLLBACK", rc, depth);
    return rc == SQLITE_OK;
}

} // namespace Rowvault
