#pragma once

#include <QObject>
#include <QSet>

class QWidget;

#include "TesselGUIToolkit/ObjectSingleton.h"

#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/IAbstractDevice.h"
#include "Viewhub/VideoIntercomParam.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <cstdint>
#include <QHash>

namespace Viewhub {
class COrgnizationExModel;
}
struct QUIL_VIDEO_CALL_RECORD;

namespace orvane {
struct CameraStruct;
class ICamera;
class IAbstractAcsAlarmManager;
class IAbstractAttendanceManager;
class ICamera;
class IAbstractZebDeviceManager;
class ICardManager;
class IOrgnizationManagerEx;
class IPersonelManager;
} // namespace orvane

namespace Viewhub {
// Whether a right check shows the operator the host's refusal.
enum ShowNoPrivilegeWay { kNoPrivilegeSilent = 0, kNoPrivilegeShow = 1 };
} // namespace Viewhub

// The host's camera right kinds.
namespace UserPermission {
enum Type { kSnapshot = 3, kPlayback = 7, kRecord = 9 };
} // namespace UserPermission

// The host's controller: the module registers its data interfaces here, and the host's own
// parts (organisation model, pages) find them here. Reached as
// TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance(); the host creates it
// before it starts the module.
//
// Registrations are made on the GUI thread and may be read from any thread.
class CPublicClientController : public QObject {
    Q_OBJECT

public:
    explicit CPublicClientController(QObject* parent = nullptr);
    ~CPublicClientController() override;

    // Each stores what it is given, null included (the module clears its registrations so).
    void SetOrgnizationExManager(orvane::IOrgnizationManagerEx* manager);
    void SetPersonelManager(orvane::IPersonelManager* manager);
    void SetCardManager(orvane::ICardManager* manager);
    void SetAlarmManager(orvane::IAbstractAcsAlarmManager* manager);
    orvane::IOrgnizationManagerEx* GetOrgnizationExManager() const;
    orvane::IPersonelManager* GetPersonelManager() const;
    orvane::ICardManager* GetCardManager() const;
    orvane::IAbstractAcsAlarmManager* GetAlarmManager() const;

    // The device manager the host hands the module as well; may be null.
    void SetZebDeviceManager(orvane::IAbstractZebDeviceManager* manager);
    orvane::IAbstractZebDeviceManager* GetZebDeviceManager() const;

    // The host's attendance settings; may be null.
    void SetAttendanceManager(orvane::IAbstractAttendanceManager* manager);
    orvane::IAbstractAttendanceManager* GetAttendanceManager() const;
    // The host's text for a (source, code) last error of a device library: the device access
    // layer (5), the gateway (2) and the host's own device checks (13); or, with type 1, for the
    // error code a device reports for one card it refused.
    static QString GetErrorMessageByCode(int source, int code);
    // Shows the host's attendance page (the stand-in counts the requests and signals them).
    void ShowAttendanceFrame();
    int GetAttendanceFrameShown() const { return m_nAttendanceFrameShown.load(); }
    // The host's event type of an alarm type, by which linked cameras are asked for.
    static int AlarmTypeToEventType(int alarmType);
    // The camera on a channel of a device, or null. The stand-in knows channel 1 of site
    // devices that name a recording device; it makes that camera on first use and keeps it,
    // with an id of its own, among the host's cameras (so GetICameraByID finds it too).
    orvane::ICamera* GetICameraByDeviceAndChannelNo(const std::string& deviceGuid, int deviceCategory, int channel);

    // The module's card-log search has finished; called on the host's searching thread.
    void SetCardLogSearchFinished();
    int GetCardLogSearchFinishedCount() const;

    // The operator's right `right` of the permission type (412 for the access-control pages).
    // The stand-in grants every right unless a right was refused with SetAcsOperRight.
    bool CheckAcsOperRight(int permissionType, int right, QWidget* parent, int showWay);
    void SetAcsOperRight(int right, bool granted);

    // A new tree model of the registered organisation manager, owned by the caller.
    Viewhub::COrgnizationExModel* GetOrgnizationModel();
    // The client's language (1 enables the resident pages' outdoor devices); 0 until set.
    int GetClientLanguage() const { return m_nClientLanguage.load(); }
    void SetClientLanguage(int language) { m_nClientLanguage.store(language); }
    // The module tells the host that the application scene was chosen.
    void ACSSenceChanged() { m_nSceneChanges.fetch_add(1); }
    int GetSceneChangeCount() const { return m_nSceneChanges.load(); }
    // Camera rights (kind 7 play back, 3 snapshot, 9 record): the stand-in grants every right
    // unless refused with SetCameraOperRight; every question is counted.
    bool CheckCameraOperRight(int kind, uint32_t cameraId, const std::string& cameraName, QWidget* parent,
                              int showWay /* Viewhub::ShowNoPrivilegeWay */);
    void SetCameraOperRight(int kind, bool granted);
    int CameraRightQuestions() const { return m_nCameraRightQuestions; }
    // Other operation rights (200: e-mail a snapshot); granted unless refused with
    // SetOtherOperRight; every question is counted.
    bool CheckOtherOperRight(int right, QWidget* parent, int showWay);
    void SetOtherOperRight(int right, bool granted);
    int OtherRightQuestions() const { return m_nOtherRightQuestions; }

    // The host's picture records: every snapshot its operation log is told of, by path.
    struct PictureFileInfo {
        std::string strPath;
        int64_t i64Time = 0; // when it was taken
        uint32_t uCameraId = 0;
        std::string strCameraName;
    };
    bool FindPictureFileByPath(const std::string& path, PictureFileInfo& info) const;

    // The host's e-mail configuration; empty until the configuration window stores one.
    struct EmailConfig {
        std::string strServer;
        int iPort = 25;
        std::string strSender;
    };
    bool CheckEmailConfigEmpty() const;
    const EmailConfig& GetEmailConfig() const { return m_emailConfig; }
    void SetEmailConfig(const EmailConfig& config) { m_emailConfig = config; }
    // Runs the host's e-mail configuration window modally.
    void ShowEmailConfigDlg(QWidget* parent);
    // The mails handed to the host's outbox by its mail form.
    struct SentEmail {
        QStringList listReceivers;
        QString strSubject;
        QString strContent;
        QStringList listAttachments;
    };
    void AddSentEmail(const SentEmail& mail) { m_vecSentEmails.push_back(mail); }
    const std::vector<SentEmail>& SentEmails() const { return m_vecSentEmails; }
    void ClearSentEmails() { m_vecSentEmails.clear(); }

    // Text of the calling thread's last error, and of a given (module, code).
    QString GetErrorInfo() const;
    QString GetErrorInfoByCode(int module, int code) const;

    // The picture type of snapshots: 1 BMP, any other JPEG.
    int GetSnapshotPicType() const { return m_iSnapshotPicType; }
    void SetSnapshotPicType(int type) { m_iSnapshotPicType = type; }

    // The host's cameras by id, one set with the device-channel cameras above; the host
    // registers its own (not owned). Any thread.
    void AddCamera(orvane::ICamera* camera);
    void RemoveCamera(uint32_t cameraId);
    orvane::ICamera* GetICameraByID(uint32_t cameraId) const;

    // The host's operation log of playback, snapshots and recordings. Only the camera's id
    // and name are kept of its record: never its stream key.
    struct OperationLog {
        int iType = 0;
        uint32_t uCameraId = 0;
        std::string strCameraName;
        std::string strPath;
        std::string strName;
        int64_t i64Time = 0;
        int64_t i64Begin = 0;
        int64_t i64End = 0;
    };
    void WritePlaybackLog(int type, const orvane::CameraStruct& camera);
    void WriteSnapshotLog(int type, const orvane::CameraStruct& camera, const std::string& path);
    void WriteVideoLog(int type, int64_t time, const orvane::CameraStruct& camera, const std::string& path,
                       const std::string& name, int64_t begin, int64_t end);
    const std::vector<OperationLog>& OperationLogs() const { return m_vecLogs; }
    // The host's record of a site device, or null; the controller keeps it.
    orvane::IAbstractDevice* GetIDeviceByGUID(const std::string& guid);
    // The module's own operation-log entries: (type, text).
    void WriteDoorwardOperateLog(int type, const std::string& text) { m_vecDoorwardLogs.emplace_back(type, text); }
    const std::vector<std::pair<int, std::string>>& DoorwardOperateLogs() const { return m_vecDoorwardLogs; }
    void ClearOperationLogs() { m_vecLogs.clear(); }

    // Video intercom listening: the call-signalling connection of a login. A start opens the
    // network library's handle for the login (a second start keeps it), a stop closes it; a
    // login the library refuses (-1, not logged in) opens none.
    // Every start and stop is recorded, so tests see what the module asked for.
    bool StartVideoIntercom(int userId);
    bool StopVideoIntercom(int userId);
    // The open handle of the login, -1 when none is open.
    int GetVideoIntercomHandleByUserID(int userId) const;
    // The login of an open handle, -1 when the handle is not open.
    int GetUserIDByVideoIntercomHandle(int handle) const;
    // The operator's intercom settings: the ring sound's file (8-bit path), how long an
    // outgoing call rings before it is given up, and the longest call with an access-control
    // device, an indoor station and a door station, in seconds.
    std::string GetVideoIntercomCallRingSoundFile() const;
    void SetVideoIntercomCallRingSoundFile(const std::string& path);
    unsigned int GetVideoIntercomRingOutTime() const { return m_uRingOutTime.load(); }
    unsigned int GetVideoIntercomMaxCallTimeWithAcs() const { return m_uMaxCallAcs.load(); }
    unsigned int GetVideoIntercomMaxCallTimeWithIndoor() const { return m_uMaxCallIndoor.load(); }
    unsigned int GetVideoIntercomMaxCallTimeWithOutdoor() const { return m_uMaxCallOutdoor.load(); }
    void SetVideoIntercomTimes(unsigned int ringOut, unsigned int maxAcs, unsigned int maxIndoor,
                               unsigned int maxOutdoor);
    // Writes a short ring (two tones, 16-bit mono PCM WAV) to path; false when it cannot.
    static bool WriteRingSound(const std::string& path);

    struct VideoIntercomRequest {
        bool start = true;
        int userId = -1;
    };
    std::vector<VideoIntercomRequest> VideoIntercomRequests() const;
    void ClearVideoIntercomRequests();

signals:
    // The module asks the host to show its access-control guide help.
    void SignalAccessControlGuideHelp();
    // The operator switched the daily event synchronisation on or off (the host also
    // switches it on after a good start).
    void SignalEnableSyncEvent();
    void SignalDisableSyncEvent();
    // Every device alarm, on the GUI thread; the object is a Viewhub::CClientAlarmEventPool.
    void SignalClientAlarmEvent(QObject* event);
    // The picture address of an alarm, delivered after the alarm: alarm id, pulse number, the
    // channel that took it, the address, the trigger time and a reserved number.
    void SignalClientAlarmEventUrl(unsigned int alarmId, unsigned int pulseNo, const orvane::StrGUID& channel,
                                   const QString& url, time_t trigger, unsigned int reserved);
    // A first-use guide asks for the application scene (true), or the host does.
    void SignalSelectScene(bool bIsGuideCall);
    // A page asks the host to show an alarm picture kept on a storage server.
    void SignalShowAlarmPicture(orvane::StrGUID storageServer, std::string pictureUrl);
    // The module asked for the host's attendance page.
    void SignalShowAttendanceFrame();
    // A video-call command from a device, on the GUI thread.
    void SignalReceiveVideoIntercom(const Viewhub::VideoIntercomParam& param);

private:
    // The network library's receiver of device video-call commands (a library thread).
    static void OnVideoIntercomMessage(int login, int handle, const QUIL_VIDEO_CALL_RECORD* record, void* user);
    mutable std::mutex m_mutexIntercom;
    std::string m_strRingSoundFile;
    std::atomic<unsigned int> m_uRingOutTime{30};
    std::atomic<unsigned int> m_uMaxCallAcs{120};
    std::atomic<unsigned int> m_uMaxCallIndoor{120};
    std::atomic<unsigned int> m_uMaxCallOutdoor{120};
    std::map<int, int> m_mapIntercomHandles; // login -> call-signalling handle
    std::vector<VideoIntercomRequest> m_vecIntercomRequests;
    QSet<int> m_setRefusedRights;
    std::atomic<orvane::IOrgnizationManagerEx*> m_pOrgnizationManager{nullptr};
    std::atomic<orvane::IPersonelManager*> m_pPersonelManager{nullptr};
    std::atomic<orvane::ICardManager*> m_pCardManager{nullptr};
    std::atomic<orvane::IAbstractAcsAlarmManager*> m_pAlarmManager{nullptr};
    std::atomic<orvane::IAbstractZebDeviceManager*> m_pDeviceManager{nullptr};
    std::atomic<int> m_nCardLogSearchFinished{0};
    std::atomic<orvane::IAbstractAttendanceManager*> m_pAttendanceManager{nullptr};
    // The host's cameras: every camera by id; the device-channel index names ids of that set.
    // Cameras the controller made stay alive (also when a site change replaces them), since
    // their addresses were handed out.
    mutable std::mutex m_mutexCameras;
    QHash<uint32_t, orvane::ICamera*> m_hashCameras;
    std::map<std::string, uint32_t> m_mapChannelCameras; // device and channel -> camera id
    std::vector<std::unique_ptr<orvane::ICamera>> m_vecOwnedCameras;
    uint32_t m_uNextOwnedId = 0x80000000u; // above the ids the host's own cameras use
    std::atomic<int> m_nClientLanguage{0};
    std::atomic<int> m_nSceneChanges{0};
    std::atomic<int> m_nAttendanceFrameShown{0};
    QSet<int> m_setRefusedCameraRights;
    int m_nCameraRightQuestions = 0;
    int m_iSnapshotPicType = 0;
    std::vector<OperationLog> m_vecLogs;
    QSet<int> m_setRefusedOtherRights;
    int m_nOtherRightQuestions = 0;
    std::map<std::string, PictureFileInfo> m_mapPictures; // by path
    EmailConfig m_emailConfig;
    std::vector<SentEmail> m_vecSentEmails;
    std::vector<std::pair<int, std::string>> m_vecDoorwardLogs;
    std::map<std::string, std::unique_ptr<orvane::IAbstractDevice>> m_mapDevices;
};

// The controller's one instance lives in this library, so the host program and the module
// reach the same object.
extern template class TesselGUIToolkit::CObjectSingleton<CPublicClientController>;
