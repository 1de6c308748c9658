#pragma once

#include "Rowvault/SQLite3Recordset.h"
#include "Rowvault/SQLite3Row.h"
#include "Rowvault/SQLite3Value.h"
#include "Rowvault/SQlite3Error.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Rowvault {

namespace Testing {
enum class Op;
}

// One connection to one database file.
//
// Thread safety: the engine runs serialized and every call below holds the connection's own
// recursive lock for its whole run, so statements from several threads run one at a time.
// A transaction belongs to the connection, not to a thread: while one is open, statements of
// any thread join it.
//
// Failures: Open, Execute and Query throw CSQlite3Error and nothing else for SQL failures;
// Begin, Commit and Rollback never throw and report false.
class CSQLite3Conn {
public:
    CSQLite3Conn() = default;
    virtual ~CSQLite3Conn();
    CSQLite3Conn(const CSQLite3Conn&) = delete;
    CSQLite3Conn& operator=(const CSQLite3Conn&) = delete;

    // Opens (and creates when missing) the file at path, closing an open file first.
    // Key: with useKey true an empty key means the installation's static key (none when that
    // is empty) and a non-empty key is applied as given; with useKey false no key is applied.
    // A read runs at once, so a wrong or missing key fails here, with the text
    // "file is encrypted or is not a database". Returns true; failures throw.
    bool Open(const std::string& path, bool useKey, const std::string& key);
    // Idempotent. An open transaction is rolled back.
    void Close();
    bool IsOpen() const;
    // The path of the last Open.
    std::string GetPath() const;
    // True when the connection is open on the file that path names now (not on one that has
    // since been replaced or removed).
    bool IsOpenOn(const std::string& path) const;

    // Writes (Execute, Begin) on a file opened with the installation's key-file key fail with
    // the key file's reason once that file was removed or changed under the running module.
    //
    // Runs a text of one or more statements separated by ";". Values belong in the bound
    // form below; this form is for fixed statement texts. True, or throws.
    bool Execute(const std::string& sql);
    // Runs one statement with its "?" parameters bound to params, in order; the number of
    // values must match the statement. True, or throws.
    bool Execute(const std::string& sql, const std::vector<CSQLite3Value>& params);
    // Runs one query and reads all its rows into rs, which then stands on the first row (or
    // at its end). On failure rs is emptied and the error thrown.
    bool Query(const std::string& sql, CSQLite3Recordset& rs);
    bool Query(const std::string& sql, const std::vector<CSQLite3Value>& params, CSQLite3Recordset& rs);
    // Runs one query and hands each row to visit as the engine steps to it, without reading
    // the result into memory first; for loading whole tables. The connection's lock is held
    // throughout, so visit must not wait for other threads that use this connection. On
    // failure visit may already have seen rows: callers keep what they built only on true.
    // An exception thrown by visit ends the query and passes through.
    bool QueryRows(const std::string& sql, const std::vector<CSQLite3Value>& params,
                   const std::function<void(const CSQLite3Row&)>& visit);

    // Begins a transaction. Another Begin while one is open leaves it intact and returns true.
    // False when the connection is not open or the engine refuses.
    bool Begin();
    // Ends the open transaction; true with no transaction open. When the engine cannot commit,
    // the transaction is rolled back (nothing stays half-kept) and the result is false.
    bool Commit();
    // Discards the open transaction; true with none open.
    bool Rollback();
    bool InTransaction() const;

    // Rows changed by the last Execute on this connection.
    int GetChanges() const;

    // The engine's handle for prepared statements of callers (nullptr when closed). Callers
    // that use it take care of their own serialisation against each other.
    sqlite3* GetConnectPtr() const;

    // The installation's static database key; empty means plain files. Never log it.
    // False, with the reason (naming the key file), when the installation's key cannot be
    // used; Open with that key then fails with the reason instead of opening anything plain.
    static bool GetStaticKey(std::string& key, std::string& reason);
    // The same for callers that cannot report: an unusable key gives an empty text.
    static void GetStaticKey(std::string& key);
    // True when the static key comes from the installation's key file (no environment key,
    // no test override).
    static bool StaticKeyFromKeyFile();

private:
    friend struct detail::ConnAccess;

    int SyncDepth() const;
    void RequireOpen() const;
    bool KeyStillHeld(std::string& reason) const;
    void RequireKeyForWrite() const;
    void RunStatements(const std::string& sql);
    // Runs body(statement) on the one statement of sql with params bound, under the lock, with
    // the fault hooks and the statement log (statement is null for an empty text).
    template <class Body>
    void RunBound(Testing::Op op, const std::string& sql, const std::vector<CSQLite3Value>& params, Body body);

    void FinalizePrepared();

    mutable std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    // Queries prepared once and reused by their text (reset after every run): a query run
    // once per row of a large table, such as a person's fingerprints, is not compiled again
    // each time. Finalized when the connection closes.
    std::unordered_map<std::string, sqlite3_stmt*> m_prepared;
    std::string m_path;
    // The file the engine opened (device and inode), to tell a file replaced since.
    unsigned long long m_fileDev = 0;
    unsigned long long m_fileIno = 0;
    // Keyed with the installation's key file's key: writes check the file still holds it.
    bool m_installationKey = false;
    // Begins seen since the open transaction started (nested ones included); 0 outside one.
    mutable int m_depth = 0;
    int m_changes = 0;
    // Code and text of the last failed Begin/Commit/Rollback, for callers inside the layer.
    int m_lastCode = 0;
    std::string m_lastMessage;
};

// Binds values to the "?" of a caller-prepared statement, in order, without copying them (they
// must outlive the statement's run). SQLITE_OK, SQLITE_RANGE when the count differs, or the
// engine's code.
int BindValues(sqlite3_stmt* stmt, const std::vector<CSQLite3Value>& params);

} // namespace Rowvault
