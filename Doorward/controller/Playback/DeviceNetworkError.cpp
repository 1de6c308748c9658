#include "controller/Playback/DeviceNetworkError.h"

#include "Quillon/Quillon.h"

namespace Doorward {

int DeviceNetworkLastError()
{
    return static_cast<int>(QUIL_GetLastError());
}

} // namespace Doorward
