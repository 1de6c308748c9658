#pragma once

#include "Rowvault/SQLite3Conn.h"
#include "krt/krt.h"

#include <QDate>

#include <ctime>
#include <string>

namespace Doorward {

// Creates the weekly event databases. Access events live apart from the access-control
// database, one file per calendar week (Monday to Sunday) in the data folder, named
// "EventDB_" + Monday yyyyMMdd + "_" + Sunday yyyyMMdd, without extension.
//
// One per process, reached through Keel::CSingleton<CEventDBConn>::Instance(). Nothing here
// throws: engine errors become false.
class CEventDBConn {
public:
    CEventDBConn() = default;
    CEventDBConn(const CEventDBConn&) = delete;
    CEventDBConn& operator=(const CEventDBConn&) = delete;

    // Creates (or opens) "EventDB_" + week in the data folder, with its tables when asked,
    // and closes it again. week is the part after "EventDB_" (Monday_Sunday). False when the
    // file cannot be opened or its tables cannot be made, and for a week text that could
    // name a path outside the data folder.
    bool CreateEventDB(const std::string& week, bool createTables);
    // Creates an empty event database of the current layout and version at a full path, on
    // a connection of its own. On an existing event database nothing changes.
    bool CreateEventDBAt(const std::string& path);

    // A statement or a query on the creator's own connection, which is open only inside
    // CreateEventDB, so these fail (false) outside it. Kept for callers outside the module.
    bool Execute(const std::string& sql);
    bool Query(const std::string& sql, Rowvault::CSQLite3Recordset& rs);

    // "EventDB_" + the week of the last CreateEventDB.
    std::string GetLastDBName() const;

    // The event tables, their indexes and the Unit rows, on an open connection, all in one
    // transaction: a file is never left half made. Existing tables and rows are kept.
    static bool CreateTables(Rowvault::CSQLite3Conn& conn);

    // Rewrites the event times of a file made before times were kept in UTC (local-time
    // texts) into the stored UTC form, in one transaction: the file is converted whole or not
    // at all. A text in the hour that a switch back from summer time repeats is taken as the
    // earlier of its two seconds; values that are not local date-time texts stay as they are.
    static bool ConvertLocalTimesToUTC(Rowvault::CSQLite3Conn& conn);

    // "yyyyMMdd_yyyyMMdd" of the week (Monday to Sunday) that holds the local date of t, or
    // of date.
    static std::string WeekOf(time_t t);
    static std::string WeekOf(const QDate& date);
    // "EventDB_" + WeekOf(t): the file an event of time t belongs to.
    static std::string DBNameOf(time_t t);
    // A bare file name that stays inside the data folder (no separator, not "." or "..").
    static bool IsPlainFileName(const std::string& name);

private:
    Rowvault::CSQLite3Conn m_conn;
    std::string m_name;
    mutable KRT_Mutex m_mutex;
};

} // namespace Doorward
