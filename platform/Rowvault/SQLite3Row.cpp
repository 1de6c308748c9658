#include "Rowvault/SQLite3Row.h"

#include "Rowvault/EngineValue.h"

#include "Keel/TimeUtil.h"

#include <sqlite3.h>

#include <cctype>

namespace Rowvault {
namespace {

bool IsDateOnly(std::string_view s)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

} // namespace

time_t SecondsOfDateText(std::string_view text)
{
    const time_t t = Keel::TimeUtil::StrDatetime2TimeT(text);
    if (t != -1)
        return t;
    // -1 is also a real second (one second before the epoch); only its own text means it.
    if (Keel::TimeUtil::TimeT2StrDatetime(-1) == text)
        return -1;
    if (IsDateOnly(text)) {
        const time_t day = Keel::TimeUtil::StringDate2TimeT(text);
        if (day != -1)
            return day;
    }
    return 0;
}

CSQLite3Row::CSQLite3Row(sqlite3_stmt* stmt) : m_stmt(stmt), m_columns(stmt ? sqlite3_column_count(stmt) : 0) {}

int CSQLite3Row::GetFieldType(int col) const
{
    return InRange(col) ? sqlite3_column_type(m_stmt, col) : 0;
}

bool CSQLite3Row::IsNull(int col) const
{
    return !InRange(col) || sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

// The column's value read by the same rule as a record set's values (EngineValue.h).
std::string_view CSQLite3Row::GetText(int col) const
{
    return detail::ValueText(InRange(col) ? sqlite3_column_value(m_stmt, col) : nullptr);
}

int64_t CSQLite3Row::GetInt64(int col) const
{
    return detail::ValueInt64(InRange(col) ? sqlite3_column_value(m_stmt, col) : nullptr);
}

double CSQLite3Row::GetDouble(int col) const
{
    return detail::ValueDouble(InRange(col) ? sqlite3_column_value(m_stmt, col) : nullptr);
}

time_t CSQLite3Row::GetDateTime(int col) const
{
    switch (GetFieldType(col)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return static_cast<time_t>(GetInt64(col));
    case SQLITE_TEXT:
        return SecondsOfDateText(GetText(col));
    default:
        return 0;
    }
}

const unsigned char* CSQLite3Row::GetBlob(int col, int* len) const
{
    const void* data = nullptr;
    int size = 0;
    const int type = InRange(col) ? sqlite3_column_type(m_stmt, col) : SQLITE_NULL;
    if (type == SQLITE_BLOB || type == SQLITE_TEXT) {
        data = sqlite3_column_blob(m_stmt, col);
        size = data ? sqlite3_column_bytes(m_stmt, col) : 0;
    }
    if (len)
        *len = size;
    return size > 0 ? static_cast<const unsigned char*>(data) : nullptr;
}

} // namespace Rowvault
