#include "controller/InformationQuery/DevicePictureController.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <memory>
#include <new>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

// Hands the device back to its manager on every road.
struct DeviceHold {
    orvane::IAbstractZebDeviceManager* manager = nullptr;
    orvane::IAbstractZebDevice* device = nullptr;
    ~DeviceHold()
    {
        if (manager && device)
            manager->ReleaseDevice(device);
    }
};

} // namespace

bool CDevicePictureController::DownloadPicture(const std::string& deviceGuid, const QString& url, unsigned bufferSize,
                                               QByteArray& out)
{
    if (deviceGuid.empty() || url.isEmpty())
        return false;
    DeviceHold hold;
    hold.manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!hold.manager)
        return false;
    hold.device = hold.manager->GetDevice(deviceGuid);
    if (!hold.device)
        return false;
    DeviceInfo info;
    if (!hold.manager->GetDeviceInfo(info, hold.device->GetDeviceGUID()))
        return false;
    // A device that is not logged in has nothing to serve.
    if (info.iLoginID < 0)
        return false;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
    if (!buffer) {
        KLOG_ERROR(kLogger, "[CPicturePreviewDlg::GetPicture] Allocate memory failed.");
        return false;
    }
    unsigned size = 0;
    const QByteArray name = url.toUtf8();
    if (!QUIL_GetPicture_V30(info.iLoginID, name.constData(), buffer.get(), bufferSize, &size))
        return false;
    if (size > bufferSize) {
        KLOG_ERROR(kLogger, "[CPicturePreviewDlg::GetPicture] The device reported %u bytes for a buffer of %u.", size,
                   bufferSize);
        return false;
    }
    out = QByteArray(buffer.get(), static_cast<int>(size));
    return true;
}

} // namespace Doorward
