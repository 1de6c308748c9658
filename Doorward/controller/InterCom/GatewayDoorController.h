#pragma once

#include <string>

namespace Doorward {

// The call window's door opening through the device gateway: door 1 of the device is set
// open, synchronously on the caller's thread.
class CGatewayDoorController {
public:
    enum class Result {
        Opened,
        Refused,      // the gateway answered with an error
        IdDoesNotFit, // the device id is longer than the gateway's target holds; nothing was sent
    };
    static Result OpenDoor(const std::string& deviceId);
};

} // namespace Doorward
