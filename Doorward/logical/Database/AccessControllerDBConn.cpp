#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Viewhub/DBOpenCheck.h"

namespace Doorward {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using Rowvault::CSQlite3Error;

namespace {
const char kDatabaseName[] = "Doorward";
} // namespace

// One hold of the connection's lock for the length of one call.
class CAccessControllerDBConn::CHold {
public:
    explicit CHold(CAccessControllerDBConn& conn) : m_conn(conn) { m_conn.Acquire(); }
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
    m_lockFree.wait(lock, [&] { return m_holds == 0 || m_owner == self; });
    m_owner = self;
    ++m_holds;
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

bool CAccessControllerDBConn::InOwnTransaction() const
{
    std::lock_guard<std::mutex> lock(m_lockMutex);
    // m_txDepth belongs to the holder; a thread that does not hold the lock has no transaction.
    return m_holds > 0 && m_owner == std::this_thread::get_id() && m_txDepth > 0;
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

bool CAccessControllerDBConn::Execute(const std::string& sql)
{
    CHold hold(*this);
    if (InFailedTransaction())
        return false;
    try {
        return CSQLite3Conn::Execute(sql);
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
    CHold hold(*this);
    if (InFailedTransaction())
        return false;
    try {
        CSQLite3Conn::Execute(sql, params);
        // Read under the same hold, so it is this statement's count and no other thread's.
        changes = CSQLite3Conn::GetChanges();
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
    CHold hold(*this);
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
    CHold hold(*this);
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
    Acquire(); // kept until the matching Commit
    if (m_txDepth == 0) {
        if (!CSQLite3Conn::Begin()) {
            Release();
            return false;
        }
        m_txFailed = false;
    }
    ++m_txDepth;
    return true;
}

bool CAccessControllerDBConn::Commit()
{
    if (!InOwnTransaction())
        return true; // nothing of this thread's to end; another thread's transaction is its own
    // This thread holds the lock (at least once per open level), so the state is its own.
    bool result = true;
    if (--m_txDepth > 0) {
        result = !m_txFailed;
    } else {
        if (m_txFailed) {
            CSQLite3Conn::Rollback();
            result = false;
        } else {
            result = CSQLite3Conn::Commit();
        }
        m_txFailed = false;
    }
    Release();
    return result;
}

bool CAccessControllerDBConn::Rollback()
{
    if (InOwnTransaction())
        m_txFailed = true;
    return true;
}

} // namespace Doorward
