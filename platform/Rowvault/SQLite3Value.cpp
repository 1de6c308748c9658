#include "Rowvault/SQLite3Value.h"

#include "Rowvault/EngineValue.h"

#include <cmath>
#include <limits>

namespace Rowvault {
namespace {

// A float cut toward zero, clamped at the ends of the range: the engine's own rule.
int64_t ClampToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

} // namespace

CSQLite3Value::CSQLite3Value(const char* text)
{
    if (text) {
        m_type = kText;
        m_bytes = text;
    }
}

CSQLite3Value CSQLite3Value::Blob(const void* data, size_t size)
{
    CSQLite3Value v;
    if (data) {
        v.m_type = kBlob;
        v.m_bytes.assign(static_cast<const char*>(data), size);
    }
    return v;
}

CSQLite3Value CSQLite3Value::Blob(std::string bytes)
{
    CSQLite3Value v;
    v.m_type = kBlob;
    v.m_bytes = std::move(bytes);
    return v;
}

// Integers and floats read as numbers directly, which is what the engine does with them; texts,
// blobs and a float's text are left to the engine itself, so a record set reads exactly what a
// streamed row reads.
int64_t CSQLite3Value::AsInt64() const
{
    switch (m_type) {
    case kInteger:
        return m_int;
    case kFloat:
        return ClampToInt64(m_double);
    case kText:
    case kBlob: {
        int64_t out = 0;
        detail::WithEngineValue(*this, [&out](sqlite3_value* v) { out = detail::ValueInt64(v); });
        return out;
    }
    default:
        return 0;
    }
}

double CSQLite3Value::AsDouble() const
{
    switch (m_type) {
    case kInteger:
        return static_cast<double>(m_int);
    case kFloat:
        return m_double;
    case kText:
    case kBlob: {
        double out = 0.0;
        detail::WithEngineValue(*this, [&out](sqlite3_value* v) { out = detail::ValueDouble(v); });
        return out;
    }
    default:
        return 0.0;
    }
}

std::string CSQLite3Value::AsText() const
{
    switch (m_type) {
    case kInteger:
        return std::to_string(m_int);
    case kFloat: {
        std::string out;
        detail::WithEngineValue(*this, [&out](sqlite3_value* v) { out = std::string(detail::ValueText(v)); });
        return out;
    }
    case kText:
    case kBlob:
        return m_bytes;
    default:
        return std::string();
    }
}

const unsigned char* CSQLite3Value::Data() const
{
    if ((m_type != kText && m_type != kBlob) || m_bytes.empty())
        return nullptr;
    return reinterpret_cast<const unsigned char*>(m_bytes.data());
}

size_t CSQLite3Value::Size() const
{
    return (m_type == kText || m_type == kBlob) ? m_bytes.size() : 0;
}

} // namespace Rowvault
