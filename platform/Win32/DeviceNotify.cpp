#include "Win32/DeviceNotify.h"

#include "Site/Desk.h"

#include <map>
#include <mutex>

namespace Win32 {
namespace {

struct Registration {
    void* recipient;
    DeviceNotifyCallback callback;
};

struct Notices {
    std::recursive_mutex mutex; // held while notices go out, so unregistering waits for them
    std::map<int, Registration> registrations;
    int next = 1;
    bool listening = false;
};

Notices& N()
{
    static Notices* notices = new Notices;
    return *notices;
}

void OnCamera(bool plugged)
{
    std::lock_guard<std::recursive_mutex> lock(N().mutex);
    for (const auto& entry : N().registrations)
        entry.second.callback(WM_DEVICECHANGE, plugged ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                              entry.second.recipient);
}

} // namespace

HDEVNOTIFY RegisterDeviceNotificationW(void* recipient, DeviceNotifyCallback callback,
                                       const DEV_BROADCAST_DEVICEINTERFACE_W* filter, unsigned int flags)
{
    (void)flags;
    if (!callback || !filter || filter->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(N().mutex);
    const int id = N().next++;
    N().registrations[id] = {recipient, callback};
    // The desk keeps one camera listener; it is ours for good once anyone registered.
    Site::CDesk::Instance().SetCameraListener(OnCamera);
    return reinterpret_cast<HDEVNOTIFY>(static_cast<intptr_t>(id));
}

bool UnregisterDeviceNotification(HDEVNOTIFY handle)
{
    std::lock_guard<std::recursive_mutex> lock(N().mutex);
    return N().registrations.erase(static_cast<int>(reinterpret_cast<intptr_t>(handle))) > 0;
}

} // namespace Win32
