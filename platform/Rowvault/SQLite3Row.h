#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace Rowvault {

// The current row of a query that CSQLite3Conn::QueryRows is stepping through. It reads the
// engine's values in place, so loading a large table builds no copy of it; texts and blobs
// seen through it stay valid only until the visitor returns. Column numbers out of range read
// as NULL (""/0/nullptr), never a crash.
class CSQLite3Row {
public:
    explicit CSQLite3Row(sqlite3_stmt* stmt);

    int GetFieldCount() const { return m_columns; }
    // CSQLite3Value::Type codes (1 integer, 2 float, 3 text, 4 blob, 5 null); 0 out of range.
    int GetFieldType(int col) const;
    bool IsNull(int col) const;

    // The bytes of a text (or a number as the engine writes it); "" for NULL.
    std::string_view GetText(int col) const;
    std::string GetString(int col) const { return std::string(GetText(col)); }
    int GetInt(int col) const { return static_cast<int>(GetInt64(col)); }
    int64_t GetInt64(int col) const;
    double GetDouble(int col) const;
    // As CSQLite3Recordset::GetDateTime: local-time text or seconds; NULL and unreadable 0.
    time_t GetDateTime(int col) const;
    // Bytes of a blob (or text) value; nullptr and length 0 for other types and empty values.
    const unsigned char* GetBlob(int col, int* len = nullptr) const;

private:
    bool InRange(int col) const { return col >= 0 && col < m_columns; }

    sqlite3_stmt* m_stmt;
    int m_columns;
};

// Seconds of a stored date: "yyyy-MM-dd hh:mm:ss" local time, or "yyyy-MM-dd" for its
// midnight; 0 when the text is neither.
time_t SecondsOfDateText(std::string_view text);

} // namespace Rowvault
