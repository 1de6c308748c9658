#pragma once

#include <string>

namespace orvane {

// One device of the host's device list, as the module's pickers show it.
struct DeviceInfo {
    std::string strGuid;
    std::string strName; // multibyte, in the toolkit's default codec
    std::string strIP;   // the first text of the device's network record
    int nDeviceType = 0;
    bool bState = true;  // the device's yes/no state query: listed by the pickers only when true
};

// The host device manager's lookup of one device by GUID: false for a device it does not hold.
// Served by the host's device manager next to orvane::IAbstractZebDeviceManager.
class IDeviceInfoQuery {
public:
    virtual ~IDeviceInfoQuery() {}
    virtual bool GetDeviceInfo(const std::string& strGuid, DeviceInfo& info) = 0;
};

} // namespace orvane
