#pragma once

#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebFloor.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <string>
#include <vector>

namespace orvane {

// The host's device manager. Safe from any thread; every call is synchronous. Objects from
// GetDevice and GetAllDevices are counted: the caller gives each back exactly once.
class IAbstractZebDeviceManager {
public:
    virtual ~IAbstractZebDeviceManager() {}
    virtual bool RegisterObserver(IAbstractZebDeviceManagerObserver* observer) = 0;
    // Waits for a notice being delivered to that observer, unless called from inside it.
    virtual bool UnregisterObserver(IAbstractZebDeviceManagerObserver* observer) = 0;
    // Appends every device in the host's order.
    virtual bool GetDeviceList(std::vector<DeviceInfo>& devices) = 0;
    // False for an unknown GUID, out untouched.
    virtual bool GetDeviceInfo(DeviceInfo& out, const std::string& deviceGuid) = 0;
    // Null when unknown.
    virtual IAbstractZebDevice* GetDevice(const std::string& guid) = 0;
    virtual bool GetAllDevices(std::vector<IAbstractZebDevice*>& devices) = 0;
    virtual void ReleaseDevice(IAbstractZebDevice* device) = 0;
    virtual bool GetDeviceInfoByUserID(DeviceInfo& out, int loginId) = 0;
    // Appends the device's card readers (its sub-devices) in number order.
    virtual bool GetSubDevices(std::vector<CardReaderInfo>& out, const std::string& deviceGuid) = 0;
    // Appends the device's doors in number order.
    virtual bool GetDeviceDoors(std::vector<DoorInfo>& out, const std::string& deviceGuid) = 0;
    virtual bool GetDoorInfo(const std::string& doorGuid, DoorInfo& out) = 0;
    virtual bool GetCardReaderInfo(const std::string& readerGuid, CardReaderInfo& out) = 0;
    // The door of that GUID, null when unknown; each given back with ReleaseDoor.
    virtual IAbstractACSDoor* GetDoor(const std::string& doorGuid)
    {
        (void)doorGuid;
        return nullptr;
    }
    virtual void ReleaseDoor(IAbstractACSDoor* door) { (void)door; }
    // The card reader of that GUID, null when unknown; each given back with ReleaseCardReader.
    virtual IAbstractACSCardReader* GetCardReader(const std::string& readerGuid)
    {
        (void)readerGuid;
        return nullptr;
    }
    virtual void ReleaseCardReader(IAbstractACSCardReader* reader) { (void)reader; }
    // The floors of an elevator controller in number order. With held 1 each object is the
    // caller's, given back with ReleaseFloor; with 0 the manager keeps it while it lives.
    virtual bool ListDeviceFloors(const std::string& deviceGuid, int held, std::vector<IAbstractZebFloor*>& out)
    {
        (void)deviceGuid, (void)held, (void)out;
        return false;
    }
    virtual void ReleaseFloor(IAbstractZebFloor* floor) { (void)floor; }
    // The relays of an elevator controller in number order; each given back with ReleaseRelay.
    virtual bool ListDeviceRelays(const std::string& deviceGuid, std::vector<IAbstractZebRelay*>& out)
    {
        (void)deviceGuid, (void)out;
        return false;
    }
    virtual void ReleaseRelay(IAbstractZebRelay* relay) { (void)relay; }
    // The cameras linked to one object for the host event type: the object is looked up by
    // its GUID as its type says (13 device, 14 door, 15 card reader, 16 case sensor, 17 alarm
    // input). False when there is no such object or it links no camera.
    virtual bool GetLinkedCameras(int objectType, const std::string& objectGuid, int eventType,
                                  std::vector<int>& cameras) = 0;
};

} // namespace orvane
