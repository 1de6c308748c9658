#pragma once

#include "logical/ACSEvent/EventTextTable.h"

#include "Keel/Singleton.h"

#include <QString>

namespace Doorward {

// The texts of an access controller's own event classification: its major type (1 alarm,
// 2 exception, 3 operation, 5 device event) and minor code, as its search replies give them.
// Every text is translated once, when the one object is built; any thread may read it after.
class CDeviceAlarmDataConvert {
    friend class Keel::CSingleton<CDeviceAlarmDataConvert>;

public:
    CDeviceAlarmDataConvert(const CDeviceAlarmDataConvert&) = delete;
    CDeviceAlarmDataConvert& operator=(const CDeviceAlarmDataConvert&) = delete;

    // The text of code in the table of major; empty for any other major or a code without a
    // text.
    QString GetEventText(int major, int code) const;
    const EventTextMap& GetMajorTypeTable() const { return m_texts.Names(); }
    // The table of major; the empty table for any other value.
    const EventTextMap& GetTextTable(int major) const;

    static QString tr(const char* source, const char* disambiguation = nullptr, int count = -1);

private:
    CDeviceAlarmDataConvert();

    CEventTextSet m_texts;
};

} // namespace Doorward
