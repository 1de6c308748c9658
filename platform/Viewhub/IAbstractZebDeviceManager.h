#pragma once

namespace orvane {

// The host's device manager: the module lists the host's devices through it.
// Its operations are declared by the issues that use them, in the host's slot order.
class IAbstractZebDeviceManager {
public:
    virtual ~IAbstractZebDeviceManager() {}
};

} // namespace orvane
