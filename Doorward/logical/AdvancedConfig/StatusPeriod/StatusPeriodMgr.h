#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ScheduleData.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace orvane {
class IAbstractACSDoor;
}

namespace Doorward {

// A door's week of remain-open and remain-closed periods, read through the device access
// layer and written as a gateway document.
class CStatusPeriodMgr : public QObject, public Keel::CSingleton<CStatusPeriodMgr>, private Keel::CNoncopyable {
public:
    enum Week { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday, WeekDays };
    using WeekMap = QMap<int, std::vector<TesselGUIToolkit::ScheduleData>>;

    bool LGCDoorStatusPeriodGet(orvane::IAbstractACSDoor* door, WeekMap& week);
    bool LGCDoorStatusPeriodSet(orvane::IAbstractACSDoor* door, const WeekMap& week) const;

    static void Str2DoorStatus(const std::string& text, WeekMap& week, Week day);
    static QString DoorStatusData2Str(const WeekMap& week, Week day);
    static std::string BuildDoorStatusPeriodXml(orvane::IAbstractACSDoor* door, const WeekMap& week);
    static void SplitBySeparator(const std::string& text, char separator, std::vector<std::string>& out);

private:
    friend class Keel::CSingleton<CStatusPeriodMgr>;
    CStatusPeriodMgr() = default;
};

} // namespace Doorward
