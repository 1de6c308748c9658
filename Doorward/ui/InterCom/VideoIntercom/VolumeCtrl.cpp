#include "ui/InterCom/VideoIntercom/VolumeCtrl.h"

#include "ui/InterCom/VideoIntercom/HighWinVolumeCtrl.h"
#include "ui/InterCom/VideoIntercom/LowWinVolumeCtrl.h"

#include "Win32/Audio.h"

#include <cstring>

CVolumeCtrl* CreateVolumeCtrl()
{
    OSVERSIONINFOW info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return nullptr;
    if (info.dwMajorVersion == 6)
        return new CHighWinVolumeCtrl();
    if (info.dwMajorVersion == 5)
        return new CLowWinVolumeCtrl();
    return nullptr;
}
