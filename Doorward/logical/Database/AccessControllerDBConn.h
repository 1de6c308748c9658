#pragma once

#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Doorward {

// While one lives, this thread never waits for another thread's transaction, as the
// notification loop never does: its reads then see what was last committed (on the reader
// connection) and its writes are refused. For a page's display reads while a worker's batch
// may run; the page reads again once the batch has ended.
class CReadsWithoutWaiting {
public:
    CReadsWithoutWaiting();
    ~CReadsWithoutWaiting();
    CReadsWithoutWaiting(const CReadsWithoutWaiting&) = delete;
    CReadsWithoutWaiting& operator=(const CReadsWithoutWaiting&) = delete;
    static bool Active();
};

// The one connection to the access-control database "Doorward" in the data folder. Every
// table accessor of the module runs its statements here, from whatever thread it is on.
//
// Locking: each statement runs whole under the connection's lock. A transaction holds that
// lock from its outermost Begin to its outermost Commit, so statements of other threads wait
// for the commit instead of slipping into (or being rolled back with) someone else's batch.
// Begins nest on the thread that holds the transaction; only the outermost Commit ends it.
// The lock order is connection, store, entity (see CStoreTransaction): a thread that holds a
// store or entity lock must not wait for the connection, and a thread holding the connection
// must not wait for another thread that uses the database.
//
// Failures: Execute, Query, QueryRows and ExecuteBatch turn the wrapper's error into false
// and log nothing; callers log their own messages. A failure inside a transaction marks it failed:
// later statements of that transaction fail at once (the engine may already have ended it,
// and they would otherwise be committed on their own), and the outermost Commit rolls back
// and returns false.
//
// After a failed batch: when the outermost commit of a transaction that wrote rows fails (or the
// transaction was doomed), the rows are rolled back, and the stores that mirror tables in memory
// are told on the thread that held it (their rollback listeners), so that they read their tables
// again and end, with notices of every difference, as the database is. Inside a store bracket
// (CStoreTransaction) the listeners run when the outermost bracket ends, after its locks.
//
// The notification loop never waits for another thread's transaction: while one is open, its
// reads run on a reader connection of their own (which sees what was last committed), and its
// writes are refused with an Error log. A transaction holder's Flush of the loop is refused.
//
// Begin, Commit, Rollback, Execute, Query and QueryRows hide the wrapper's calls of the same
// names; reach them through this class, never through a CSQLite3Conn pointer. Prepared statements
// on GetConnectPtr() run outside this lock.
class CAccessControllerDBConn : public Rowvault::CSQLite3Conn, public Keel::CSingleton<CAccessControllerDBConn> {
    friend class Keel::CSingleton<CAccessControllerDBConn>;

public:
    ~CAccessControllerDBConn() override;

    // The file the connection opens: the data folder followed by "Doorward".
    static std::string DatabasePath();

    // One text of statements (";"-separated), for fixed texts without values.
    bool Execute(const std::string& sql);
    // One statement with its "?" values bound in order.
    bool Execute(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& params);
    // The same, also giving the number of rows the statement changed (0 on failure).
    bool Execute(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& params, int& changes);

    // One query into rs; on failure rs is left empty.
    bool Query(const std::string& sql, Rowvault::CSQLite3Recordset& rs);
    bool Query(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& params,
               Rowvault::CSQLite3Recordset& rs);

    // One query whose rows are handed to visit as they are read (see CSQLite3Conn::QueryRows);
    // false on failure, when visit may have seen some rows already.
    bool QueryRows(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& params,
                   const std::function<void(const Rowvault::CSQLite3Row&)>& visit);

    // Runs one statement once per row of values, all in one transaction: every row is kept or
    // none is. Stops at the first failing row. False when the transaction cannot be begun, a
    // row fails or the commit fails. Inside a transaction of the caller's it joins that one,
    // and a failing row fails the caller's transaction as a whole.
    bool ExecuteBatch(const std::string& sql, const std::vector<std::vector<Rowvault::CSQLite3Value>>& rows);

    // Begins a transaction, or joins the one this thread holds (a nested begin). False when
    // the connection is not open or the engine refuses; the lock is then not kept.
    bool Begin();
    // Ends one level. The outermost commits (or rolls back when anything in the transaction
    // failed, returning false) and releases the lock; an inner one returns whether the
    // transaction is still sound. With no transaction of this thread open it does nothing
    // and returns true.
    bool Commit();
    // Dooms the transaction of this thread: the outermost Commit rolls it back. The lock is
    // kept until then, so the batch's later statements fail at once. True; with no
    // transaction of this thread open it does nothing.
    bool Rollback();

    // Writes to another file that must stand or fall with this thread's open transaction (the
    // face files): Prepare runs just before the outermost commit while the transaction is sound,
    // and false dooms it; Finish runs after the outermost commit or rollback with whether the
    // transaction stood, so the part keeps or puts back what it wrote.
    class ITransactionPart {
    public:
        virtual bool Prepare() = 0;
        virtual void Finish(bool committed) = 0;

    protected:
        ~ITransactionPart() = default;
    };
    // Runs body inside a savepoint of this thread's open transaction: when body fails, or fails
    // the transaction, only what it wrote is undone and the transaction goes on sound, so one
    // refused row of a long batch costs that row alone. Without an open transaction of this
    // thread it runs body as it is. body must change memory only for what it stored. False when
    // body failed; an undo the engine cannot do leaves the transaction failed.
    bool RunUndoable(const std::function<bool()>& body);

    // Joins part to this thread's open transaction until its end; false when this thread holds
    // none. A part joins once however often it is given.
    bool JoinTransaction(ITransactionPart* part);
    bool HasTransactionPart(const ITransactionPart* part) const;

    // How often the thread had to wait for the connection while another thread's transaction
    // was open: such a wait may last a whole batch (a page's thread must never have one).
    int WaitsBehindTransactions(std::thread::id thread) const;

    // True while this thread holds an open transaction.
    bool InOwnTransaction() const;
    // True while a thread other than this one holds an open transaction.
    bool InForeignTransaction() const;

    // Hide the wrapper's calls: the reader connection follows the main one.
    bool Open(const std::string& path, bool useKey, const std::string& key);
    void Close();

    // A store that mirrors tables in memory; listeners run in ascending order, one per owner.
    // Process-wide, so a store leaves from its destructor without reaching the connection.
    static void AddRollbackListener(const void* owner, int order, std::function<void()> listener);
    static void RemoveRollbackListener(const void* owner);

    // For CStoreTransaction: a bracket of this thread opens (begun: its Begin succeeded) and
    // ends. While a bracket whose Begin was refused lives, this thread's writes are refused, so
    // nothing runs in autocommit that the bracket should have held.
    static void EnterBracket(bool begun);
    void LeaveBracket(bool begun);

    // A wait for the lock longer than this logs the holder (and goes on waiting).
    static constexpr int kLongWaitMs = 5000;

private:
    CAccessControllerDBConn();

    // The connection's lock: recursive for its holder, released when the last hold ends.
    void Acquire();
    void Release();
    // True when this thread holds a transaction that has already failed.
    bool InFailedTransaction() const;
    // Records a failed statement of this thread's transaction.
    void NoteFailure();
    // On the notification loop (or under CReadsWithoutWaiting): takes the lock unless another
    // thread holds a transaction (false then, and nothing is taken). Elsewhere it waits as
    // Acquire does.
    bool AcquireOrForeign();
    bool TakeForWrite(const std::string& sql);
    // Runs one read on the reader connection; false when it cannot be opened or the read fails.
    bool ReadOnReader(const std::function<bool(Rowvault::CSQLite3Conn&)>& read);
    void CloseReader();
    // Tells the rollback listeners, holding the lock; nested calls do nothing.
    void RunRollbackListeners();

    class CHold;

    mutable std::mutex m_lockMutex;
    std::condition_variable m_lockFree;
    std::thread::id m_owner; // guarded by m_lockMutex
    int m_holds = 0;         // guarded by m_lockMutex

    bool m_txOpen = false; // guarded by m_lockMutex: the holder has a transaction open
    std::map<std::thread::id, int> m_waitsBehindTransactions; // guarded by m_lockMutex

    // Only the holder of the lock reads or writes these.
    int m_txDepth = 0;
    bool m_txFailed = false;
    bool m_txWrote = false; // a statement of the open transaction changed something
    int m_nSavepoints = 0;  // RunUndoable's open savepoints
    std::vector<ITransactionPart*> m_txParts;

    std::mutex m_readerMutex;
    std::unique_ptr<Rowvault::CSQLite3Conn> m_pReader;
    bool m_bUseKey = true;
    std::string m_strKey; // the key the main connection was opened with; never logged
};

} // namespace Doorward
