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

// A family of event text tables: the names of its keys and one table per key (four keys),
// filled once and read-only after.
class CEventTextSet {
public:
    struct CTable {
        int32_t key;
        const CTextRow* rows;
        size_t count;
    };

    CEventTextSet(const char* context, const CTextRow* names, size_t nameCount, const CTable (&tables)[4]);

    QString Text(int key, int code) const { return EventTextOf(Table(key), code); }
    // The key's table; the empty table for any other key.
    const EventTextMap& Table(int key) const;
    const EventTextMap& Names() const { return m_names; }

private:
    int32_t m_keys[4];
    EventTextMap m_names;
    EventTextMap m_tables[4];
    EventTextMap m_empty;
};

} // namespace Doorward
