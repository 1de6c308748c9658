#include "Rowvault/SQLite3Recordset.h"

#include "Rowvault/SQLite3Row.h"

#include "Keel/StringUtil.h"

namespace Rowvault {
namespace {

const CSQLite3Value& NullValue()
{
    static const CSQLite3Value null;
    return null;
}

time_t ValueToSeconds(const CSQLite3Value* v)
{
    if (!v)
        return 0;
    switch (v->GetType()) {
    case CSQLite3Value::kInteger:
    case CSQLite3Value::kFloat:
        return static_cast<time_t>(v->AsInt64());
    case CSQLite3Value::kText:
        return SecondsOfDateText(v->AsText());
    default:
        return 0;
    }
}

const unsigned char* BlobOf(const CSQLite3Value* v, int* len)
{
    const unsigned char* data = v ? v->Data() : nullptr;
    if (len)
        *len = data ? static_cast<int>(v->Size()) : 0;
    return data;
}

} // namespace

bool CSQLite3Recordset::Next()
{
    if (m_pos < m_rows.size())
        ++m_pos;
    return !IsEOF();
}

std::string CSQLite3Recordset::GetFieldName(int col) const
{
    if (col < 0 || col >= GetFieldCount())
        return std::string();
    return m_names[static_cast<size_t>(col)];
}

int CSQLite3Recordset::GetFieldIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name)
            return static_cast<int>(i);
    }
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (Keel::StringUtil::EqualsNoCase(m_names[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

const CSQLite3Value* CSQLite3Recordset::Cell(int col) const
{
    if (IsEOF() || col < 0)
        return nullptr;
    const std::vector<CSQLite3Value>& row = m_rows[m_pos];
    if (static_cast<size_t>(col) >= row.size())
        return nullptr;
    return &row[static_cast<size_t>(col)];
}

const CSQLite3Value* CSQLite3Recordset::Cell(const std::string& name) const
{
    return Cell(GetFieldIndex(name));
}

int CSQLite3Recordset::GetFieldType(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? v->GetType() : 0;
}

bool CSQLite3Recordset::IsNull(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return !v || v->IsNull();
}

const CSQLite3Value& CSQLite3Recordset::GetValue(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? *v : NullValue();
}

std::string CSQLite3Recordset::GetString(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? v->AsText() : std::string();
}

std::string CSQLite3Recordset::GetString(const std::string& name) const
{
    const CSQLite3Value* v = Cell(name);
    return v ? v->AsText() : std::string();
}

int CSQLite3Recordset::GetInt(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? v->AsInt() : 0;
}

int CSQLite3Recordset::GetInt(const std::string& name) const
{
    const CSQLite3Value* v = Cell(name);
    return v ? v->AsInt() : 0;
}

int64_t CSQLite3Recordset::GetInt64(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? v->AsInt64() : 0;
}

int64_t CSQLite3Recordset::GetInt64(const std::string& name) const
{
    const CSQLite3Value* v = Cell(name);
    return v ? v->AsInt64() : 0;
}

double CSQLite3Recordset::GetDouble(int col) const
{
    const CSQLite3Value* v = Cell(col);
    return v ? v->AsDouble() : 0.0;
}

double CSQLite3Recordset::GetDouble(const std::string& name) const
{
    const CSQLite3Value* v = Cell(name);
    return v ? v->AsDouble() : 0.0;
}

time_t CSQLite3Recordset::GetDateTime(int col) const
{
    return ValueToSeconds(Cell(col));
}

time_t CSQLite3Recordset::GetDateTime(const std::string& name) const
{
    return ValueToSeconds(Cell(name));
}

std::string CSQLite3Recordset::GetStrDate(int col) const
{
    return GetString(col);
}

std::string CSQLite3Recordset::GetStrDate(const std::string& name) const
{
    return GetString(name);
}

const unsigned char* CSQLite3Recordset::GetBlob(int col, int* len) const
{
    return BlobOf(Cell(col), len);
}

const unsigned char* CSQLite3Recordset::GetBlob(const std::string& name, int* len) const
{
    return BlobOf(Cell(name), len);
}

void CSQLite3Recordset::Clear()
{
    m_names.clear();
    m_rows.clear();
    m_pos = 0;
}

} // namespace Rowvault
