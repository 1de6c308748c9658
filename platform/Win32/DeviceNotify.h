#pragma once

#include <cstdint>

namespace Win32 {

// Device arrival and removal notices, as the system sends them to a window that asked for
// them. Here they are raised when the simulated site's face camera is plugged or unplugged.
constexpr unsigned int WM_DEVICECHANGE = 0x0219;
constexpr unsigned int DBT_DEVICEARRIVAL = 0x8000;
constexpr unsigned int DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr unsigned int DBT_DEVTYP_DEVICEINTERFACE = 5;
constexpr unsigned int DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 4;

struct DEV_BROADCAST_DEVICEINTERFACE_W {
    uint32_t dbcc_size = 32;
    uint32_t dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    uint32_t dbcc_reserved = 0;
    uint8_t dbcc_classguid[16] = {};
    wchar_t dbcc_name[1] = {};
};

// Called with WM_DEVICECHANGE and the event (wParam) on the thread that changed the device.
using DeviceNotifyCallback = void (*)(unsigned int message, unsigned int event, void* recipient);
using HDEVNOTIFY = void*;

// Null for a bad filter or no callback.
HDEVNOTIFY RegisterDeviceNotificationW(void* recipient, DeviceNotifyCallback callback,
                                       const DEV_BROADCAST_DEVICEINTERFACE_W* filter, unsigned int flags);
// Returns only when no notice to that recipient runs any more.
bool UnregisterDeviceNotification(HDEVNOTIFY handle);

} // namespace Win32
