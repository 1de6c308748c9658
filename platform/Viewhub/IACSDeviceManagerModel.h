#pragma once

#include "TesselGUIToolkit/CombinationModel.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "Viewhub/DeviceRecords.h"

#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
class IAbstractACSCardReader;
class IAbstractACSDoor;
class IAbstractZebDevice;
class IAbstractZebDeviceManager;
} // namespace orvane

namespace Viewhub {

// Which nodes the device tree lists.
struct ZebDeviceNodeParam {
    enum Flag {
        CheckableFlag = 0,
        DoorFlag = 5,
        CardReaderFlag = 6,
        ZoneFlag = 7,
        AlarmOutFlag = 9,
        ChannelControllerFlag = 10,
        AlarmInFlag = 12,
        FlagCount = 13
    };
    bool bShowDevices = true;
    // Device types listed; empty: every access controller.
    std::vector<int> vecDeviceTypes;
    bool bShowOffline = true;
    int iReserved = 0;
    // Sub-node kinds under each controller: DoorFlag lists its doors, CardReaderFlag its card
    // readers, ZoneFlag its zones (its alarm inputs), AlarmOutFlag its alarm outputs and
    // ChannelControllerFlag its channel controller, AlarmInFlag its alarm inputs as inputs of
    // their own (under AlarmInGuidRole, beside the zones of ZoneFlag). CheckableFlag gives each controller row a
    // check box (unchecked at first). The other kinds are not listed.
    std::array<bool, FlagCount> abNodes{};
};

// The functions a controller must have to be listed, one flag per function (1 reader
// authentication, 2 multi-authentication, 3 first card, 4 anti-passback, 5 interlock, 6 white
// list, 9 custom Wiegand, 10 and 11 cross-device host and server, 14 blacklist upload ...). A
// controller is listed when it has every flag set here; with none set every controller is.
// bStrict: kept for the callers, it changes nothing.
struct ControllerDeviceAbilityParam {
    std::array<unsigned char, 17> abyAbility{};
    bool bStrict = false;
};

// The item roles of the device tree.
enum DeviceTreeRole {
    NodeTypeRole = 657,
    OwnerDeviceGuidRole = 715,
    DoorGuidRole = 849,
    DoorNoRole = 855,
    CardReaderGuidRole = 853,
    CardReaderNoRole = 854,
    ZoneNoRole = 817,
    ZoneGuidRole = 818,
    AlarmOutNoRole = 732,
    AlarmOutGuidRole = 733,
    AlarmInNoRole = 727,
    AlarmInGuidRole = 728,
    ChannelControllerNoRole = 859,
};

// Node type codes under NodeTypeRole.
enum DeviceTreeNodeType {
    ControllerNode = 90,
    DoorNode = 82,
    CardReaderNode = 84,
    ZoneNode = 71,
    AlarmOutNode = 86,
    ChannelControllerNode = 85,
    AlarmInNode = 72,
};

// The nodes of one controller beyond its doors and readers.
struct ExtraNodes {
    std::vector<::AlarmInInfo> zones;
    std::vector<::AlarmOutInfo> alarmOuts;
    std::vector<::AlarmInInfo> alarmIns;
    bool channelController = false;
};

constexpr int kAccessControllerType = 102;

// The tree of one controller: the controller node with its doors and card readers.
class CIZebDeviceModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    CIZebDeviceModel(const ::DeviceInfo& device, const std::vector<::DoorInfo>& doors,
                     const std::vector<::CardReaderInfo>& readers, QObject* parent = nullptr,
                     const ExtraNodes& extra = ExtraNodes(), bool checkable = false);
    const std::string& GetDeviceGUID() const { return m_strDeviceGUID; }
    // The name the host reports for the controller.
    const std::string& GetDeviceName() const { return m_strDeviceName; }

private:
    std::string m_strDeviceGUID;
    std::string m_strDeviceName;
};

// The host's device tree: one sub-model per access controller, over the host's device manager.
// It follows the device list: a device added or removed at the host rebuilds the tree on the
// GUI thread, a door or card reader renamed renames its row.
class CIACSDeviceManagerModel : public TesselGUIToolkit::CCombination_Model {
    Q_OBJECT

public:
    CIACSDeviceManagerModel(const ZebDeviceNodeParam& filter, orvane::IAbstractZebDeviceManager* manager,
                            const ControllerDeviceAbilityParam& ability, QObject* parent = nullptr);
    ~CIACSDeviceManagerModel() override;

public slots:
    // Reads the device list again and rebuilds the tree; emits SignalDataChanged.
    void Reload();
    // Shows the names the host now gives the device's doors and card readers.
    void Rename(const QString& deviceGuid);

public:
    // The listed controller's device object, held by the model (do not release it); null when
    // the GUID is not listed.
    orvane::IAbstractZebDevice* FindDeviceByDeviceGUID(const std::string& guid) const;
    // The host's record of a door or card reader of a listed controller; false when unknown.
    bool GetDoor(const std::string& doorGuid, ::DoorInfo& out) const;
    bool GetCardReader(const std::string& readerGuid, ::CardReaderInfo& out) const;
    // The host's door or card reader object of a listed controller, held by the model (do not
    // release it); null when unknown.
    orvane::IAbstractACSDoor* GetDoor(const std::string& doorGuid) const;
    orvane::IAbstractACSCardReader* GetCardReader(const std::string& readerGuid) const;

signals:
    void SignalDataChanged();

private:
    class CListObserver;
    void ReleaseDevices();
    bool Listed(const ::DeviceInfo& info) const;
    bool HasAbilities(orvane::IAbstractZebDevice* device) const;
    bool Owned(const std::string& deviceGuid) const;

    ZebDeviceNodeParam m_filter;
    ControllerDeviceAbilityParam m_ability;
    orvane::IAbstractZebDeviceManager* m_pManager;
    std::vector<orvane::IAbstractZebDevice*> m_vecDevices;
    mutable std::map<std::string, orvane::IAbstractACSDoor*> m_doors;
    mutable std::map<std::string, orvane::IAbstractACSCardReader*> m_readers;
    std::unique_ptr<CListObserver> m_pObserver;
};

} // namespace Viewhub
