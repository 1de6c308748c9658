#include "Rowvault/SQLite3Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Rowvault {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading number of a text as the engine reads it: blanks, a sign, digits, an optional
// fraction and exponent. Hex forms, "inf" and "nan" are not numbers to the engine.
std::string NumericPrefix(const std::string& text, bool& isReal)
{
    isReal = false;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    bool haveDigits = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        if (haveDigits || j > i + 1) {
            haveDigits = true;
            isReal = true;
            i = j;
        }
    }
    if (!haveDigits)
        return std::string();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const size_t expStart = j;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        if (j > expStart) {
            isReal = true;
            i = j;
        }
    }
    return text.substr(start, i - start);
}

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

int64_t CSQLite3Value::AsInt64() const
{
    switch (m_type) {
    case kInteger:
        return m_int;
    case kFloat:
        return ClampToInt64(m_double);
    case kText:
    case kBlob: {
        bool isReal = false;
        const std::string number = NumericPrefix(m_bytes, isReal);
        if (number.empty())
            return 0;
        if (isReal)
            return ClampToInt64(std::strtod(number.c_str(), nullptr));
        return static_cast<int64_t>(std::strtoll(number.c_str(), nullptr, 10));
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
        bool isReal = false;
        const std::string number = NumericPrefix(m_bytes, isReal);
        return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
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
        // The engine's own text of a float: 15 significant digits, and always marked as a
        // float ("1.0", not "1").
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", m_double);
        std::string s = buf;
        if (std::isfinite(m_double) && s.find_first_of(".eE") == std::string::npos)
            s += ".0";
        return s;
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
