#pragma once

#include <string>

namespace orvane {

// What an access controller allows of its door rules.
struct AcsDeviceAbility {
    int iCardGroupLimit = 0; // card groups of multi-authentication
    int iAuthGroupLimit = 0; // authentication groups of one door
};

// The host's generic record of a device, reached by GUID through the client controller, which
// keeps it; callers do not free it.
class IAbstractDevice {
public:
    virtual ~IAbstractDevice() {}
    // 102 for an access controller.
    virtual int GetDeviceType() = 0;
    virtual const AcsDeviceAbility& GetAbility() = 0;
};

} // namespace orvane
