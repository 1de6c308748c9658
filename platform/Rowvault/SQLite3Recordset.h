#pragma once

#include "Rowvault/SQLite3Value.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace Rowvault {

namespace detail {
struct ConnAccess;
}

// The rows of one query, read in full inside the query: a record set holds no statement and
// no lock of the engine, so it may be kept and read later, on any one thread at a time.
// Reading with no current row, a column out of range or an unknown column name gives
// ""/0/nullptr, never a crash.
class CSQLite3Recordset {
public:
    CSQLite3Recordset() = default;

    // True when there is no current row: at once for an empty result, and after the last row.
    bool IsEOF() const { return m_pos >= m_rows.size(); }
    // Steps to the next row; true when that is a row, false at the end.
    bool Next();

    int GetFieldCount() const { return static_cast<int>(m_names.size()); }
    void GetFieldNames(std::vector<std::string>& names) const { names = m_names; }
    std::string GetFieldName(int col) const;
    // Exact name first, then the first case-insensitive match; -1 when there is none.
    int GetFieldIndex(const std::string& name) const;
    // Type of the value in the current row (CSQLite3Value::Type codes: 1 integer, 2 float,
    // 3 text, 4 blob, 5 null); 0 when there is no current row or no such column.
    int GetFieldType(int col) const;
    bool IsNull(int col) const;

    std::string GetString(int col) const;
    std::string GetString(const std::string& name) const;
    int GetInt(int col) const;
    int GetInt(const std::string& name) const;
    int64_t GetInt64(int col) const;
    int64_t GetInt64(const std::string& name) const;
    double GetDouble(int col) const;
    double GetDouble(const std::string& name) const;
    // Seconds of a "yyyy-MM-dd hh:mm:ss" local-time text (or of "yyyy-MM-dd", its midnight);
    // an integer is taken as seconds. NULL and unreadable text give 0.
    time_t GetDateTime(int col) const;
    time_t GetDateTime(const std::string& name) const;
    // A stored date text as it stands ("" for NULL).
    std::string GetStrDate(int col) const;
    std::string GetStrDate(const std::string& name) const;
    // Bytes of a blob (or text) value; nullptr and length 0 for NULL, empty or missing values.
    // The pointer stays valid while the record set lives and is not refilled.
    const unsigned char* GetBlob(int col, int* len = nullptr) const;
    const unsigned char* GetBlob(const std::string& name, int* len = nullptr) const;

    // The whole value, for callers that copy values between databases.
    const CSQLite3Value& GetValue(int col) const;

    size_t GetRowCount() const { return m_rows.size(); }
    // Forgets every row and column: the set is as new.
    void Clear();

private:
    friend struct detail::ConnAccess;
    friend class CSQLite3Conn;

    const CSQLite3Value* Cell(int col) const;
    const CSQLite3Value* Cell(const std::string& name) const;

    std::vector<std::string> m_names;
    std::vector<std::vector<CSQLite3Value>> m_rows;
    size_t m_pos = 0;
};

} // namespace Rowvault
