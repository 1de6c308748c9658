#pragma once

namespace Doorward {

// The device network library's last error of the calling thread (the capability library's
// calls set it there), so it must be read on the thread that made the call.
int DeviceNetworkLastError();

} // namespace Doorward
