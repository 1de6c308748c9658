#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>

namespace Doorward {

// One text of an event text table: its code and its untranslated source text.
struct CTextRow {
    int32_t code;
    const char* source;
};

using EventTextMap = std::map<int32_t, QString>;

// Fills table with the translation of every row, in the translation context given.
void FillEventTextTable(EventTextMap& table, const CTextRow* rows, size_t count, const char* context);

// The text of code in table; empty when the table lacks it.
QString EventTextOf(const EventTextMap& table, int32_t code);

} // namespace Doorward
