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

} // namespace Doorward
