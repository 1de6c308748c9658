#pragma once

// Inside the wrapper only: what the table copy needs of a connection beyond its public calls.
#include "Rowvault/SQLite3Conn.h"

#include <sqlite3.h>

namespace Rowvault {
namespace detail {

struct ConnAccess {
    static std::recursive_mutex& Mutex(CSQLite3Conn& c) { return c.m_mutex; }
    static sqlite3* Handle(CSQLite3Conn& c) { return c.m_db; }
    static int Depth(CSQLite3Conn& c) { return c.SyncDepth(); }
    // The error of the last failed Begin/Commit, as an exception to throw.
    static CSQlite3Error LastError(CSQLite3Conn& c)
    {
        std::lock_guard<std::recursive_mutex> lock(c.m_mutex);
        return CSQlite3Error(c.m_lastCode ? c.m_lastCode : SQLITE_ERROR, c.m_lastMessage);
    }
};

} // namespace detail
} // namespace Rowvault
