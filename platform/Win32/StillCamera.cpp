#include "Win32/StillCamera.h"

#include "Site/Desk.h"

namespace Win32 {

int StillCameraCount()
{
    return Site::CDesk::Instance().IsCameraPlugged() ? 1 : 0;
}

bool CaptureStillPicture(std::string& encoded)
{
    if (!Site::CDesk::Instance().IsCameraPlugged())
        return false;
    encoded = Site::CDesk::Instance().CameraPicture();
    return true;
}

} // namespace Win32
