#pragma once

#include "logical/ACSEvent/EventTextTable.h"

#include "Keel/Singleton.h"

#include <QString>

namespace Doorward {

// The texts of the module's own event classification: a category (0 device, 1 alarm input,
// 2 door, 3 card reader) and a code inside it, as the event store keeps them.
// Every text is translated once, when the one object is built; any thread may read it after.
class CACSAlarmDataConvert {
    friend class Keel::CSingleton<CACSAlarmDataConvert>;

public:
    CACSAlarmDataConvert(const CACSAlarmDataConvert&) = delete;
    CACSAlarmDataConvert& operator=(const CACSAlarmDataConvert&) = delete;

    // The text of code in the table of category; empty for any other category or a code
    // without a text.
    QString GetEventText(int category, int code) const;
    const EventTextMap& GetCategoryTable() const { return m_texts.Names(); }
    // The table of category; the empty table for any other value.
    const EventTextMap& GetTextTable(int category) const;

    static QString tr(const char* source, const char* disambiguation = nullptr, int count = -1);

private:
    CACSAlarmDataConvert();

    CEventTextSet m_texts;
};

} // namespace Doorward
