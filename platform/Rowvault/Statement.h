#pragma once

// Inside the wrapper only: the guard of a prepared statement and the error of an engine call,
// shared by every road that runs statements itself.
#include "Rowvault/Hooks.h"
#include "Rowvault/SQlite3Error.h"

#include <sqlite3.h>

#include <string>

namespace Rowvault {
namespace detail {

// Finalizes its statement when it goes, on every road out.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

inline CSQlite3Error EngineError(sqlite3* db, int rc)
{
    return CSQlite3Error(rc, TextOf(rc, db ? sqlite3_errmsg(db) : nullptr));
}

// Prepares the one statement of sql; a second statement in the text is refused, since its
// values could not be bound and a query could not return both.
inline void PrepareOne(sqlite3* db, const std::string& sql, Statement& st)
{
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.stmt, &tail);
    if (rc != SQLITE_OK)
        throw EngineError(db, rc);
    if (tail && *tail) {
        Statement rest;
        const char* end = sql.c_str() + sql.size();
        rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &rest.stmt, nullptr);
        if (rc != SQLITE_OK || rest.stmt)
            throw CSQlite3Error(SQLITE_MISUSE, "only one statement may be run with bound values or into a record set");
    }
}

} // namespace detail
} // namespace Rowvault
