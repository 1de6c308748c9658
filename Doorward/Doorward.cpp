#include "Doorward.h"

#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/EnrolmentCredentialTabs.h"

#include "AccessControllerAppUI.h"
#include "logical/HostPointerHolder.h"
#include "controller/DBOperation/AbstractDBOperation.h"
#include "controller/DBOperation/DBCheckImpl.h"
#include "controller/DBOperation/DBPostProcess.h"
#include "controller/DBOperation/DBVersionUpgrader.h"
#include "controller/Personel/ErrInfoController.h"
#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/ACSEvent/CardLogSearchObject.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/ACSEvent/SyncEventListener.h"
#include "logical/ACSEvent/SyncEventManager.h"
#include "logical/ACSEvent/SyncEventThread.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DataBaseOperator.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Orgnization/OrgnizationManagerDelegate.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/CardManagerDelegate.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelManagerDelegate.h"
#include "logical/Personel/SmartCardMgr.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomCallSignalManager.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBOpenCheck.h"
#include "Viewhub/PublicClientController.h"
#include "krt/krt.h"

#include <memory>
#include <new>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
const char kVideoIntercomDBName[] = "VideoIntercom";

// Start-up goes on past a failed step, so each one is logged by name.
void LogFailedStep(const char* step)
{
    KLOG_ERROR(kLogger, "Init error, failed to %s.", step);
}

CPublicClientController* HostController()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

Keel::CMessageLoopWorkThread* WorkThread()
{
    return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
}

bool FileExists(const std::string& path)
{
    return KRT_AccessFile(path.c_str(), 0) == 0;
}

// One run of the host's check over a check object of the module. False, with the check's
// message logged, when the check fails.
bool RunCheck(CDBCheckImpl& check)
{
    Viewhub::CDBCheckOperation operation(&check);
    if (operation.Exec() == 0)
        return true;
    KLOG_FATAL(kLogger, "InitDatabase error, msg: %s", check.GetErrorMsg().toUtf8().constData());
    return false;
}

} // namespace

std::string CDoorward::GetPluginName()
{
    return "Doorward";
}

void CDoorward::SetGroupManager(void* groupManager)
{
    CHostPointerHolder::Instance()->SetGroupManager(groupManager);
}

void CDoorward::SetHostInterface4(void* configSource)
{
    CHostPointerHolder::Instance()->SetHostInterface4(configSource);
}

void CDoorward::SetDeviceManager(orvane::IAbstractZebDeviceManager* dm)
{
    CHostPointerHolder::Instance()->SetDeviceManager(dm);
}

orvane::IAbstractDBOperation* CDoorward::GetDBOperation()
{
    return m_pDBOperation;
}

bool CDoorward::Init()
{
    if (!InitDatabase())
        return false;
    CDataBaseOperator::Instance()->Init();
    if (!m_pDBOperation) {
        m_pDBOperation = new (std::nothrow) CAbstractDBOperation();
        if (!m_pDBOperation)
            LogFailedStep("create the database operation");
    }
    // Before the intercom log managers, which connect to it.
    TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(this);

    StartScheduleManagers();
    // A person is built from its cards, so the card store starts before the person store.
    Keel::CSingleton<COrgnizationManager>::Instance()->Init();
    Keel::CSingleton<CCardManager>::Instance()->Init();
    Keel::CSingleton<CPersonelManager>::Instance()->Init();
    Keel::CSingleton<CAcessGroupManager>::Instance()->Init();
    Keel::CSingleton<CVideoIntercomCallSignalManager>::Instance()->Init();
    Keel::CSingleton<CDialLogManager>::Instance()->Init();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(this)->Init();
    Keel::CSingleton<CUnlockLogManager>::Instance()->Init();
    TesselGUIToolkit::CObjectSingleton<CErrInfoController>::CreateInstance(this);

    WorkThread()->Start();
    if (!WorkThread()->IsRunning())
        LogFailedStep("start the work thread");
    TesselGUIToolkit::CObjectSingleton<CCardLogSearchObject>::CreateInstance(this);
    TesselGUIToolkit::CObjectSingleton<CBackupAlarmSearchObject>::CreateInstance(this);

    CPublicClientController* controller = HostController();
    if (!controller)
        LogFailedStep("find the host controller; the data interfaces are not registered");
    if (!m_pOrgnizationDelegate) {
        m_pOrgnizationDelegate = new (std::nothrow) COrgnizationManagerDelegate();
        if (!m_pOrgnizationDelegate)
            LogFailedStep("create the organisation delegate");
    }
    if (m_pOrgnizationDelegate) {
        if (controller)
            controller->SetOrgnizationExManager(m_pOrgnizationDelegate);
        CHostPointerHolder::Instance()->SetOrgnizationManager(m_pOrgnizationDelegate);
    }
    if (!m_pPersonelDelegate) {
        m_pPersonelDelegate = new (std::nothrow) CPersonelManagerDelegate();
        if (!m_pPersonelDelegate)
            LogFailedStep("create the person delegate");
    }
    if (m_pPersonelDelegate && controller)
        controller->SetPersonelManager(m_pPersonelDelegate);
    if (!m_pCardDelegate) {
        m_pCardDelegate = new (std::nothrow) CCardManagerDelegate();
        if (!m_pCardDelegate)
            LogFailedStep("create the card delegate");
    }
    if (m_pCardDelegate && controller)
        controller->SetCardManager(m_pCardDelegate);

    Keel::CSingleton<CLogIDCacheManager>::Instance()->Start();
    if (!Keel::CSingleton<CAlarmManager>::Instance()->Init())
        LogFailedStep("register the device event search");
    // The synchronisation thread starts only with the host's enable signal.
    TesselGUIToolkit::CObjectSingleton<CSyncEventListener>::CreateInstance(this)->Init();
    Keel::CSingleton<CSyncEventManager>::Instance()->Init();
    if (controller)
        controller->SetAlarmManager(Keel::CSingleton<CAlarmManager>::Instance());
    Keel::CSingleton<CElevatorConfigMgr>::Instance()->Init();
    // The live alarms are taken by the information query page, from its creation on.
    // The person dialog's card, face and fingerprint tabs are the enrolment widgets.
    CAddPersonel::SetCredentialTabsFactory(CEnrolmentCredentialTabs::Factory());
    return true;
}

bool CDoorward::PrepareDataFolder(std::string& reason)
{
    const std::string dir = Keel::FileUtil::GetCurExeDirUtf8();
    if (m_folderLock.IsHeld() && m_folderLock.Folder() != dir)
        m_folderLock.Release();
    if (!m_folderLock.IsHeld() && !m_folderLock.Acquire(dir, reason))
        return false;
    if (!Viewhub::PrepareDataFolderFiles(dir, reason))
        return false;
    // A start killed while it rewrote the pending device work leaves its temporary file.
    CPendingDeviceWork::RemoveLeftovers();
    return true;
}

bool CDoorward::InitDatabase()
{
    {
        std::string reason;
        if (!PrepareDataFolder(reason)) {
            KLOG_FATAL(kLogger, "InitDatabase error, msg: %s", reason.c_str());
            m_folderLock.Release();
            return false;
        }
    }
    std::string version;
    std::unique_ptr<CDBCheckImpl> check(new (std::nothrow) CDBCheckImpl(kAccessControllerDBName));
    if (!check) {
        KLOG_ERROR(kLogger, "InitDatabase error, failed to new CDBCheckImpl.");
    } else {
        version = check->GetMaintainDBVersion();
        if (!RunCheck(*check)) {
            m_folderLock.Release();
            return false;
        }
    }

    const std::string dir = Keel::FileUtil::GetCurExeDirUtf8();
    if (FileExists(dir + kVideoIntercomDBName) || FileExists(dir + "maintain/" + kVideoIntercomDBName)) {
        std::unique_ptr<CDBCheckImpl> intercom(new (std::nothrow) CDBCheckImpl(kVideoIntercomDBName));
        if (!intercom) {
            KLOG_ERROR(kLogger, "InitDatabase error, failed to new CDBCheckImpl.");
            m_folderLock.Release();
            return false;
        }
        if (!RunCheck(*intercom)) {
            m_folderLock.Release();
            return false;
        }
    }

    if (!orvane::DBPostProcessV260())
        KLOG_ERROR(kLogger, "Doorward InitDatabase error, failed to DBPostProcessV260.");

    // Opened only now, on the file the check has left; a connection of an earlier start-up
    // may still be open on a file the check has since replaced.
    // A connection made just now has opened the file already; it is not opened twice.
    CAccessControllerDBConn* conn = CAccessControllerDBConn::Instance();
    const std::string path = CAccessControllerDBConn::DatabasePath();
    try {
        if (!conn->IsOpenOn(path))
            conn->Open(path, true, std::string());
    } catch (const Rowvault::CSQlite3Error& e) {
        KLOG_ERROR(kLogger, "InitDatabase error, failed to open the access-control database: %s",
                   Viewhub::DescribeDBFailure(path, e).c_str());
    }
    m_bDatabaseOpen = true;

    UpgradeDatabaseVersion(version, kAccessControllerDBName);
    // Before any face is read: a face block cut off between the face files' commit and the
    // database's is settled by what the database kept.
    if (!FaceTableSession::RecoverInterruptedBlock())
        KLOG_ERROR(kLogger, "InitDatabase error, failed to settle an unfinished block of the face files.");
    return true;
}

void CDoorward::StartScheduleManagers()
{
    // Made and read here, on the start-up thread before any store or batch: a manager first
    // made under its creation lock by a thread that then waits for the connection would hang
    // against a batch that asks for the same manager.
    CSchedulePublicMgr::Started();
    Keel::CSingleton<CSmartCardMgr>::Instance()->Init();
}

bool CDoorward::UpgradeDatabaseVersion(const std::string& version, const std::string& dbName)
{
    CDBVersionUpgrader* upgrader = CDBVersionUpgrader::Instance();
    upgrader->SetDBInfo(version, dbName);
    upgrader->RecordPendingMigrations();
    if (upgrader->NeedUpgradeV2611())
        upgrader->UpgradeV2611();
    if (upgrader->NeedUpgradeV2620())
        upgrader->UpgradeV2620();
    if (upgrader->NeedUpgradeV2703())
        upgrader->UpgradeV2703();
    return true;
}

namespace {

// Delivers every notice already posted while the stores and listeners it may reach still live:
// a host that does not stop the loops itself must not depend on the order of exit.
void DeliverQueuedNotices()
{
    Keel::CMessageLoopForNotify* loop = Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance();
    if (!loop->IsRunning())
        return;
    KLOG_INFO(kLogger, "Shut-down: delivering the notices still queued.");
    if (!loop->Flush())
        KLOG_ERROR(kLogger, "Shut-down: the notices still queued were not delivered in time.");
}

} // namespace

void CDoorward::Uninit()
{
    StopDownloadLog();
    // No live alarm is taken in once shut-down has begun.
    // The host lets go of each delegate before it is deleted, so it never holds a dead one.
    CPublicClientController* controller = HostController();
    if (m_pOrgnizationDelegate) {
        CHostPointerHolder::Instance()->SetOrgnizationManager(nullptr);
        if (controller)
            controller->SetOrgnizationExManager(nullptr);
        delete m_pOrgnizationDelegate;
        m_pOrgnizationDelegate = nullptr;
    }
    if (m_pPersonelDelegate) {
        if (controller)
            controller->SetPersonelManager(nullptr);
        delete m_pPersonelDelegate;
        m_pPersonelDelegate = nullptr;
    }
    if (m_pCardDelegate) {
        if (controller)
            controller->SetCardManager(nullptr);
        delete m_pCardDelegate;
        m_pCardDelegate = nullptr;
    }
    Keel::CSingleton<CElevatorConfigMgr>::Instance()->UnInit();
    DeliverQueuedNotices();
    TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::DestroyInstance();

    CAddPersonel::SetCredentialTabsFactory({});
    CDataBaseOperator::Instance()->UnInit();
    Keel::CSingleton<COrgnizationManager>::Instance()->UnInit();
    Keel::CSingleton<CPersonelManager>::Instance()->UnInit();
    Keel::CSingleton<CCardManager>::Instance()->UnInit();
    Keel::CSingleton<CAcessGroupManager>::Instance()->UnInit();
    Keel::CSingleton<CVideoIntercomCallSignalManager>::Instance()->UnInit();
    TesselGUIToolkit::CObjectSingleton<CErrInfoController>::DestroyInstance();
    Keel::CSingleton<CDialLogManager>::Instance()->UnInit();
    if (CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->UnInit();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    Keel::CSingleton<CUnlockLogManager>::Instance()->UnInit();

    WorkThread()->Stop();
    // What the stores and the work thread's last tasks posted.
    DeliverQueuedNotices();
    TesselGUIToolkit::CObjectSingleton<CCardLogSearchObject>::DestroyInstance();
    TesselGUIToolkit::CObjectSingleton<CBackupAlarmSearchObject>::DestroyInstance();

    delete m_pDBOperation;
    m_pDBOperation = nullptr;

    Keel::CSingleton<CLogIDCacheManager>::Instance()->Stop();
    Keel::CSingleton<CAlarmManager>::Instance()->UnInit();
    if (CSyncEventListener* listener = TesselGUIToolkit::CObjectSingleton<CSyncEventListener>::Instance())
        listener->UnInit();
    else
        Keel::CSingleton<CSyncEventThread>::Instance()->StopThread();
    TesselGUIToolkit::CObjectSingleton<CSyncEventListener>::DestroyInstance();
    Keel::CSingleton<CSyncEventManager>::Instance()->UnInit();

    // Last, when nothing of the module runs statements any more.
    Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->CloseAll();
    if (m_bDatabaseOpen) {
        CAccessControllerDBConn::Instance()->Close();
        m_bDatabaseOpen = false;
    }
    m_folderLock.Release();
}

orvane::IAbstractAppAccessControlUI* CDoorward::CreateAppUI()
{
    // The host holds one facade at a time; a second create replaces and frees the first.
    delete m_pAppUI;
    m_pAppUI = new CAccessControllerAppUI();
    return m_pAppUI;
}

void CDoorward::DestroyAppUI()
{
    delete m_pAppUI;
    m_pAppUI = nullptr;
}

orvane::IAbstractAppAccessControlUI* CDoorward::GetAppUI()
{
    return m_pAppUI;
}

} // namespace Doorward
