#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane {
class IAbstractZebDevice;
class IAbstractZebDeviceManager;
class IAbstractZebFloor;
} // namespace orvane

namespace Doorward {

class CElevatorFloor;
class CElevatorRelay;

// One elevator controller: its floors, its relays and which relay serves which floor. Every
// operation runs under the manager's lock, so device notices on the GUI thread and the page's
// pooled jobs do not meet inside an entry.
class CElevatorDeviceConfig {
public:
    // Takes the host device object; gives it back, with the held floors, when destroyed.
    CElevatorDeviceConfig(orvane::IAbstractZebDevice* device, orvane::IAbstractZebDeviceManager* manager,
                          std::recursive_mutex& lock);
    ~CElevatorDeviceConfig();
    CElevatorDeviceConfig(const CElevatorDeviceConfig&) = delete;
    CElevatorDeviceConfig& operator=(const CElevatorDeviceConfig&) = delete;

    void Load();
    void RestoreDefault();
    void ClearAllBindings();
    void GetAllFloors(std::vector<CElevatorFloor*>& out);
    int GetFloorCount();
    CElevatorFloor* GetFloorByNo(int floorNo);
    int GetFloorNoByGUID(const std::string& floorGuid);
    orvane::IAbstractZebFloor* GetHostFloorByNo(int floorNo);
    orvane::IAbstractZebFloor* GetHostFloorByGUID(const std::string& floorGuid);
    void AddFloorsByGUID(const std::vector<std::string>& floorGuids);
    CElevatorRelay* GetRelayByGUID(const std::string& relayGuid);
    CElevatorRelay* GetRelayByNo(int relayNo);
    void GetUnboundRelaysByType(std::vector<CElevatorRelay*>& keys, std::vector<CElevatorRelay*>& calls,
                                std::vector<CElevatorRelay*>& autoKeys);
    bool HasModifiedRelay();
    bool SaveModifiedRelays();
    // The gateway's result, or -1 when nothing was sent.
    int SendFloorConfig();
    std::string GetDeviceGUID();

private:
    void LoadFloorIndex();
    void LoadFloors();
    void LoadRelays();
    void ResetRelayTypes();
    void ApplyDefaultRelayTypes();
    void ApplyDefaultBindings();
    // The relay numbers of the used range: in each block of 128, 16 per started group of 16 floors.
    std::vector<int> UsedRange();
    bool CanLoad() const { return m_pDevice && m_pManager; }

    orvane::IAbstractZebDevice* m_pDevice;
    orvane::IAbstractZebDeviceManager* m_pManager;
    std::recursive_mutex& m_lock;
    std::map<std::string, int> m_floorIndex;                 // floor GUID -> number
    std::map<int, std::unique_ptr<CElevatorFloor>> m_floors; // by number
    std::map<int, orvane::IAbstractZebFloor*> m_heldFloors;  // by number
    std::map<std::string, int> m_relayIndex;                 // relay GUID -> number
    std::map<int, std::unique_ptr<CElevatorRelay>> m_relays; // by number
};

} // namespace Doorward
