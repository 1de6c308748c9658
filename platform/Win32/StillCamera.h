#pragma once

#include <string>

namespace Win32 {

// The computer's still-picture cameras that Qt does not list itself: here the simulated
// site's desk camera, which is plugged and unplugged with a device notice (DeviceNotify.h).
int StillCameraCount();
// The encoded picture the camera takes now; false when no camera is plugged.
bool CaptureStillPicture(std::string& encoded);

} // namespace Win32
