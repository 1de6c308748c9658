#pragma once

#include <string>

namespace orvane {

// One device of the host's device list, as the module's pickers show it.
struct DeviceInfo {
    std::string strGuid;
    std::string strName;
    int nDeviceType = 0;
};

// The host device manager's lookup of one device by GUID: false for a device it does not hold.
// Served by the host's device manager next to orvane::IAbstractZebDeviceManager.
class IDeviceInfoQuery {
public:
    virtual ~IDeviceInfoQuery() {}
    virtual bool GetDeviceInfo(const std::string& strGuid, DeviceInfo& info) = 0;
};

} // namespace orvane
