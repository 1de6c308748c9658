#pragma once

#include <string>

namespace orvane {

// Notices of one device: raw kinds 0 info available / online, 1 unavailable, 2 offline,
// 7 renamed (strName holds the new name), 35 relays and floors rebuilt.
class IAbstractZebDeviceObserver {
public:
    struct Param {
        std::string strDeviceGUID;
        int nType = 0;
        std::string strName;
    };
    virtual ~IAbstractZebDeviceObserver() {}
    virtual void OnNotify(const Param& param) = 0;
};

// Notices of the device list: kind 0 a device was added, 1 removed, 2 a door or card reader of
// the device was renamed.
class IAbstractZebDeviceManagerObserver {
public:
    struct Param {
        int nType = 0;
        std::string strDeviceGUID;
    };
    virtual ~IAbstractZebDeviceManagerObserver() {}
    virtual void OnNotify(const Param& param) = 0;
};

} // namespace orvane
