#include "Viewhub/PublicClientController.h"

#include "Keel/Error.h"
#include "Site/Site.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/OrgnizationExModel.h"

namespace {

class CSiteCamera : public orvane::ICamera {
public:
    explicit CSiteCamera(orvane::CameraStruct camera) : m_camera(std::move(camera)) {}
    const orvane::CameraStruct& GetCameraStruct() const override { return m_camera; }

private:
    orvane::CameraStruct m_camera;
};

} // namespace

template class TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

CPublicClientController::CPublicClientController(QObject* parent) : QObject(parent) {}

CPublicClientController::~CPublicClientController() = default;

void CPublicClientController::SetOrgnizationExManager(orvane::IOrgnizationManagerEx* manager)
{
    m_pOrgnizationManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetPersonelManager(orvane::IPersonelManager* manager)
{
    m_pPersonelManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetCardManager(orvane::ICardManager* manager)
{
    m_pCardManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetAlarmManager(orvane::IAbstractAcsAlarmManager* manager)
{
    m_pAlarmManager.store(manager, std::memory_order_release);
}

orvane::IOrgnizationManagerEx* CPublicClientController::GetOrgnizationExManager() const
{
    return m_pOrgnizationManager.load(std::memory_order_acquire);
}

orvane::IPersonelManager* CPublicClientController::GetPersonelManager() const
{
    return m_pPersonelManager.load(std::memory_order_acquire);
}

orvane::ICardManager* CPublicClientController::GetCardManager() const
{
    return m_pCardManager.load(std::memory_order_acquire);
}

orvane::IAbstractAcsAlarmManager* CPublicClientController::GetAlarmManager() const
{
    return m_pAlarmManager.load(std::memory_order_acquire);
}

void CPublicClientController::SetZebDeviceManager(orvane::IAbstractZebDeviceManager* manager)
{
    m_pDeviceManager.store(manager, std::memory_order_release);
}

orvane::IAbstractZebDeviceManager* CPublicClientController::GetZebDeviceManager() const
{
    return m_pDeviceManager.load(std::memory_order_acquire);
}

void CPublicClientController::ShowAttendanceFrame()
{
    m_nAttendanceFrameShown.fetch_add(1);
    emit SignalShowAttendanceFrame();
}

void CPublicClientController::SetAttendanceManager(orvane::IAbstractAttendanceManager* manager)
{
    m_pAttendanceManager.store(manager, std::memory_order_release);
}

orvane::IAbstractAttendanceManager* CPublicClientController::GetAttendanceManager() const
{
    return m_pAttendanceManager.load(std::memory_order_acquire);
}

int CPublicClientController::AlarmTypeToEventType(int alarmType)
{
    // The stand-in host numbers its event types as the alarm types.
    return alarmType;
}

orvane::ICamera* CPublicClientController::GetICameraByDeviceAndChannelNo(const std::string& deviceGuid,
                                                                         int deviceCategory, int channel)
{
    Site::DeviceLayout device;
    if (channel != 1 || !Site::CSite::Instance().FindDevice(deviceGuid, device) || device.cameraDevice.empty() ||
        device.hostType != deviceCategory)
        return nullptr;
    const std::string key = deviceGuid + "#" + std::to_string(channel);
    std::lock_guard<std::mutex> lock(m_mutexCameras);
    std::unique_ptr<orvane::ICamera>& slot = m_mapCameras[key];
    // The site may have moved the camera to another recorder since.
    if (!slot || slot->GetCameraStruct().strDeviceGuid != device.cameraDevice) {
        orvane::CameraStruct camera;
        camera.strCameraId = device.cameraDevice + ":" + deviceGuid + ":" + std::to_string(channel);
        camera.strDeviceGuid = device.cameraDevice;
        camera.strName = device.name;
        camera.iChannel = channel;
        camera.iDeviceCategory = deviceCategory;
        camera.iLoginHandle = Site::CSite::Instance().LoginIdOf(device.cameraDevice);
        if (slot)
            m_retired.push_back(std::move(slot));
        slot = std::make_unique<CSiteCamera>(camera);
    }
    return slot.get();
}

void CPublicClientController::SetCardLogSearchFinished()
{
    m_nCardLogSearchFinished.fetch_add(1, std::memory_order_relaxed);
}

int CPublicClientController::GetCardLogSearchFinishedCount() const
{
    return m_nCardLogSearchFinished.load(std::memory_order_relaxed);
}

bool CPublicClientController::CheckAcsOperRight(int, int right, QWidget*, int)
{
    return !m_setRefusedRights.contains(right);
}

Viewhub::COrgnizationExModel* CPublicClientController::GetOrgnizationModel()
{
    return new Viewhub::COrgnizationExModel(m_pOrgnizationManager.load());
}

void CPublicClientController::SetAcsOperRight(int right, bool granted)
{
    if (granted)
        m_setRefusedRights.remove(right);
    else
        m_setRefusedRights.insert(right);
}

bool CPublicClientController::CheckCameraOperRight(int kind, uint32_t, const std::string&, QWidget*, int)
{
    ++m_nCameraRightQuestions;
    return !m_setRefusedCameraRights.contains(kind);
}

void CPublicClientController::SetCameraOperRight(int kind, bool granted)
{
    if (granted)
        m_setRefusedCameraRights.remove(kind);
    else
        m_setRefusedCameraRights.insert(kind);
}

QString CPublicClientController::GetErrorInfo() const
{
    const Keel::Error::ErrorCode e = Keel::Error::GetLastError();
    return GetErrorInfoByCode(e.source, e.code);
}

QString CPublicClientController::GetErrorInfoByCode(int module, int code) const
{
    return QString("Error code: %1 (module %2).").arg(code).arg(module);
}

void CPublicClientController::AddCamera(orvane::ICamera* camera)
{
    if (camera)
        m_hashCameras.insert(camera->GetCameraStruct().uCameraID, camera);
}

void CPublicClientController::RemoveCamera(uint32_t cameraId)
{
    m_hashCameras.remove(cameraId);
}

orvane::ICamera* CPublicClientController::GetICameraByID(uint32_t cameraId) const
{
    return m_hashCameras.value(cameraId, nullptr);
}

void CPublicClientController::WritePlaybackLog(int type, const orvane::CameraStruct& camera)
{
    OperationLog log;
    log.iType = type;
    log.uCameraId = camera.uCameraID;
    log.strCameraName = camera.strName;
    m_vecLogs.push_back(log);
}

void CPublicClientController::WriteSnapshotLog(int type, const orvane::CameraStruct& camera, const std::string& path)
{
    OperationLog log;
    log.iType = type;
    log.uCameraId = camera.uCameraID;
    log.strCameraName = camera.strName;
    log.strPath = path;
    m_vecLogs.push_back(log);
}

void CPublicClientController::WriteVideoLog(int type, int64_t time, const orvane::CameraStruct& camera,
                                            const std::string& path, const std::string& name, int64_t begin,
                                            int64_t end)
{
    OperationLog log;
    log.iType = type;
    log.uCameraId = camera.uCameraID;
    log.strCameraName = camera.strName;
    log.strPath = path;
    log.strName = name;
    log.i64Time = time;
    log.i64Begin = begin;
    log.i64End = end;
    m_vecLogs.push_back(log);
}
