#include "controller/InterCom/GatewayDoorController.h"

#include "Gantry/Gantry.h"

#include <cstring>

namespace Doorward {

CGatewayDoorController::Result CGatewayDoorController::OpenDoor(const std::string& deviceId)
{
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    // The id must leave room for its terminating zero.
    if (deviceId.size() >= sizeof(target.szDevId))
        return Result::IdDoesNotFit;
    std::memcpy(target.szDevId, deviceId.data(), deviceId.size());
    Gantry::struGantryControlInfo control;
    control.iObjectType = 1;
    control.iState = 2;
    return Gantry::Gantry_DoControl(target, 1, control) == 0 ? Result::Opened : Result::Refused;
}

} // namespace Doorward
