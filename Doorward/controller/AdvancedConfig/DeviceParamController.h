#pragma once

#include "Conduit/DeviceParameters.h"
#include "Viewhub/DeviceRecords.h"
#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDevice;
}

namespace Doorward {

// The device side of the device parameter page: every record the page reads from or writes to
// a controller, its doors, card readers, zones, alarm outputs and channel controller goes
// through here, so the page only maps records to its form. Each call answers whether the
// device took it; the reason stays in the last error for the page's notice.
class CDeviceParamController {
public:
    bool GetDeviceAbility(const std::string& deviceGuid, conduit::DeviceParamAbility& ability) const;
    bool GetDeviceParams(const std::string& deviceGuid, conduit::DeviceParam& params) const;
    bool SetDeviceParams(const std::string& deviceGuid, const conduit::DeviceParam& params) const;

    bool GetDoorAbility(const std::string& deviceGuid, conduit::DoorAbility& ability) const;
    bool GetDoorParams(const std::string& deviceGuid, conduit::DoorInfoParams& params) const;
    bool SetDoorParams(const std::string& deviceGuid, const conduit::DoorInfoParams& params) const;

    bool GetCardReaderAbility(const std::string& deviceGuid, conduit::CardReaderAbility& ability) const;
    bool GetCardReaderParams(const std::string& deviceGuid, conduit::CardReaderInfoParams& params) const;
    bool SetCardReaderParams(const std::string& deviceGuid, const conduit::CardReaderInfoParams& params) const;

    bool GetZoneParams(const std::string& deviceGuid, conduit::ZoneAlarmInputParams& params) const;
    bool SetZoneParams(const std::string& deviceGuid, const conduit::ZoneAlarmInputParams& params) const;

    bool GetAlarmOutParams(const std::string& deviceGuid, conduit::TriggerAlarmOutParams& params) const;
    bool SetAlarmOutParams(const std::string& deviceGuid, const conduit::TriggerAlarmOutParams& params) const;

    bool GetChannelAbility(const std::string& deviceGuid, conduit::ChannelControllerAbility& ability) const;
    bool GetChannelParams(const std::string& deviceGuid, conduit::ChannelControllerParams& params) const;
    bool SetChannelParams(const std::string& deviceGuid, const conduit::ChannelControllerParams& params) const;

    // The armed or on states of the controller's zones and alarm outputs.
    bool GetAlarmStates(const std::string& deviceGuid, conduit::AlarmHostMainStatus& status) const;
    // Arms or disarms a zone (kind 2), turns an alarm output (kind 3) on or off.
    bool SwitchNode(const std::string& deviceGuid, int nodeNo, int kind, int state) const;

    // True when the host knows the device and it is linked: only then may the page offer to save.
    bool IsReachable(const std::string& deviceGuid, orvane::IAbstractZebDevice* device) const;
    // The name the device gives its card reader; empty when it has none.
    std::string GetCardReaderName(orvane::IAbstractZebDevice* device, int readerNo) const;
    // The device's alarm outputs; false when the list cannot be read.
    bool GetAlarmOutList(orvane::IAbstractZebDevice* device, std::vector<::AlarmOutInfo>& outputs) const;

    // The host's name of a door or card reader of the tree's model.
    enum class RenameResult { NoNode, Refused, Renamed };
    RenameResult RenameDoor(Viewhub::CIACSDeviceManagerModel* model, const std::string& doorGuid,
                            const std::string& name) const;
    RenameResult RenameCardReader(Viewhub::CIACSDeviceManagerModel* model, const std::string& readerGuid,
                                  const std::string& name) const;

    // A door's status periods, a day list for every weekday. Without a host device manager
    // the week is empty and the read counts as done.
    enum class PeriodRead { Read, NoDoor, Failed };
    PeriodRead GetDoorStatusPeriods(const std::string& doorGuid, CStatusPeriodMgr::WeekMap& week) const;

    // Copies one record to the chosen targets: kind 0 a device record to devices, 1 a door
    // record with its status periods to doors, 2 a card reader record to card readers. Each
    // target keeps its own number. A target the host does not know is skipped.
    struct CopyOutcome {
        int taken = 0;        // targets sent and accepted
        QStringList failures; // "<target name> <error text>" per refused target
    };
    CopyOutcome CopyTo(int kind, const QList<std::string>& targets, const conduit::DeviceParam& device,
                       conduit::DoorInfoParams door, const CStatusPeriodMgr::WeekMap& week,
                       conduit::CardReaderInfoParams reader) const;

    // The host's text for the last error.
    static QString LastErrorText();
};

} // namespace Doorward
