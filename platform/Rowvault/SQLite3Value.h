#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Rowvault {

// One SQL value: a bound statement parameter, or a cell of a record set. The type codes are
// the engine's own (1 integer, 2 float, 3 text, 4 blob, 5 null), so they can be compared with
// what GetFieldType reports.
class CSQLite3Value {
public:
    enum Type { kInteger = 1, kFloat = 2, kText = 3, kBlob = 4, kNull = 5 };

    CSQLite3Value() = default;
    CSQLite3Value(std::nullptr_t) {}
    CSQLite3Value(bool value) : m_type(kInteger), m_int(value ? 1 : 0) {}
    CSQLite3Value(int value) : m_type(kInteger), m_int(value) {}
    CSQLite3Value(unsigned int value) : m_type(kInteger), m_int(value) {}
    CSQLite3Value(long value) : m_type(kInteger), m_int(value) {}
    CSQLite3Value(unsigned long value) : m_type(kInteger), m_int(static_cast<int64_t>(value)) {}
    CSQLite3Value(long long value) : m_type(kInteger), m_int(value) {}
    CSQLite3Value(unsigned long long value) : m_type(kInteger), m_int(static_cast<int64_t>(value)) {}
    CSQLite3Value(double value) : m_type(kFloat), m_double(value) {}
    // A null pointer gives NULL, so an absent C text is not mistaken for "".
    CSQLite3Value(const char* text);
    CSQLite3Value(std::string text) : m_type(kText), m_bytes(std::move(text)) {}

    // Binary data, copied. A null pointer gives NULL; a zero length gives an empty blob.
    static CSQLite3Value Blob(const void* data, size_t size);
    static CSQLite3Value Blob(std::string bytes);
    static CSQLite3Value Null() { return CSQLite3Value(); }

    int GetType() const { return m_type; }
    bool IsNull() const { return m_type == kNull; }

    // Conversions as the engine makes them (the same rule as CSQLite3Row's reads): NULL gives
    // 0 or "", a text is read for its leading number as the engine reads it, a float is cut
    // toward zero (and clamped) for the integer forms and written as the engine writes it.
    int64_t AsInt64() const;
    int AsInt() const { return static_cast<int>(AsInt64()); }
    double AsDouble() const;
    std::string AsText() const;

    // The bytes of a text or blob (nullptr and 0 for other types and for empty values).
    const unsigned char* Data() const;
    size_t Size() const;

private:
    int m_type = kNull;
    int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_bytes; // text or blob bytes
};

} // namespace Rowvault
