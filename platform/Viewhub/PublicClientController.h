#pragma once

#include <QObject>
#include <QSet>

class QWidget;

#include "TesselGUIToolkit/ObjectSingleton.h"

#include "Viewhub/ClientAlarmEventPool.h"

#include <QString>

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
    // Shows the host's attendance page (the stand-in counts the requests and signals them).
    void ShowAttendanceFrame();
    int GetAttendanceFrameShown() const { return m_nAttendanceFrameShown.load(); }
    // The host's event type of an alarm type, by which linked cameras are asked for.
    static int AlarmTypeToEventType(int alarmType);
    // The camera on a channel of a device, or null; the controller keeps it while it lives.
    // The stand-in knows channel 1 of site devices that name a recording device.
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
    bool CheckCameraOperRight(int kind, uint32_t cameraId, const std::string& cameraName, QWidget* parent, int showWay);
    void SetCameraOperRight(int kind, bool granted);
    int CameraRightQuestions() const { return m_nCameraRightQuestions; }

    // Text of the calling thread's last error, and of a given (module, code).
    QString GetErrorInfo() const;
    QString GetErrorInfoByCode(int module, int code) const;

    // The picture type of snapshots: 1 BMP, any other JPEG.
    int GetSnapshotPicType() const { return m_iSnapshotPicType; }
    void SetSnapshotPicType(int type) { m_iSnapshotPicType = type; }

    // The host's cameras by id; the host registers them (not owned).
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
    void ClearOperationLogs() { m_vecLogs.clear(); }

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
    // The module asked for the host's attendance page.
    void SignalShowAttendanceFrame();

private:
    QSet<int> m_setRefusedRights;
    std::atomic<orvane::IOrgnizationManagerEx*> m_pOrgnizationManager{nullptr};
    std::atomic<orvane::IPersonelManager*> m_pPersonelManager{nullptr};
    std::atomic<orvane::ICardManager*> m_pCardManager{nullptr};
    std::atomic<orvane::IAbstractAcsAlarmManager*> m_pAlarmManager{nullptr};
    std::atomic<orvane::IAbstractZebDeviceManager*> m_pDeviceManager{nullptr};
    std::atomic<int> m_nCardLogSearchFinished{0};
    std::atomic<orvane::IAbstractAttendanceManager*> m_pAttendanceManager{nullptr};
    std::mutex m_mutexCameras;
    std::map<std::string, std::unique_ptr<orvane::ICamera>> m_mapCameras; // by device and channel
    std::vector<std::unique_ptr<orvane::ICamera>> m_retired; // handed out before a site change
    std::atomic<int> m_nClientLanguage{0};
    std::atomic<int> m_nSceneChanges{0};
    std::atomic<int> m_nAttendanceFrameShown{0};
    QSet<int> m_setRefusedCameraRights;
    int m_nCameraRightQuestions = 0;
    int m_iSnapshotPicType = 0;
    QHash<uint32_t, orvane::ICamera*> m_hashCameras;
    std::vector<OperationLog> m_vecLogs;
};

// The controller's one instance lives in this library, so the host program and the module
// reach the same object.
extern template class TesselGUIToolkit::CObjectSingleton<CPublicClientController>;
