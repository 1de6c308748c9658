#pragma once

#include "Rowvault/SQLite3Conn.h"
#include "krt/krt.h"

struct sqlite3_stmt;

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Doorward {

// Keeper of the weekly event databases: the list of their names, one connection per file,
// opened on first use and kept, and the current database (this week's file, whose connection
// carries the batched-insert transactions). It runs statements on one named file and queries
// across every file whose week overlaps a span of days.
//
// Opening a keyed file is costly, so each file is opened once and its connection kept, with
// the version read from it at start-up: the start-up check and the searches after it share
// the connections. At most GetMaxOpenFiles() stay open (a year of weeks and more); beyond that
// the least recently used is closed, never the current file or one that has been current
// (their connections are handed out) nor one inside a transaction. CloseAll ends them all.
//
// One per process, reached through Keel::CSingleton<CDatabaseEventQueryOperate>::Instance().
// Names are bare file names without the folder; the files lie in the data folder.
//
// Locking: one recursive mutex serialises every operation, so the map, the list and the kept
// record sets change under it. Statements on one connection run one at a time.
//
// Failures: nothing here throws; engine errors become false. Nothing is logged for them
// except a file that cannot be opened.
class CDatabaseEventQueryOperate {
public:
    using Params = std::vector<Rowvault::CSQLite3Value>;
    // Rows to skip, rows to return.
    using Window = std::pair<int, int>;
    // Windows of a span query, by file name.
    using Windows = std::map<std::string, Window>;

    CDatabaseEventQueryOperate() = default;
    // Closes every connection and frees every kept record set.
    ~CDatabaseEventQueryOperate();
    CDatabaseEventQueryOperate(const CDatabaseEventQueryOperate&) = delete;
    CDatabaseEventQueryOperate& operator=(const CDatabaseEventQueryOperate&) = delete;

    // Replaces the list of names; each name is kept once. True.
    bool SetDBNames(const std::vector<std::string>& names);
    // Appends a name that is not listed yet. True.
    bool AddDBName(const std::string& name);
    std::vector<std::string> GetDBNames() const;

    // Makes the named database current, opening it on first use. A missing file is made with
    // its tables and listed, as for a first insert, so statements for that week work at once.
    // False when it cannot be opened or made; the current database is then unchanged.
    bool SetCurrentDB(const std::string& name);
    // The current database's name; "" before the first SetCurrentDB.
    std::string GetCurrentDBName() const;
    // The current connection, for the batched-insert transactions; null when there is none.
    // It stays valid while this object lives.
    Rowvault::CSQLite3Conn* GetCurrentConn() const;
    // Begin and Commit on the current connection; false when there is none. A transaction
    // belongs to the connection: inserts of any thread into the current file join it.
    bool BeginTransaction();
    bool CommitTransaction();
    // The same on the named file's connection, created and opened as for a first insert. A
    // failed commit leaves nothing of the transaction in the file.
    bool BeginTransactionOn(const std::string& name);
    bool CommitTransactionOn(const std::string& name);
    // True while the file's connection holds an open transaction (the engine's own view).
    bool InTransactionOn(const std::string& name) const;

    // Runs one statement on the named file. On the first use of a name the file is created
    // with its tables (an existing file keeps what it holds), opened and listed. changes, when
    // given, receives the rows the statement changed. An empty statement runs nowhere and
    // gives false.
    bool ExecuteOnDB(const std::string& sql, const std::string& name);
    bool ExecuteOnDB(const std::string& sql, const Params& params, const std::string& name, int* changes = nullptr);
    // The same for a statement run very often (the event inserts): it is prepared once per
    // file and kept. Being run on the engine's handle, it bypasses the wrapper's statement
    // log and fault rules.
    bool ExecutePreparedOnDB(const std::string& sql, const Params& params, const std::string& name);
    // The same with the values bound by the caller straight onto the kept statement (SQLITE_OK
    // or the engine's code); texts bound without a copy must outlive the call.
    using Binder = std::function<int(sqlite3_stmt* stmt)>;
    bool ExecutePreparedOnDB(const std::string& sql, const Binder& bind, const std::string& name);
    // One query on the named file, which must exist already: a missing file is not created
    // (false). DBExists tells the two failures apart.
    bool QueryOnDB(const std::string& sql, const Params& params, const std::string& name,
                   Rowvault::CSQLite3Recordset& rs);
    // True when the named file is open here or lies in the data folder.
    bool DBExists(const std::string& name) const;

    // One statement or query on the current database; false when there is none.
    bool ExecuteOnCurrent(const std::string& sql);
    bool ExecuteOnCurrent(const std::string& sql, const Params& params, int* changes = nullptr);
    bool QueryOnCurrent(const std::string& sql, Rowvault::CSQLite3Recordset& rs);
    bool QueryOnCurrent(const std::string& sql, const Params& params, Rowvault::CSQLite3Recordset& rs);

    // Span queries. begin and end are days as "yyyyMMdd"; a listed file "EventDB_first_last"
    // takes part when its week overlaps [begin, end]. Files are visited newest week first, and
    // files outside the span are never opened. Each query that succeeds appends its record
    // set to recordsets and, when given, the file's name to names (the two stay parallel).
    // The record sets stay owned here until ClearRecordsets; callers never delete them.
    // A file that fails (cannot be opened, statement error) gives no record set; the walk
    // goes on with the other files and the result is then false.
    //
    // sql unchanged on every file of the span.
    bool Execute(const std::string& sql, std::vector<Rowvault::CSQLite3Recordset*>& recordsets, std::string begin,
                 std::string end);
    bool Execute(const std::string& sql, const Params& params, std::vector<Rowvault::CSQLite3Recordset*>& recordsets,
                 std::vector<std::string>* names, std::string begin, std::string end);
    // With windows: sql + " limit ? , ?;" on each file of the span that has a window of at
    // least one row, bound to the window's skip (a negative one counts as 0) and count. Files
    // without such a window are not asked.
    bool Execute(const std::string& sql, const Params& params, std::vector<Rowvault::CSQLite3Recordset*>& recordsets,
                 std::vector<std::string>* names, const Windows& windows, std::string begin, std::string end);
    // One count per file of the span: sql must give one integer in its first column (a
    // "SELECT COUNT(*) ..."). Appends (file, count) in visiting order for each file that
    // answered; false when a file failed, as for Execute. Each file's count is kept with the
    // statement and its values until that file changes (a write on its connection here, or a
    // commit by any other connection), so turning the pages of one search recounts only the
    // files written since. A file inside a transaction is always counted afresh.
    bool CountSpan(const std::string& sql, const Params& params, std::vector<std::pair<std::string, int64_t>>& counts,
                   const std::string& begin, const std::string& end);
    // sql on every file of the span, results ignored. False when a file could not be opened.
    bool ExecuteNonQuery(const std::string& sql, std::string begin, std::string end);
    // Frees every kept record set (of every caller).
    void ClearRecordsets();

    // The listed files whose week overlaps [begin, end], newest week first.
    std::vector<std::string> FilesInSpan(const std::string& begin, const std::string& end) const;

    // The version text of the file's Unit row, read on its kept connection the first time and
    // remembered; "" when the file does not exist, cannot be opened or has no version.
    std::string FileVersion(const std::string& name);
    // Closes the file's connection and forgets its version, before the file is replaced on
    // disk. Refused (false) for the current file and one that has been current.
    bool ForgetFile(const std::string& name);
    // Closes every connection and frees the kept record sets; nothing is current afterwards.
    // For shut-down, when no other thread uses the object.
    void CloseAll();

    static const size_t kDefaultMaxOpenFiles = 64;
    void SetMaxOpenFiles(size_t count);
    size_t GetMaxOpenFiles() const;
    size_t GetOpenFileCount() const;

private:
    // One open file: its connection and the statements kept prepared on it.
    struct CFile {
        std::unique_ptr<Rowvault::CSQLite3Conn> conn;
        std::map<std::string, sqlite3_stmt*> statements;
        uint64_t lastUse = 0;
        // Has been current: its connection may be held outside the lock.
        bool pinned = false;
        // Counts of CountSpan by statement and values, valid while the file's change stamp
        // (this connection's total changes, the engine's data version) stays as it was.
        int64_t countChanges = -1;
        int64_t countDataVersion = -1;
        std::map<std::string, int64_t> counts;
        CFile() = default;
        CFile(const CFile&) = delete;
        CFile& operator=(const CFile&) = delete;
        ~CFile();
    };

    // The open connection of a file, opening it when needed; null when it cannot be opened.
    // With mayCreate false a file that does not exist is not created.
    Rowvault::CSQLite3Conn* ConnectionOf(const std::string& name, bool mayCreate);
    // Closes least recently used connections until one more fits under the bound.
    void MakeRoom();
    // Closes least recently used connections until at most count stay open (or only those
    // that must stay).
    void TrimTo(size_t count);
    // The file's entry for a first statement, creating, opening and listing the file as
    // needed; null when that fails.
    CFile* FileForWrite(const std::string& name);
    bool RunSpan(const std::string& sql, const Params& params, std::vector<Rowvault::CSQLite3Recordset*>* recordsets,
                 std::vector<std::string>* names, const Windows* windows, const std::string& begin,
                 const std::string& end);
    void AddDBNameLocked(const std::string& name);

    Rowvault::CSQLite3Conn* m_current = nullptr;
    std::string m_currentName;
    std::vector<std::string> m_names;
    std::map<std::string, CFile> m_conns;
    // Versions read so far, by name; they outlive a connection closed for room.
    std::map<std::string, std::string> m_versions;
    size_t m_maxOpen = kDefaultMaxOpenFiles;
    uint64_t m_useClock = 0;
    std::vector<std::unique_ptr<Rowvault::CSQLite3Recordset>> m_recordsets;
    mutable KRT_Mutex m_mutex;
};

// The name the alarm manager's transaction tasks know the same object by.
using CEventDBConnPool = CDatabaseEventQueryOperate;

} // namespace Doorward
