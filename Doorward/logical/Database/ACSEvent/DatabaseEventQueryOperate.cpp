#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"

#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"

#include <sqlite3.h>

#include <algorithm>

namespace Doorward {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

std::string PathOf(const std::string& name)
{
    return Keel::FileUtil::GetCurExeDirUtf8() + name;
}

bool FileExists(const std::string& name)
{
    return KRT_AccessFile(PathOf(name).c_str(), 0) == 0;
}

// The first and last day of a weekly file's name ("EventDB_first_last"); false for any other
// form of name.
bool WeekOfName(const std::string& name, std::string& first, std::string& last)
{
    std::vector<std::string> pieces;
    Keel::StringUtil::SplitString(pieces, name, '_');
    // Empty pieces are dropped by the split, so "EventDB__x" does not pass for three pieces.
    if (pieces.size() != 3 || std::count(name.begin(), name.end(), '_') != 2)
        return false;
    first = pieces[1];
    last = pieces[2];
    return true;
}

// Days compare as texts, so begin and end are in the names' yyyyMMdd form.
bool WeekOverlaps(const std::string& first, const std::string& last, const std::string& begin, const std::string& end)
{
    return (first <= begin && begin <= last) || (begin <= first && last <= end) || (first <= end && end <= last);
}

// Binds params to a kept statement. Texts and blobs are not copied: they outlive the step.
} // namespace

CDatabaseEventQueryOperate::CFile::~CFile()
{
    // Kept statements go before their connection closes.
    for (auto& entry : statements)
        sqlite3_finalize(entry.second);
    if (conn)
        conn->Close();
}

CDatabaseEventQueryOperate::~CDatabaseEventQueryOperate()
{
    KRT_Guard guard(m_mutex);
    m_recordsets.clear();
    m_current = nullptr;
    m_conns.clear();
}

bool CDatabaseEventQueryOperate::SetDBNames(const std::vector<std::string>& names)
{
    KRT_Guard guard(m_mutex);
    m_names.clear();
    for (const std::string& name : names)
        AddDBNameLocked(name);
    return true;
}

bool CDatabaseEventQueryOperate::AddDBName(const std::string& name)
{
    KRT_Guard guard(m_mutex);
    AddDBNameLocked(name);
    return true;
}

void CDatabaseEventQueryOperate::AddDBNameLocked(const std::string& name)
{
    // A name listed twice would make every span query read its file twice.
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        m_names.push_back(name);
}

std::vector<std::string> CDatabaseEventQueryOperate::GetDBNames() const
{
    KRT_Guard guard(m_mutex);
    return m_names;
}

CSQLite3Conn* CDatabaseEventQueryOperate::ConnectionOf(const std::string& name, bool mayCreate)
{
    auto found = m_conns.find(name);
    if (found != m_conns.end()) {
        found->second.lastUse = ++m_useClock;
        return found->second.conn.get();
    }
    if (!CEventDBConn::IsPlainFileName(name))
        return nullptr;
    if (!mayCreate && !FileExists(name))
        return nullptr;
    auto conn = std::make_unique<CSQLite3Conn>();
    try {
        conn->Open(PathOf(name), true, std::string());
    } catch (const CSQlite3Error& e) {
        // Only entered once open, so a later call tries again instead of failing forever.
        KLOG_ERROR("ACC", "Failed to open event db: %s, errmsg : %s.", name.c_str(), e.GetErrorMessage().c_str());
        return nullptr;
    }
    MakeRoom();
    CSQLite3Conn* raw = conn.get();
    CFile& file = m_conns[name];
    file.conn = std::move(conn);
    file.lastUse = ++m_useClock;
    return raw;
}

void CDatabaseEventQueryOperate::MakeRoom()
{
    TrimTo(m_maxOpen - 1);
}

void CDatabaseEventQueryOperate::TrimTo(size_t count)
{
    while (m_conns.size() > count) {
        auto oldest = m_conns.end();
        for (auto it = m_conns.begin(); it != m_conns.end(); ++it) {
            const CFile& f = it->second;
            if (f.pinned || (f.conn && f.conn->InTransaction()))
                continue;
            if (oldest == m_conns.end() || f.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        if (oldest == m_conns.end())
            return; // everything open is in use; the bound gives way
        m_conns.erase(oldest);
    }
}

CDatabaseEventQueryOperate::CFile* CDatabaseEventQueryOperate::FileForWrite(const std::string& name)
{
    auto found = m_conns.find(name);
    if (found != m_conns.end()) {
        found->second.lastUse = ++m_useClock;
        return &found->second;
    }
    if (!CEventDBConn::IsPlainFileName(name))
        return nullptr;
    // First statement for this week: open the file once and make sure it has its tables (an
    // existing file keeps what it holds), then list it. A file of an older layout may refuse
    // the current indexes; its statements still get their own chance.
    const bool existed = FileExists(name);
    CSQLite3Conn* conn = ConnectionOf(name, true);
    if (!conn)
        return nullptr;
    if (!CEventDBConn::CreateTables(*conn) && !existed) {
        // A new file without its tables would fail every insert: leave nothing behind.
        m_conns.erase(name);
        KRT_DeleteFile(PathOf(name).c_str());
        return nullptr;
    }
    AddDBNameLocked(name);
    return &m_conns[name];
}

bool CDatabaseEventQueryOperate::SetCurrentDB(const std::string& name)
{
    KRT_Guard guard(m_mutex);
    CFile* file = FileForWrite(name);
    if (!file)
        return false;
    file->pinned = true;
    m_current = file->conn.get();
    m_currentName = name;
    return true;
}

std::string CDatabaseEventQueryOperate::GetCurrentDBName() const
{
    KRT_Guard guard(m_mutex);
    return m_currentName;
}

CSQLite3Conn* CDatabaseEventQueryOperate::GetCurrentConn() const
{
    KRT_Guard guard(m_mutex);
    return m_current;
}

bool CDatabaseEventQueryOperate::BeginTransaction()
{
    // Outside the object's lock: a commit's flush must not hold up searches of other files.
    CSQLite3Conn* conn = GetCurrentConn();
    return conn && conn->Begin();
}

bool CDatabaseEventQueryOperate::CommitTransaction()
{
    CSQLite3Conn* conn = GetCurrentConn();
    return conn && conn->Commit();
}

bool CDatabaseEventQueryOperate::BeginTransactionOn(const std::string& name)
{
    KRT_Guard guard(m_mutex);
    CFile* file = FileForWrite(name);
    // Under the lock: a connection in a transaction is never closed for room, one about to
    // begin could be.
    return file && file->conn->Begin();
}

bool CDatabaseEventQueryOperate::CommitTransactionOn(const std::string& name)
{
    CSQLite3Conn* conn = nullptr;
    {
        KRT_Guard guard(m_mutex);
        const auto it = m_conns.find(name);
        if (it == m_conns.end() || !it->second.conn)
            return false;
        conn = it->second.conn.get();
    }
    if (conn->Commit())
        return true;
    if (conn->InTransaction())
        conn->Rollback();
    return false;
}

bool CDatabaseEventQueryOperate::InTransactionOn(const std::string& name) const
{
    KRT_Guard guard(m_mutex);
    const auto it = m_conns.find(name);
    return it != m_conns.end() && it->second.conn && it->second.conn->InTransaction();
}

bool CDatabaseEventQueryOperate::ExecuteOnDB(const std::string& sql, const std::string& name)
{
    return ExecuteOnDB(sql, Params(), name, nullptr);
}

bool CDatabaseEventQueryOperate::ExecuteOnDB(const std::string& sql, const Params& params, const std::string& name,
                                             int* changes)
{
    if (changes)
        *changes = 0;
    if (sql.empty())
        return false;
    KRT_Guard guard(m_mutex);
    CFile* file = FileForWrite(name);
    if (!file)
        return false;
    try {
        file->conn->Execute(sql, params);
    } catch (const CSQlite3Error&) {
        return false;
    }
    if (changes)
        *changes = file->conn->GetChanges();
    return true;
}

bool CDatabaseEventQueryOperate::ExecutePreparedOnDB(const std::string& sql, const Params& params,
                                                     const std::string& name)
{
    return ExecutePreparedOnDB(
        sql, [&params](sqlite3_stmt* stmt) { return Rowvault::BindValues(stmt, params); }, name);
}

bool CDatabaseEventQueryOperate::ExecutePreparedOnDB(const std::string& sql, const Binder& bind,
                                                     const std::string& name)
{
    if (sql.empty())
        return false;
    KRT_Guard guard(m_mutex);
    CFile* file = FileForWrite(name);
    if (!file)
        return false;
    sqlite3* db = file->conn->GetConnectPtr();
    sqlite3_stmt*& stmt = file->statements[sql];
    if (!stmt && sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
        file->statements.erase(sql);
        return false;
    }
    const bool ok = bind(stmt) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    // The bound texts belong to the caller.
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool CDatabaseEventQueryOperate::QueryOnDB(const std::string& sql, const Params& params, const std::string& name,
                                           CSQLite3Recordset& rs)
{
    rs.Clear();
    KRT_Guard guard(m_mutex);
    CSQLite3Conn* conn = ConnectionOf(name, false);
    if (!conn)
        return false;
    try {
        return conn->Query(sql, params, rs);
    } catch (const CSQlite3Error&) {
        return false;
    }
}

bool CDatabaseEventQueryOperate::DBExists(const std::string& name) const
{
    KRT_Guard guard(m_mutex);
    if (m_conns.count(name))
        return true;
    return CEventDBConn::IsPlainFileName(name) && FileExists(name);
}

bool CDatabaseEventQueryOperate::ExecuteOnCurrent(const std::string& sql)
{
    return ExecuteOnCurrent(sql, Params(), nullptr);
}

bool CDatabaseEventQueryOperate::ExecuteOnCurrent(const std::string& sql, const Params& params, int* changes)
{
    if (changes)
        *changes = 0;
    KRT_Guard guard(m_mutex);
    if (!m_current || sql.empty())
        return false;
    try {
        m_current->Execute(sql, params);
    } catch (const CSQlite3Error&) {
        return false;
    }
    if (changes)
        *changes = m_current->GetChanges();
    return true;
}

bool CDatabaseEventQueryOperate::QueryOnCurrent(const std::string& sql, CSQLite3Recordset& rs)
{
    return QueryOnCurrent(sql, Params(), rs);
}

bool CDatabaseEventQueryOperate::QueryOnCurrent(const std::string& sql, const Params& params, CSQLite3Recordset& rs)
{
    rs.Clear();
    KRT_Guard guard(m_mutex);
    if (!m_current)
        return false;
    try {
        return m_current->Query(sql, params, rs);
    } catch (const CSQlite3Error&) {
        return false;
    }
}

std::vector<std::string> CDatabaseEventQueryOperate::FilesInSpan(const std::string& begin, const std::string& end) const
{
    KRT_Guard guard(m_mutex);
    std::vector<std::string> files;
    for (const std::string& name : m_names) {
        std::string first, last;
        if (WeekOfName(name, first, last) && WeekOverlaps(first, last, begin, end))
            files.push_back(name);
    }
    // Newest week first, so that results read in file order are newest first as well. Names
    // differ only in their dates, which sort as texts.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return a > b; });
    return files;
}

bool CDatabaseEventQueryOperate::RunSpan(const std::string& sql, const Params& params,
                                         std::vector<CSQLite3Recordset*>* recordsets, std::vector<std::string>* names,
                                         const Windows* windows, const std::string& begin, const std::string& end)
{
    if (sql.empty())
        return false;
    KRT_Guard guard(m_mutex);
    bool allRan = true;
    int index = 0;
    for (const std::string& name : FilesInSpan(begin, end)) {
        std::string statement = sql;
        Params bound = params;
        if (windows) {
            auto window = windows->find(name);
            if (window == windows->end() || window->second.second <= 0)
                continue; // nothing wanted of this file
            statement += " limit ? , ?;";
            bound.emplace_back(std::max(0, window->second.first));
            bound.emplace_back(window->second.second);
        }
        CSQLite3Conn* conn = ConnectionOf(name, false);
        if (!conn) {
            allRan = false;
            continue;
        }
        if (!recordsets) {
            try {
                conn->Execute(statement, bound);
            } catch (const CSQlite3Error&) {
            }
            continue;
        }
        auto rs = std::make_unique<CSQLite3Recordset>();
        try {
            conn->Query(statement, bound, *rs);
        } catch (const CSQlite3Error&) {
            allRan = false;
            continue;
        }
        if (windows) {
            ++index;
            KLOG_INFO("ACC", "Event data search begin. index: %d, %s", index, statement.c_str());
        }
        recordsets->push_back(rs.get());
        if (names)
            names->push_back(name);
        m_recordsets.push_back(std::move(rs));
    }
    return allRan;
}

bool CDatabaseEventQueryOperate::Execute(const std::string& sql, std::vector<CSQLite3Recordset*>& recordsets,
                                         std::string begin, std::string end)
{
    return RunSpan(sql, Params(), &recordsets, nullptr, nullptr, begin, end);
}

bool CDatabaseEventQueryOperate::Execute(const std::string& sql, const Params& params,
                                         std::vector<CSQLite3Recordset*>& recordsets, std::vector<std::string>* names,
                                         std::string begin, std::string end)
{
    return RunSpan(sql, params, &recordsets, names, nullptr, begin, end);
}

bool CDatabaseEventQueryOperate::Execute(const std::string& sql, const Params& params,
                                         std::vector<CSQLite3Recordset*>& recordsets, std::vector<std::string>* names,
                                         const Windows& windows, std::string begin, std::string end)
{
    return RunSpan(sql, params, &recordsets, names, &windows, begin, end);
}

bool CDatabaseEventQueryOperate::ExecuteNonQuery(const std::string& sql, std::string begin, std::string end)
{
    return RunSpan(sql, Params(), nullptr, nullptr, nullptr, begin, end);
}

namespace {

// The statement and its values as one key, each value with its type and length so that no two
// different bindings give the same text.
std::string CountKey(const std::string& sql, const CDatabaseEventQueryOperate::Params& params)
{
    std::string key = sql;
    for (const CSQLite3Value& v : params) {
        key += '\x1f';
        key += std::to_string(v.GetType());
        key += ':';
        switch (v.GetType()) {
        case CSQLite3Value::kInteger:
            key += std::to_string(v.AsInt64());
            break;
        case CSQLite3Value::kFloat: {
            const double d = v.AsDouble();
            key.append(reinterpret_cast<const char*>(&d), sizeof d);
            break;
        }
        case CSQLite3Value::kText:
        case CSQLite3Value::kBlob:
            key += std::to_string(v.Size());
            key += ':';
            if (v.Size())
                key.append(reinterpret_cast<const char*>(v.Data()), v.Size());
            break;
        default:
            break;
        }
    }
    return key;
}

// The engine's data version of the connection's file: it moves when another connection commits
// to the file. -1 when it cannot be read, which never matches a kept stamp.
int64_t DataVersion(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return version;
}

// Counts kept per file at most; a file asked for more conditions starts again.
const size_t kMaxKeptCounts = 32;

} // namespace

bool CDatabaseEventQueryOperate::CountSpan(const std::string& sql, const Params& params,
                                           std::vector<std::pair<std::string, int64_t>>& counts,
                                           const std::string& begin, const std::string& end)
{
    if (sql.empty())
        return false;
    KRT_Guard guard(m_mutex);
    const std::string key = CountKey(sql, params);
    bool allRan = true;
    for (const std::string& name : FilesInSpan(begin, end)) {
        CSQLite3Conn* conn = ConnectionOf(name, false);
        if (!conn) {
            allRan = false;
            continue;
        }
        CFile& file = m_conns[name];
        sqlite3* db = conn->GetConnectPtr();
        const int64_t changes = sqlite3_total_changes(db);
        // Rows of an open transaction may still be rolled back without moving the stamp, so a
        // count taken inside one is neither kept nor answered from what was kept.
        const bool settled = sqlite3_get_autocommit(db) != 0;
        const int64_t dataVersion = settled ? DataVersion(db) : -1;
        if (dataVersion < 0 || changes != file.countChanges || dataVersion != file.countDataVersion) {
            file.counts.clear();
            file.countChanges = changes;
            file.countDataVersion = dataVersion;
        }
        auto kept = file.counts.find(key);
        if (kept != file.counts.end()) {
            counts.emplace_back(name, kept->second);
            continue;
        }
        int64_t count = 0;
        try {
            CSQLite3Recordset rs;
            conn->Query(sql, params, rs);
            if (rs.IsEOF())
                continue;
            count = rs.GetInt64(0);
        } catch (const CSQlite3Error&) {
            allRan = false;
            continue;
        }
        if (dataVersion >= 0) {
            if (file.counts.size() >= kMaxKeptCounts)
                file.counts.clear();
            file.counts.emplace(key, count);
        }
        counts.emplace_back(name, count);
    }
    return allRan;
}

void CDatabaseEventQueryOperate::ClearRecordsets()
{
    KRT_Guard guard(m_mutex);
    m_recordsets.clear();
}

std::string CDatabaseEventQueryOperate::FileVersion(const std::string& name)
{
    KRT_Guard guard(m_mutex);
    auto known = m_versions.find(name);
    if (known != m_versions.end())
        return known->second;
    CSQLite3Conn* conn = ConnectionOf(name, false);
    if (!conn)
        return std::string();
    std::string version;
    try {
        CSQLite3Recordset rs;
        conn->Query("SELECT Value FROM Unit WHERE Key = ?", {CSQLite3Value(std::string("version"))}, rs);
        if (!rs.IsEOF())
            version = rs.GetString(0);
    } catch (const CSQlite3Error& e) {
        KLOG_ERROR("ACC", "Failed to read the version of event db: %s, errmsg : %s.", name.c_str(),
                   e.GetErrorMessage().c_str());
        return std::string();
    }
    m_versions[name] = version;
    return version;
}

bool CDatabaseEventQueryOperate::ForgetFile(const std::string& name)
{
    KRT_Guard guard(m_mutex);
    auto found = m_conns.find(name);
    // The current file's connection, and one that has been current, may be held outside the
    // lock.
    if (found != m_conns.end() && found->second.pinned)
        return false;
    m_versions.erase(name);
    if (found != m_conns.end())
        m_conns.erase(found);
    return true;
}

void CDatabaseEventQueryOperate::CloseAll()
{
    KRT_Guard guard(m_mutex);
    m_recordsets.clear();
    m_current = nullptr;
    m_currentName.clear();
    m_conns.clear();
    m_versions.clear();
}

void CDatabaseEventQueryOperate::SetMaxOpenFiles(size_t count)
{
    KRT_Guard guard(m_mutex);
    m_maxOpen = std::max<size_t>(1, count);
    TrimTo(m_maxOpen);
}

size_t CDatabaseEventQueryOperate::GetMaxOpenFiles() const
{
    KRT_Guard guard(m_mutex);
    return m_maxOpen;
}

size_t CDatabaseEventQueryOperate::GetOpenFileCount() const
{
    KRT_Guard guard(m_mutex);
    return m_conns.size();
}

} // namespace Doorward
