/*
 * Acts as the host's central controller for the module: a meeting point where managers are
 * registered and fetched, rights are asked, cameras and devices looked up, operations logged,
 * error codes turned into text and video-call listening switched on and off. Manager pointers are
 * atomics, cameras and intercom state each have their own mutex, and a file-level mutex guards the
 * pointer to the controller that receives calls. Library messages enter through a static callback
 * and leave as a Qt signal on the controller's thread. Site data is read afresh at each device
 * look-up, and the records built from it are kept so that returned pointers stay usable.
 */
#include <QByteArray>
#include <QFile>

#include <cmath>
#include "Quillon/QuillonIntercom.h"
#include "Viewhub/PublicClientController.h"

#include "Keel/Error.h"
#include "Site/Site.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/EmailConfigDlg.h"
#include "Viewhub/OrgnizationExModel.h"

#include <QDateTime>
#include <QCoreApplication>

namespace {

// A camera built from site data. Its struct is a copy fixed at construction, so a change in the
// site needs a new object, not an update.
class CSiteCamera : public orvane::ICamera {
public:
    explicit CSiteCamera(orvane::CameraStruct camera) : m_camera(std::move(camera)) {}
    const orvane::CameraStruct& GetCameraStruct() const override { return m_camera; }

private:
    orvane::CameraStruct m_camera;
};

// The stand-in's rights are granted unless refused: `refused` holds the refused ones.
void SetGranted(QSet<int>& refused, int right, bool granted)
{
    // Storing refusals means a right nobody has set counts as granted, and setting the same state
    // twice changes nothing.
    if (granted)
        refused.remove(right);
    else
        refused.insert(right);
}

} // namespace

template class TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

namespace {
// The controller that receives device video-call commands: the newest one alive.
std::mutex g_mutexIntercomReceiver;
// A raw pointer without ownership, needed because the callback is installed with no object of its
// own; it is read and written only under the mutex above.
CPublicClientController* g_pIntercomReceiver = nullptr;
} // namespace

CPublicClientController::CPublicClientController(QObject* parent) : QObject(parent)
{
    // Needed for receivers that take the signal through a queued connection, which copies the
    // parameter by metatype.
    qRegisterMetaType<Viewhub::VideoIntercomParam>("Viewhub::VideoIntercomParam");
    std::lock_guard<std::mutex> lock(g_mutexIntercomReceiver);
    g_pIntercomReceiver = this;
    // Each controller installs the same static function, so only the pointer set above decides who
    // receives. The destructor leaves the callback installed; a message that comes later finds
    // null and is dropped.
    QUIL_SetVideoIntercomMessageCallback(&CPublicClientController::OnVideoIntercomMessage, nullptr);
}

CPublicClientController::~CPublicClientController()
{
    std::lock_guard<std::mutex> lock(g_mutexIntercomReceiver);
    // Only the current receiver clears the pointer: if B was created after A, destroying A leaves
    // B receiving.
    if (g_pIntercomReceiver == this)
        g_pIntercomReceiver = nullptr;
}

void CPublicClientController::OnVideoIntercomMessage(int login, int handle, const QUIL_VIDEO_CALL_RECORD* record, void*)
{
    if (!record)
        return;
    // Held until the call is posted, so the destructor, which takes the same mutex, cannot finish
    // while self is in use.
    std::lock_guard<std::mutex> lock(g_mutexIntercomReceiver);
    CPublicClientController* self = g_pIntercomReceiver;
    if (!self)
        return;
    // The library's record is copied field by field now, because the signal is sent after this
    // callback has returned.
    Viewhub::VideoIntercomParam param;
    param.iUserID = login;
    param.iHandle = handle;
    param.iCmdType = static_cast<int>(record->command);
    param.iLocation1 = record->location1;
    param.iLocation2 = record->location2;
    param.iLocation3 = record->location3;
    param.iFloorNo = record->floorNo;
    param.iRoomNo = record->roomNo;
    // Pages take the command on the GUI thread, after the library's call has returned.
    QMetaObject::invokeMethod(
        self, [self, param] { emit self->SignalReceiveVideoIntercom(param); }, Qt::QueuedConnection);
}

void CPublicClientController::SetOrgnizationExManager(orvane::IOrgnizationManagerEx* manager)
{
    // Release here pairs with acquire in the getter: a thread that fetches the pointer also sees
    // the manager as it was completed before registration. The other manager setters and getters
    // below work the same way, and storing null withdraws a manager.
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
    // Only channel 1 is served, and only for a site device that has a camera behind it and whose
    // type matches the category asked for; anything else gives null.
    if (channel != 1 || !Site::CSite::Instance().FindDevice(deviceGuid, device) || device.cameraDevice.empty() ||
        device.hostType != deviceCategory)
        return nullptr;
    // One key per device and channel: guid "D1" and channel 1 give "D1#1", so repeated calls can
    // return the same camera object.
    const std::string key = deviceGuid + "#" + std::to_string(channel);
    std::lock_guard<std::mutex> lock(m_mutexCameras);
    const auto known = m_mapChannelCameras.find(key);
    if (known != m_mapChannelCameras.end()) {
        // Null when RemoveCamera took the id out in the meantime; a new camera is then built.
        orvane::ICamera* camera = m_hashCameras.value(known->second, nullptr);
        // The site may have moved the camera to another recorder since.
        if (camera && camera->GetCameraStruct().strDeviceGuid == device.cameraDevice)
            return camera;
        // Only the look-up entry goes. The old object stays in m_vecOwnedCameras, so pointers
        // handed out earlier remain valid.
        m_hashCameras.remove(known->second);
    }
    orvane::CameraStruct camera;
    camera.uCameraID = m_uNextOwnedId++;
    camera.strCameraId = device.cameraDevice + ":" + deviceGuid + ":" + std::to_string(channel);
    camera.strDeviceGuid = device.cameraDevice;
    camera.strName = device.name;
    camera.iChannel = channel;
    camera.iDeviceCategory = deviceCategory;
    camera.iLoginHandle = Site::CSite::Instance().LoginIdOf(device.cameraDevice);
    m_vecOwnedCameras.push_back(std::make_unique<CSiteCamera>(camera));
    m_hashCameras.insert(camera.uCameraID, m_vecOwnedCameras.back().get());
    m_mapChannelCameras[key] = camera.uCameraID;
    return m_vecOwnedCameras.back().get();
}

void CPublicClientController::SetCardLogSearchFinished()
{
    // Relaxed order suffices for a bare tally; it makes no other data visible to the reader.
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
    // A new model at each call, created without a parent, so the caller has to take ownership.
    // With no manager registered it stays empty.
    return new Viewhub::COrgnizationExModel(m_pOrgnizationManager.load());
}

void CPublicClientController::SetAcsOperRight(int right, bool granted)
{
    SetGranted(m_setRefusedRights, right, granted);
}

bool CPublicClientController::CheckCameraOperRight(int kind, uint32_t, const std::string&, QWidget*, int)
{
    // Counts the question before answering, refused or not. The camera id is ignored, so a refused
    // kind is refused for every camera.
    ++m_nCameraRightQuestions;
    return !m_setRefusedCameraRights.contains(kind);
}

void CPublicClientController::SetCameraOperRight(int kind, bool granted)
{
    SetGranted(m_setRefusedCameraRights, kind, granted);
}

QString CPublicClientController::GetErrorInfo() const
{
    const Keel::Error::ErrorCode e = Keel::Error::GetLastError();
    return GetErrorInfoByCode(e.source, e.code);
}

namespace {

// A site device as the host's generic record tells it.
class CSiteAbstractDevice : public orvane::IAbstractDevice {
public:
    explicit CSiteAbstractDevice(const Site::DeviceLayout& device) { Update(device); }
    void Update(const Site::DeviceLayout& device)
    {
        m_nType = device.hostType;
        m_ability.iCardGroupLimit = device.caps.cardGroupLimit;
        m_ability.iAuthGroupLimit = device.caps.authGroupLimit;
    }
    int GetDeviceType() override { return m_nType; }
    const orvane::AcsDeviceAbility& GetAbility() override { return m_ability; }

private:
    int m_nType = 0;
    orvane::AcsDeviceAbility m_ability;
};

} // namespace

orvane::IAbstractDevice* CPublicClientController::GetIDeviceByGUID(const std::string& guid)
{
    Site::DeviceLayout device;
    // A device gone from the site gives null even if its record is still kept; the record is
    // reused if the device returns.
    if (!Site::CSite::Instance().FindDevice(guid, device))
        return nullptr;
    // One record per device, kept while the controller lives and refreshed at each look-up.
    std::unique_ptr<orvane::IAbstractDevice>& kept = m_mapDevices[guid];
    // On a first look-up operator[] has just made an empty slot. The downcast is valid because
    // this method stores nothing but CSiteAbstractDevice objects in the map.
    if (kept)
        static_cast<CSiteAbstractDevice*>(kept.get())->Update(device);
    else
        kept = std::make_unique<CSiteAbstractDevice>(device);
    return kept.get();
}

QString CPublicClientController::GetErrorInfoByCode(int module, int code) const
{
    return QString("Error code: %1 (module %2).").arg(code).arg(module);
}

bool CPublicClientController::CheckOtherOperRight(int right, QWidget*, int)
{
    ++m_nOtherRightQuestions;
    return !m_setRefusedOtherRights.contains(right);
}

void CPublicClientController::SetOtherOperRight(int right, bool granted)
{
    SetGranted(m_setRefusedOtherRights, right, granted);
}

bool CPublicClientController::FindPictureFileByPath(const std::string& path, PictureFileInfo& info) const
{
    const auto it = m_mapPictures.find(path);
    // On a miss info is left untouched. Paths are entered by WriteSnapshotLog.
    if (it == m_mapPictures.end())
        return false;
    info = it->second;
    return true;
}

bool CPublicClientController::CheckEmailConfigEmpty() const
{
    return m_emailConfig.strServer.empty() || m_emailConfig.strSender.empty();
}

void CPublicClientController::ShowEmailConfigDlg(QWidget* parent)
{
    CEmailConfigDlg dialog(parent);
    dialog.exec();
}

void CPublicClientController::AddCamera(orvane::ICamera* camera)
{
    if (!camera)
        return;
    std::lock_guard<std::mutex> lock(m_mutexCameras);
    // The controller keeps the bare pointer, so the camera must outlive its entry here. A second
    // camera with the same id replaces the first.
    m_hashCameras.insert(camera->GetCameraStruct().uCameraID, camera);
}

void CPublicClientController::RemoveCamera(uint32_t cameraId)
{
    std::lock_guard<std::mutex> lock(m_mutexCameras);
    m_hashCameras.remove(cameraId);
}

orvane::ICamera* CPublicClientController::GetICameraByID(uint32_t cameraId) const
{
    std::lock_guard<std::mutex> lock(m_mutexCameras);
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
    // Makes the path findable through FindPictureFileByPath. Writing to the same path again
    // refreshes this one entry, while the log gains a further record.
    PictureFileInfo& picture = m_mapPictures[path];
    picture.strPath = path;
    picture.i64Time = QDateTime::currentSecsSinceEpoch();
    picture.uCameraId = camera.uCameraID;
    picture.strCameraName = camera.strName;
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

QString CPublicClientController::GetErrorMessageByCode(int source, int code)
{
    struct Entry {
        int source;
        int code;
        const char* text;
    };
    // Texts of the device libraries' results, as the host shows them after a failed call.
    static const Entry kTexts[] = {
        // Card errors a controller reports in its download result, one per refused card.
        {1, 1, "The card number is not valid."},
        {1, 5, "The card store of the device is full."},
        {1, 6, "The device could not store the card."},
        {2, 1, "The device is unknown."},
        {2, 2, "The device is offline."},
        {2, 3, "The device does not support the operation."},
        {2, 4, "The device refused the operation."},
        {2, 5, "The device did not answer in time."},
        {2, 6, "The device could not store the change."},
        {5, 1, "The device is unknown."},
        {5, 2, "The device is offline."},
        {5, 3, "The device does not support the operation."},
        {5, 4, "The device has no such node."},
        {5, 6, "The device did not answer in time."},
        {5, 7, "The device answered with an error."},
        {5, 8, "The device could not store the change."},
        {13, 7009, "The device is not connected."},
    };
    for (const Entry& e : kTexts) {
        // The code alone is ambiguous: 5 is a full card store for source 1 but a missing answer
        // for source 2. An unlisted pair such as source 5, code 5 falls through to "Error 5, 5."
        if (e.source == source && e.code == code)
            return QCoreApplication::translate("CPublicClientController", e.text);
    }
    return QCoreApplication::translate("CPublicClientController", "Error %1, %2.").arg(source).arg(code);
}

bool CPublicClientController::StartVideoIntercom(int userId)
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    // Recorded before the checks, so refused and repeated requests appear in the list too.
    m_vecIntercomRequests.push_back({true, userId});
    if (userId < 0)
        return false;
    // Already listening: a second library handle would overwrite the first in the map, and that
    // one could no longer be stopped.
    if (m_mapIntercomHandles.count(userId) != 0)
        return true;
    const int handle = QUIL_StartListenVideoIntercom(userId);
    if (handle < 0)
        return false;
    m_mapIntercomHandles[userId] = handle;
    return true;
}

bool CPublicClientController::StopVideoIntercom(int userId)
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    m_vecIntercomRequests.push_back({false, userId});
    auto it = m_mapIntercomHandles.find(userId);
    if (it == m_mapIntercomHandles.end())
        return false;
    QUIL_StopListenVideoIntercom(it->second);
    // Forgetting the handle lets a later start open a new one.
    m_mapIntercomHandles.erase(it);
    return true;
}

int CPublicClientController::GetVideoIntercomHandleByUserID(int userId) const
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    auto it = m_mapIntercomHandles.find(userId);
    return it == m_mapIntercomHandles.end() ? -1 : it->second;
}

int CPublicClientController::GetUserIDByVideoIntercomHandle(int handle) const
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    // The map is keyed by login, so the reverse look-up walks it. StartVideoIntercom stores
    // neither negative logins nor negative handles, which keeps -1 free for "not found" in both
    // directions.
    for (const auto& [login, open] : m_mapIntercomHandles) {
        if (open == handle)
            return login;
    }
    return -1;
}

std::vector<CPublicClientController::VideoIntercomRequest> CPublicClientController::VideoIntercomRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    return m_vecIntercomRequests;
}

void CPublicClientController::ClearVideoIntercomRequests()
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    m_vecIntercomRequests.clear();
}

std::string CPublicClientController::GetVideoIntercomCallRingSoundFile() const
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    return m_strRingSoundFile;
}

void CPublicClientController::SetVideoIntercomCallRingSoundFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutexIntercom);
    m_strRingSoundFile = path;
}

void CPublicClientController::SetVideoIntercomTimes(unsigned int ringOut, unsigned int maxAcs, unsigned int maxIndoor,
                                                    unsigned int maxOutdoor)
{
    m_uRingOutTime = ringOut;
    m_uMaxCallAcs = maxAcs;
    m_uMaxCallIndoor = maxIndoor;
    m_uMaxCallOutdoor = maxOutdoor;
}

bool CPublicClientController::WriteRingSound(const std::string& path)
{
    constexpr int kRate = 8000;
    constexpr int kSamples = kRate; // one second: 0.4 s of each tone with a pause between
    QByteArray pcm;
    pcm.reserve(kSamples * 2);
    // Samples 0 to 3199 carry 440 Hz, 4000 to 7199 carry 480 Hz, and the rest are silent. Each
    // tone spans whole cycles, 440 * 0.4 = 176 and 480 * 0.4 = 192, so it starts and ends near
    // zero without a click.
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool first = t < 0.4;
        const bool second = t >= 0.5 && t < 0.9;
        const double value = first ? std::sin(2 * M_PI * 440 * t) : second ? std::sin(2 * M_PI * 480 * t) : 0.0;
        // A peak of 12000 stays well inside the 16-bit limit of 32767, so the cast cannot
        // overflow.
        const int16_t sample = static_cast<int16_t>(value * 12000);
        // Low byte first, as WAV wants: -2 is 0xFFFE and goes out as FE FF.
        pcm.append(static_cast<char>(sample & 0xFF));
        pcm.append(static_cast<char>((sample >> 8) & 0xFF));
    }
    auto put32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](QByteArray& b, uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    QByteArray wav("RIFF");
    // Length of all that follows this field: 36 header bytes plus 16000 sample bytes make 16036,
    // written as A4 3E 00 00.
    put32(wav, static_cast<uint32_t>(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, kRate);
    // Bytes per second: 8000 samples of 2 bytes in one channel, 16000. The next two fields are the
    // 2 bytes per sample frame and the 16 bits per sample.
    put32(wav, kRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, static_cast<uint32_t>(pcm.size()));
    wav.append(pcm);
    // Opening for writing empties an existing file. The steps run in turn and stop at the first
    // failure, so false can leave an empty or partly written file.
    QFile file(QString::fromLocal8Bit(path.c_str()));
    // It lies in the data folder, whose files are their owner's alone.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(wav) == wav.size();
}
