#include "controller/Personel/DeviceImportRunner.h"

#include "logical/NetWork/ImportFromDevice.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

namespace Doorward {

CDeviceImportRunner& CDeviceImportRunner::Instance()
{
    static CDeviceImportRunner runner;
    return runner;
}

CDeviceImportRunner::~CDeviceImportRunner()
{
    Stop();
}

void CDeviceImportRunner::ImportPersonelsFromDevThread(std::string deviceGuid, std::string orgId)
{
    if (deviceGuid.empty() || orgId.empty())
        return;
    CImportFromDevice* import = CImportFromDevice::Instance();
    import->SetImportTarget(deviceGuid, orgId);
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    persons->BatchOperate(true);
    // The outcome reaches the result dialog as the end notice, once the batch has ended: a
    // batch that does not stand stored nothing, and the run says it failed.
    import->StartImportDevice([persons](int result) {
        return persons->BatchOperate(false) ? result : static_cast<int>(CImportFromDevice::kImportFailed);
});
} // namespace Doorward

void CDeviceImportRunner::Start(const std::string& deviceGuid, const std::string& orgId)
{
    if (deviceGuid.empty() || orgId.empty())
        return;
    Join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_thread = std::thread(&CDeviceImportRunner::ImportPersonelsFromDevThread, deviceGuid, orgId);
}

void CDeviceImportRunner::Join()
{
    std::thread done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done = std::move(m_thread);
    }
    if (done.joinable())
        done.join();
}

void CDeviceImportRunner::Stop()
{
    if (IsRunning())
        CImportFromDevice::Instance()->CancelImport();
    Join();
}

bool CDeviceImportRunner::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

} // namespace Doorward
