#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Viewhub/DBOpenCheck.h"
#include "Keel/MessageLoopForNotify.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace Doorward {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {
const char kDatabaseName[] = "Doorward";
const char kLogger[] = "ACC";
// The reader waits this long for a commit under way, never for a whole batch.
const char kReaderPragmas[] = "PRAGMA busy_timeout = 200; PRAGMA query_only = 1";
// Dirty pages of a long batch stay in memory up to this size (KiB), so the file is not locked
// against the reader before the commit.
const char kCachePragma[] = "PRAGMA cache_size = -32768";

// Per thread: live store brackets, those whose Begin was refused, a rollback to tell when the
// outermost bracket ends, and whether listeners are running. The library is loaded with the
// plugin at run time; these few bytes take the loader's static space (initial-exec), so no
// thread allocates dynamic thread storage for them: the leak checker of the sanitizer builds
// fails on such storage at exit.
#define DW_STATIC_TLS __attribute__((tls_model("initial-exec")))
thread_local int t_brackets DW_STATIC_TLS = 0;
thread_local int t_refusedBrackets DW_STATIC_TLS = 0;
thread_local bool t_rollbackPending DW_STATIC_TLS = false;
thread_local bool t_inListeners DW_STATIC_TLS = false;
thread_local int t_readsWithoutWaiting DW_STATIC_TLS = 0;
#undef DW_STATIC_TLS

std::string ThreadText(std::thread::id id)
{
    std::ostringstream out;
    out << id;
    return out.str();
}

bool OnNotifyLoop()
{
    return Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->IsLoopThread();
}
} // namespace

// One hold of the connection's lock for the length of one call.
class CAccessControllerDBConn::CHold {
public:
    explicit CHold(CAccessControllerDBConn& conn) : m_conn(conn) { m_conn.Acquire(); }
    // Takes over a hold the caller has already acquired.
    CHold(CAccessControllerDBConn& conn, bool /*acquired*/) : m_conn(conn) {}
    ~CHold() { m_conn.Release(); }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    CAccessControllerDBConn& m_conn;
};

CAccessControllerDBConn::CAccessControllerDBConn()
{
    try {
        CSQLite3Conn::Open(DatabasePath(), true, std::string());
    } catch (const CSQlite3Error& e) {
        // The object stays, unopened: every later statement fails and reports false.
        KLOG_FATAL("ACC", "data base error, error code: %d, error message: %s", e.GetErrorCode(),
                   Viewhub::DescribeDBFailure(DatabasePath(), e).c_str());
    }
}

CAccessControllerDBConn::~CAccessControllerDBConn() = default;

std::string CAccessControllerDBConn::DatabasePath()
{
    return Keel::FileUtil::GetCurExeDirUtf8() + kDatabaseName;
}

void CAccessControllerDBConn::Acquire()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_lockMutex);
    auto free = [&] { return m_holds == 0 || m_owner == self; };
    if (!free() && m_txOpen)
        ++m_waitsBehindTransactions[self];
    int waited = 0;
    while (!m_lockFree.wait_for(lock, std::chrono::milliseconds(kLongWaitMs), free)) {
        waited += kLongWaitMs;
        KLOG_WARN(kLogger, "thread %s has waited %d ms for the access-control connection, held by thread %s%s.",
                  ThreadText(self).c_str(), waited, ThreadText(m_owner).c_str(), m_txOpen ? " in a transaction" : "");
    }
    m_owner = self;
    ++m_holds;
}

CReadsWithoutWaiting::CReadsWithoutWaiting()
{
    ++t_readsWithoutWaiting;
}

CReadsWithoutWaiting::~CReadsWithoutWaiting()
{
    --t_readsWithoutWaiting;
}

bool CReadsWithoutWaiting::Active()
{
    return t_readsWithoutWaiting > 0;
}

bool CAccessControllerDBConn::AcquireOrForeign()
{
    if (!OnNotifyLoop() && !CReadsWithoutWaiting::Active()) {
        Acquire();
        return true;
    }
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_lockMutex);
    // A lone statement of another thread ends soon; a transaction may last a whole batch.
    m_lockFree.wait(lock, [&] { return m_holds == 0 || m_owner == self || m_txOpen; });
    if (m_holds > 0 && m_owner != self)
        return false;
    m_owner = self;
    ++m_holds;
    return true;
}

void CAccessControllerDBConn::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_lockMutex);
        if (--m_holds > 0)
            return;
        m_owner = std::thread::id();
    }
    m_lockFree.notify_all();
}

int CAccessControllerDBConn::WaitsBehindTransactions(std::thread::id thread) const
{
    std::lock_guard<std::mutex> lock(m_lockMutex);
    auto it = m_waitsBehindTransactions.find(thread);
    return it == m_waitsBehindTransactions.end() ? 0 : it->second;
}

bool CAccessControllerDBConn::InOwnTransaction() const
{
    std::lock_guard<std::mutex> lock(m_lockMutex);
    // m_txDepth belongs to the holder; a thread that does not hold the lock has no transaction.
    return m_holds > 0 && m_owner == std::this_thread::get_id() && m_txDepth > 0;
}

bool CAccessControllerDBConn::InForeignTransaction() const
{
    std::lock_guard<std::mutex> lock(m_lockMutex);
    return m_holds > 0 && m_owner != std::this_thread::get_id() && m_txOpen;
}

bool CAccessControllerDBConn::Open(const std::string& path, bool useKey, const std::string& key)
{
    CloseReader();
    const bool opened = CSQLite3Conn::Open(path, useKey, key); // throws on failure
    {
        std::lock_guard<std::mutex> lock(m_readerMutex);
        m_bUseKey = useKey;
        m_strKey = key;
    }
    try {
        CSQLite3Conn::Execute(kCachePragma);
    } catch (const CSQlite3Error&) {
        // A smaller cache only makes the reader wait sooner.
    }
    return opened;
}

void CAccessControllerDBConn::Close()
{
    CloseReader();
    CSQLite3Conn::Close();
}

void CAccessControllerDBConn::CloseReader()
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    m_pReader.reset();
}

bool CAccessControllerDBConn::ReadOnReader(const std::function<bool(CSQLite3Conn&)>& read)
{
    std::lock_guard<std::mutex> lock(m_readerMutex);
    try {
        if (!m_pReader) {
            const std::string path = GetPath();
            if (path.empty() || !IsOpen())
                return false;
            std::unique_ptr<CSQLite3Conn> reader(new CSQLite3Conn());
            reader->Open(path, m_bUseKey, m_strKey);
            reader->Execute(kReaderPragmas);
            m_pReader = std::move(reader);
        }
        return read(*m_pReader);
    } catch (const CSQlite3Error& e) {
        KLOG_ERROR(kLogger, "a read of the notification loop failed on its own connection: %s",
                   e.GetErrorMessage().c_str());
        return false;
    }
}

namespace {
struct Listener {
    const void* owner;
    int order;
    std::function<void()> run;
};
struct Listeners {
    std::mutex mutex;
    std::vector<Listener> list;
};
// Never destroyed: stores leave it from their destructors, also at process exit.
Listeners& RollbackListeners()
{
    static Listeners* listeners = new Listeners;
    return *listeners;
}
} // namespace

void CAccessControllerDBConn::AddRollbackListener(const void* owner, int order, std::function<void()> listener)
{
    Listeners& all = RollbackListeners();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto it = std::find_if(all.list.begin(), all.list.end(), [&](const Listener& l) { return l.owner == owner; });
    if (it != all.list.end())
        all.list.erase(it);
    Listener added{owner, order, std::move(listener)};
    auto at =
        std::upper_bound(all.list.begin(), all.list.end(), order, [](int o, const Listener& l) { return o < l.order; });
    all.list.insert(at, std::move(added));
}

void CAccessControllerDBConn::RemoveRollbackListener(const void* owner)
{
    Listeners& all = RollbackListeners();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.list.erase(
        std::remove_if(all.list.begin(), all.list.end(), [&](const Listener& l) { return l.owner == owner; }),
        all.list.end());
}

void CAccessControllerDBConn::RunRollbackListeners()
{
    if (t_inListeners)
        return;
    t_inListeners = true;
    std::vector<Listener> listeners;
    {
        Listeners& all = RollbackListeners();
        std::lock_guard<std::mutex> lock(all.mutex);
        listeners = all.list;
    }
    {
        // No writer of another thread slips in while the stores read their tables.
        CHold hold(*this);
        for (const Listener& listener : listeners)
            listener.run();
    }
    t_inListeners = false;
}

void CAccessControllerDBConn::EnterBracket(bool begun)
{
    ++t_brackets;
    if (!begun)
        ++t_refusedBrackets;
}

void CAccessControllerDBConn::LeaveBracket(bool begun)
{
    if (!begun)
        --t_refusedBrackets;
    if (--t_brackets > 0 || !t_rollbackPending)
        return;
    t_rollbackPending = false;
    RunRollbackListeners();
}

bool CAccessControllerDBConn::InFailedTransaction() const
{
    return m_txDepth > 0 && m_txFailed;
}

void CAccessControllerDBConn::NoteFailure()
{
    if (m_txDepth > 0)
        m_txFailed = true;
}

// A write on the notification loop while another thread holds a transaction, or inside a
// bracket whose Begin was refused, is refused before it reaches the connection. True with the
// lock taken.
bool CAccessControllerDBConn::TakeForWrite(const std::string& sql)
{
    if (t_refusedBrackets > 0)
        return false;
    if (AcquireOrForeign())
        return true;
    KLOG_ERROR(kLogger, "a write of the notification loop was refused: another thread holds a transaction (%s).",
               sql.substr(0, 40).c_str());
    return false;
}

bool CAccessControllerDBConn::Execute(const std::string& sql)
{
    if (!TakeForWrite(sql))
        return false;
    CHold hold(*this, true);
    if (InFailedTransaction())
        return false;
    try {
        CSQLite3Conn::Execute(sql);
        if (m_txDepth > 0)
            m_txWrote = true;
        return true;
    } catch (const CSQlite3Error&) {
        NoteFailure();
        return false;
    }
}

bool CAccessControllerDBConn::Execute(const std::string& sql, const std::vector<CSQLite3Value>& params)
{
    int changes = 0;
    return Execute(sql, params, changes);
}

bool CAccessControllerDBConn::Execute(const std::string& sql, const std::vector<CSQLite3Value>& params, int& changes)
{
    changes = 0;
    if (!TakeForWrite(sql))
        return false;
    CHold hold(*this, true);
    if (InFailedTransaction())
        return false;
    try {
        CSQLite3Conn::Execute(sql, params);
        // Read under the same hold, so it is this statement's count and no other thread's.
        changes = CSQLite3Conn::GetChanges();
        if (m_txDepth > 0)
            m_txWrote = true;
        return true;
    } catch (const CSQlite3Error&) {
        NoteFailure();
        return false;
    }
}

bool CAccessControllerDBConn::Query(const std::string& sql, CSQLite3Recordset& rs)
{
    return Query(sql, std::vector<CSQLite3Value>(), rs);
}

bool CAccessControllerDBConn::Query(const std::string& sql, const std::vector<CSQLite3Value>& params,
                                    CSQLite3Recordset& rs)
{
    if (!AcquireOrForeign())
        return ReadOnReader([&](CSQLite3Conn& reader) { return reader.Query(sql, params, rs); });
    CHold hold(*this, true);
    if (InFailedTransaction()) {
        rs.Clear();
        return false;
    }
    try {
        return CSQLite3Conn::Query(sql, params, rs);
    } catch (const CSQlite3Error&) {
        NoteFailure();
        return false;
    }
}

bool CAccessControllerDBConn::QueryRows(const std::string& sql, const std::vector<CSQLite3Value>& params,
                                        const std::function<void(const Rowvault::CSQLite3Row&)>& visit)
{
    if (!AcquireOrForeign())
        return ReadOnReader([&](CSQLite3Conn& reader) { return reader.QueryRows(sql, params, visit); });
    CHold hold(*this, true);
    if (InFailedTransaction())
        return false;
    try {
        return CSQLite3Conn::QueryRows(sql, params, visit);
    } catch (const CSQlite3Error&) {
        NoteFailure();
        return false;
    }
}

bool CAccessControllerDBConn::ExecuteBatch(const std::string& sql, const std::vector<std::vector<CSQLite3Value>>& rows)
{
    if (!Begin())
        return false;
    bool ok = true;
    for (const std::vector<CSQLite3Value>& row : rows) {
        if (!Execute(sql, row)) {
            ok = false;
            break;
        }
    }
    if (!ok)
        Rollback();
    const bool committed = Commit();
    return ok && committed;
}

bool CAccessControllerDBConn::Begin()
{
    if (!AcquireOrForeign()) { // kept until the matching Commit
        KLOG_ERROR(kLogger, "a transaction of the notification loop was refused: another thread holds one.");
        return false;
    }
    if (m_txDepth == 0) {
        if (!CSQLite3Conn::Begin()) {
            Release();
            return false;
        }
        m_txFailed = false;
        m_txWrote = false;
        {
            std::lock_guard<std::mutex> lock(m_lockMutex);
            m_txOpen = true;
        }
        // A statement of the notification loop waiting for this lock now reads elsewhere.
        m_lockFree.notify_all();
        Keel::CMessageLoopForNotify::MarkHolding(true);
    }
    ++m_txDepth;
    return true;
}

bool CAccessControllerDBConn::Commit()
{
    if (!InOwnTransaction()) {
        std::thread::id holder;
        bool foreign = false;
        {
            std::lock_guard<std::mutex> lock(m_lockMutex);
            foreign = m_holds > 0 && m_txOpen && m_owner != std::this_thread::get_id();
            holder = m_owner;
        }
        if (!foreign)
            return true; // nothing open to end
        // Only the thread that began it can end it; committing here would end nothing and
        // leave every later statement waiting.
        KLOG_ERROR(kLogger, "a commit from thread %s was refused: the transaction belongs to thread %s.",
                   ThreadText(std::this_thread::get_id()).c_str(), ThreadText(holder).c_str());
        return false;
    }
    // This thread holds the lock (at least once per open level), so the state is its own.
    bool result = true;
    bool rolledBack = false;
    if (--m_txDepth > 0) {
        result = !m_txFailed;
    } else {
        std::vector<ITransactionPart*> parts;
        parts.swap(m_txParts);
        for (ITransactionPart* part : parts) {
            if (m_txFailed)
                break;
            if (!part->Prepare())
                m_txFailed = true;
        }
        if (m_txFailed) {
            CSQLite3Conn::Rollback();
            result = false;
        } else {
            result = CSQLite3Conn::Commit();
        }
        for (ITransactionPart* part : parts)
            part->Finish(result);
        rolledBack = !result && m_txWrote;
        m_txFailed = false;
        m_txWrote = false;
        {
            std::lock_guard<std::mutex> lock(m_lockMutex);
            m_txOpen = false;
        }
        Keel::CMessageLoopForNotify::MarkHolding(false);
    }
    if (rolledBack) {
        // Inside a bracket the caller may hold entity locks: the listeners wait for its end.
        if (t_brackets > 0)
            t_rollbackPending = true;
        else
            RunRollbackListeners();
    }
    Release();
    return result;
}

bool CAccessControllerDBConn::RunUndoable(const std::function<bool()>& body)
{
    if (!InOwnTransaction())
        return body();
    CHold hold(*this);
    if (InFailedTransaction())
        return false;
    const std::string name = "undoable" + std::to_string(++m_nSavepoints);
    try {
        CSQLite3Conn::Execute("SAVEPOINT " + name);
    } catch (const CSQlite3Error&) {
        --m_nSavepoints;
        NoteFailure();
        return false;
    }
    const bool done = body() && !m_txFailed;
    try {
        if (!done)
            CSQLite3Conn::Execute("ROLLBACK TO " + name);
        CSQLite3Conn::Execute("RELEASE " + name);
        // What failed was undone: the rest of the transaction stands.
        m_txFailed = false;
    } catch (const CSQlite3Error&) {
        // The engine may have ended the transaction itself: nothing of it can be kept.
        NoteFailure();
    }
    --m_nSavepoints;
    return done;
}

bool CAccessControllerDBConn::JoinTransaction(ITransactionPart* part)
{
    if (!part || !InOwnTransaction())
        return false;
    if (!HasTransactionPart(part))
        m_txParts.push_back(part);
    return true;
}

bool CAccessControllerDBConn::HasTransactionPart(const ITransactionPart* part) const
{
    return InOwnTransaction() && std::find(m_txParts.begin(), m_txParts.end(), part) != m_txParts.end();
}

bool CAccessControllerDBConn::Rollback()
{
    if (InOwnTransaction())
        m_txFailed = true;
    return true;
}

} // namespace Doorward
