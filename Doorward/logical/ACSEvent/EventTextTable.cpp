#include "logical/ACSEvent/EventTextTable.h"

#include <QCoreApplication>

namespace Doorward {

void FillEventTextTable(EventTextMap& table, const CTextRow* rows, size_t count, const char* context)
{
    for (size_t i = 0; i < count; ++i)
        table.emplace(rows[i].code, QCoreApplication::translate(context, rows[i].source, nullptr, -1));
}

QString EventTextOf(const EventTextMap& table, int32_t code)
{
    const auto it = table.find(code);
    return it == table.end() ? QString() : it->second;
}

CEventTextSet::CEventTextSet(const char* context, const CTextRow* names, size_t nameCount, const CTable (&tables)[4])
{
    FillEventTextTable(m_names, names, nameCount, context);
    for (int i = 0; i < 4; ++i) {
        m_keys[i] = tables[i].key;
        FillEventTextTable(m_tables[i], tables[i].rows, tables[i].count, context);
    }
}

const EventTextMap& CEventTextSet::Table(int key) const
{
    for (int i = 0; i < 4; ++i)
        if (m_keys[i] == key)
            return m_tables[i];
    return m_empty;
}

} // namespace Doorward
