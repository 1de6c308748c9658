/*
 * Converts values by the engine's own rules, whether they come from a live column or from memory.
 * A value in memory goes through WithEngineValue, which binds it with BindOne to the calling
 * thread's scratch statement, steps once and passes the result column to the callback.
 */
#include "Rowvault/EngineValue.h"

#include "Rowvault/SQLite3Value.h"

namespace Rowvault {
namespace detail {
namespace {

// A private in-memory connection per thread with one "SELECT ?1": binding a value and stepping
// gives the engine's own value, whose conversions are the ones every column read makes.
class CScratch {
public:
    CScratch()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(m_db, "SELECT ?1", -1, &m_stmt, nullptr) != SQLITE_OK) {
            // A null m_stmt marks the scratch as unusable, and Run then returns false without
            // calling read.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~CScratch()
    {
        sqlite3_finalize(m_stmt);
        sqlite3_close_v2(m_db);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    bool Run(const CSQLite3Value& value, const std::function<void(sqlite3_value*)>& read)
    {
        // A read that reaches here again (it never should) finds the statement busy.
        if (!m_stmt || m_busy)
            return false;
        m_busy = true;
        const bool ok = BindOne(m_stmt, 1, value) == SQLITE_OK && sqlite3_step(m_stmt) == SQLITE_ROW;
        if (ok)
            read(sqlite3_column_value(m_stmt, 0));
        // The value handed to read ends with this reset, so read must copy what it keeps. Clearing
        // the binding drops the pointer to the caller's bytes.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_busy = false;
        return ok;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_busy = false;
};

} // namespace

int64_t ValueInt64(sqlite3_value* v)
{
    return v ? sqlite3_value_int64(v) : 0;
}

double ValueDouble(sqlite3_value* v)
{
    return v ? sqlite3_value_double(v) : 0.0;
}

std::string_view ValueText(sqlite3_value* v)
{
    const unsigned char* text = v ? sqlite3_value_text(v) : nullptr;
    if (!text)
        return std::string_view();
    // The length is asked for after the text conversion, which can change it: integer 120 becomes
    // "120", 3 bytes. Embedded NULs are kept.
    return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(v)));
}

int BindOne(sqlite3_stmt* stmt, int index, const CSQLite3Value& v)
{
    switch (v.GetType()) {
    case CSQLite3Value::kInteger:
        return sqlite3_bind_int64(stmt, index, v.AsInt64());
    case CSQLite3Value::kFloat:
        return sqlite3_bind_double(stmt, index, v.AsDouble());
    case CSQLite3Value::kText:
        // A null pointer would bind NULL, so empty text passes "" with length 0 and stays text.
        return sqlite3_bind_text(stmt, index, v.Size() ? reinterpret_cast<const char*>(v.Data()) : "",
                                 static_cast<int>(v.Size()), SQLITE_STATIC);
    case CSQLite3Value::kBlob:
        if (v.Size())
            return sqlite3_bind_blob(stmt, index, v.Data(), static_cast<int>(v.Size()), SQLITE_STATIC);
        // Likewise keeps an empty blob distinct from NULL.
        return sqlite3_bind_zeroblob(stmt, index, 0);
    default:
        return sqlite3_bind_null(stmt, index);
    }
}

bool WithEngineValue(const CSQLite3Value& value, const std::function<void(sqlite3_value*)>& read)
{
    // Built at a thread's first call; SQLITE_OPEN_NOMUTEX requires that threads never use one
    // connection at once.
    thread_local CScratch scratch;
    return scratch.Run(value, read);
}

} // namespace detail
} // namespace Rowvault
