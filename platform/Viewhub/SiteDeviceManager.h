#pragma once

#include "Viewhub/HostObserverList.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace Viewhub {

// The host's device manager over the simulated site: every device of the site but the desk
// readers, their doors, readers and capabilities, and notices of site changes on the host's
// notification thread. Device objects are counted, so a handle never given back, or given
// back twice, shows.
class CSiteDeviceManager : public orvane::IAbstractZebDeviceManager {
public:
    CSiteDeviceManager();
    ~CSiteDeviceManager() override;
    CSiteDeviceManager(const CSiteDeviceManager&) = delete;
    CSiteDeviceManager& operator=(const CSiteDeviceManager&) = delete;

    bool RegisterObserver(orvane::IAbstractZebDeviceManagerObserver* observer) override;
    bool UnregisterObserver(orvane::IAbstractZebDeviceManagerObserver* observer) override;
    bool GetDeviceList(std::vector<DeviceInfo>& devices) override;
    bool GetDeviceInfo(DeviceInfo& out, const std::string& deviceGuid) override;
    orvane::IAbstractZebDevice* GetDevice(const std::string& guid) override;
    bool GetAllDevices(std::vector<orvane::IAbstractZebDevice*>& devices) override;
    void ReleaseDevice(orvane::IAbstractZebDevice* device) override;
    bool GetDeviceInfoByUserID(DeviceInfo& out, int loginId) override;
    bool GetSubDevices(std::vector<CardReaderInfo>& out, const std::string& deviceGuid) override;
    bool GetDeviceDoors(std::vector<DoorInfo>& out, const std::string& deviceGuid) override;
    bool GetDoorInfo(const std::string& doorGuid, DoorInfo& out) override;
    bool GetCardReaderInfo(const std::string& readerGuid, CardReaderInfo& out) override;
    orvane::IAbstractACSDoor* GetDoor(const std::string& doorGuid) override;
    void ReleaseDoor(orvane::IAbstractACSDoor* door) override;
    orvane::IAbstractACSCardReader* GetCardReader(const std::string& readerGuid) override;
    void ReleaseCardReader(orvane::IAbstractACSCardReader* reader) override;
    // An elevator controller of F floors has floors 1..F and, in each of the three relay
    // blocks of 128, the relays 1..F of that block.
    bool ListDeviceFloors(const std::string& deviceGuid, int held,
                          std::vector<orvane::IAbstractZebFloor*>& out) override;
    void ReleaseFloor(orvane::IAbstractZebFloor* floor) override;
    bool ListDeviceRelays(const std::string& deviceGuid, std::vector<orvane::IAbstractZebRelay*>& out) override;
    void ReleaseRelay(orvane::IAbstractZebRelay* relay) override;
    bool GetLinkedCameras(int objectType, const std::string& objectGuid, int eventType,
                          std::vector<int>& cameras) override;

    // Posts a device notice of a raw kind (7 renamed, with the new name; 35 relays and floors
    // rebuilt) to the device's observers, as the host does when its records change.
    bool PostDeviceNotice(const std::string& guid, int rawKind, const std::string& name = std::string());
    int GetLiveDeviceCount() const;
    int GetBadReleaseCount() const;
    // Doors and card readers handed out and not given back.
    int GetLiveDoorCount() const;
    // Floors and relays handed out and not given back.
    int GetLiveFloorRelayCount() const;

private:
    class CDevice;
    using DeviceObservers = CHostObserverList<orvane::IAbstractZebDeviceObserver>;
    void OnSiteChange(int kind, const std::string& guid);
    std::shared_ptr<DeviceObservers> DeviceObserversOf(const std::string& guid);

    mutable std::mutex m_mutex;
    // Gives a counted object back: deleted once, a second or unknown release only counted.
    // Counts a handle out; ReleaseCounted takes it back.
    template <class T> T* HandOut(std::unordered_set<T*>& handles, T* object);
    template <class T> void ReleaseCounted(std::unordered_set<T*>& handles, T* object);

    std::unordered_set<orvane::IAbstractZebDevice*> m_handles;
    std::unordered_set<orvane::IAbstractACSDoor*> m_doorHandles;
    std::unordered_set<orvane::IAbstractACSCardReader*> m_readerHandles;
    std::unordered_set<orvane::IAbstractZebFloor*> m_floorHandles;
    std::unordered_set<orvane::IAbstractZebRelay*> m_relayHandles;
    std::map<std::string, std::unique_ptr<orvane::IAbstractZebFloor>> m_keptFloors; // by floor GUID
    int m_nBadReleases = 0;
    std::map<std::string, std::shared_ptr<DeviceObservers>> m_deviceObservers;
    std::shared_ptr<CHostObserverList<orvane::IAbstractZebDeviceManagerObserver>> m_observers;
    int m_siteObserver = 0;
};

} // namespace Viewhub

namespace Site {
struct GroupLayout;
}

namespace Viewhub {
class CGroupManager;

// Fills the host's resource groups from the site's groups: each door carries the host's
// numeric DoorID, its device and door number. False, with the reason, for a group id or a
// door id the groups already hold.
bool FillGroupsFromSite(CGroupManager& groups, const std::vector<Site::GroupLayout>& spec, QString& error);

} // namespace Viewhub
