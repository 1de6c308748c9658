#include "ModuleStartSupport.h"

#include "logical/HostPointerHolder.h"
#include "controller/DBOperation/AbstractDBOperation.h"
#include "controller/Personel/ErrInfoController.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomCallSignalManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/ICardManager.h"
#include "Viewhub/IOrgnizationManagerEx.h"
#include "Viewhub/IPersonelManager.h"
#include "Viewhub/PublicClientController.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using DoorwardTest::CModuleStartTest;
namespace DBSchema = Viewhub::DBSchema;
namespace Seed = DoorwardTest::Seed;

std::vector<std::string> DeclaredObjects(const std::string& dbName)
{
    std::vector<std::string> names;
    for (const DBSchema::TableDecl& decl : DBSchema::TablesFor(dbName))
        names.push_back(decl.name);
    std::sort(names.begin(), names.end());
    return names;
}

bool WorkThreadRuns()
{
    return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->IsRunning();
}

class StartupTest : public CModuleStartTest {
protected:
    // The organisations the host sees through the module's registered delegate: the root,
    // then level by level.
    std::vector<std::string> HostOrgnizations()
    {
        std::vector<std::string> names;
        orvane::IOrgnizationManagerEx* orgs = Controller().GetOrgnizationExManager();
        orvane::OrgnizationInfo root;
        if (!orgs || !orgs->GetRootOrgnizationInfo(root))
            return names;
        std::vector<orvane::OrgnizationInfo> level{root};
        while (!level.empty()) {
            std::vector<orvane::OrgnizationInfo> next;
            for (const orvane::OrgnizationInfo& info : level) {
                names.push_back(info.OrgName);
                orgs->GetSubOrgnizationInfos(next, info.OrgID);
            }
            level.swap(next);
        }
        return names;
    }

    void ExpectNothingRegistered()
    {
        EXPECT_EQ(nullptr, Controller().GetOrgnizationExManager());
        EXPECT_EQ(nullptr, Controller().GetPersonelManager());
        EXPECT_EQ(nullptr, Controller().GetCardManager());
        EXPECT_EQ(nullptr, Doorward::CHostPointerHolder::Instance()->GetOrgnizationManager());
        EXPECT_EQ(nullptr, Plugin().GetDBOperation());
    }
};

TEST_F(StartupTest, AFreshFolderStartsStopsAndStartsAgain)
{
    ASSERT_TRUE(Plugin().Init());
    EXPECT_EQ(DeclaredObjects("Doorward"), DoorwardTest::ObjectsOf(Live(), kKey));
    EXPECT_EQ(DBSchema::kCurrentVersion, Value("SELECT Value FROM Unit WHERE Key = 'version'"));
    EXPECT_EQ("Doorward", Value("SELECT Value FROM Unit WHERE Key = 'name'"));
    EXPECT_NE(nullptr, Controller().GetOrgnizationExManager());
    EXPECT_NE(nullptr, Controller().GetPersonelManager());
    EXPECT_NE(nullptr, Controller().GetCardManager());
    EXPECT_EQ(Controller().GetOrgnizationExManager(),
              Doorward::CHostPointerHolder::Instance()->GetOrgnizationManager());
    ASSERT_NE(nullptr, Plugin().GetDBOperation());
    EXPECT_TRUE(WorkThreadRuns());
    EXPECT_EQ(std::vector<std::string>{}, HostOrgnizations());
    EXPECT_EQ(static_cast<orvane::IAbstractAcsAlarmManager*>(Keel::CSingleton<Doorward::CAlarmManager>::Instance()),
              Controller().GetAlarmManager());
    EXPECT_TRUE(Keel::CSingleton<Doorward::CLogIDCacheManager>::Instance()->IsThreadRunning());
    ASSERT_NE(nullptr, TesselGUIToolkit::CObjectSingleton<Doorward::CBackupAlarmSearchObject>::Instance());
    EXPECT_EQ(&Plugin(), TesselGUIToolkit::CObjectSingleton<Doorward::CBackupAlarmSearchObject>::Instance()->parent());
    // The person import's error collector lives from start-up to shut-down.
    ASSERT_NE(nullptr, TesselGUIToolkit::CObjectSingleton<Doorward::CErrInfoController>::Instance());
    EXPECT_EQ(&Plugin(), TesselGUIToolkit::CObjectSingleton<Doorward::CErrInfoController>::Instance()->parent());

    // The host imports a database with an organisation; the next start-up takes it up.
    const std::string imported = Dir() + "import/Doorward";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Dir() + "import")));
    DoorwardTest::MakeDB(imported, "", "Doorward", DBSchema::kCurrentVersion,
                         "INSERT INTO Orgnization (OrgID, OrgName, OrgLevel, ID) VALUES ('org-1', 'Head office', 1, 1);"
                         "INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, ID) "
                         "VALUES ('org-2', 'org-1', 'Branch', 2, 2)");
    ASSERT_TRUE(Plugin().GetDBOperation()->ImportDB(QString::fromStdString(imported)));

    Plugin().Uninit();
    ExpectNothingRegistered();
    EXPECT_FALSE(WorkThreadRuns());
    EXPECT_FALSE(Keel::CSingleton<Doorward::CLogIDCacheManager>::Instance()->IsThreadRunning());
    EXPECT_EQ(nullptr, TesselGUIToolkit::CObjectSingleton<Doorward::CBackupAlarmSearchObject>::Instance());
    EXPECT_EQ(nullptr, TesselGUIToolkit::CObjectSingleton<Doorward::CErrInfoController>::Instance());

    ASSERT_TRUE(Plugin().Init());
    EXPECT_NE(nullptr, Controller().GetPersonelManager());
    EXPECT_NE(nullptr, Controller().GetCardManager());
    EXPECT_NE(nullptr, Plugin().GetDBOperation());
    EXPECT_TRUE(WorkThreadRuns());
    EXPECT_EQ((std::vector<std::string>{"Head office", "Branch"}), HostOrgnizations());
    EXPECT_FALSE(DoorwardTest::Exists(Maintained()));

    int max = 0;
    int count = -1;
    Controller().GetPersonelManager()->GetPersonelLimits(max, count);
    EXPECT_EQ(0, count);
    Controller().GetCardManager()->GetCardLimits(max, count);
    EXPECT_EQ(0, count);
    EXPECT_EQ(std::vector<std::string>{}, Failures());
}

TEST_F(StartupTest, TheIntercomPiecesStartAndStopWithTheModule)
{
    auto intercomRunning = [] {
        return std::vector<bool>{
            TesselGUIToolkit::CObjectSingleton<Doorward::CVideoIntercomAlarmListener>::Instance() != nullptr,
            Keel::CSingleton<Doorward::CDialLogManager>::Instance()->IsInit(),
            TesselGUIToolkit::CObjectSingleton<Doorward::CNoticeLogManager>::Instance() != nullptr &&
                TesselGUIToolkit::CObjectSingleton<Doorward::CNoticeLogManager>::Instance()->IsInit(),
            Keel::CSingleton<Doorward::CUnlockLogManager>::Instance()->IsInit(),
        };
    };
    ASSERT_TRUE(Plugin().Init());
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), intercomRunning());
    EXPECT_EQ(&Plugin(), TesselGUIToolkit::CObjectSingleton<Doorward::CNoticeLogManager>::Instance()->parent());
    // A call stored while the module runs is there after the next start.
    Doorward::DialLogInfo call;
    call.OccurTime = 100;
    ASSERT_TRUE(Keel::CSingleton<Doorward::CDialLogManager>::Instance()->AddDialLog(call));
    Plugin().Uninit();
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), intercomRunning());
    EXPECT_FALSE(Keel::CSingleton<Doorward::CVideoIntercomCallSignalManager>::Instance()->IsInit());

    ASSERT_TRUE(Plugin().Init());
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), intercomRunning());
    Doorward::DialLogInfo again;
    EXPECT_TRUE(Keel::CSingleton<Doorward::CDialLogManager>::Instance()->GetDialLog(again, call.GUIID));
    Plugin().Uninit();
}

// An observer of the person store that counts the notices it is given, and whether the
// module's notice log, an observer of the same notices, still lived when each came.
class CCountingPersonObserver : public orvane::IPersonelManagerObserver {
public:
    void OnNotify(const Param&) override
    {
        if (!TesselGUIToolkit::CObjectSingleton<Doorward::CNoticeLogManager>::Instance())
            storesGone = true;
        ++delivered;
    }
    std::atomic<int> delivered{0};
    std::atomic<bool> storesGone{false};
};

// The module's own stop delivers what is queued on the notification loop before its stores and
// listeners go, so a host that never calls the foundation's ShutdownAll is safe: the loop is held
// with deletions queued for the notice log, and let go only once the stop says it delivers them
// (or once it returned without).
TEST_F(StartupTest, TheStopDeliversTheQueuedNoticesBeforeItsStoresGo)
{
    ASSERT_TRUE(Plugin().Init());
    Doorward::CPersonelManager* persons = Keel::CSingleton<Doorward::CPersonelManager>::Instance();
    CCountingPersonObserver observer;
    ASSERT_TRUE(persons->RegisterObserver(&observer));
    Keel::CMessageLoopForNotify* loop = Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance();
    ASSERT_TRUE(loop->Flush());
    loop->Pause();
    constexpr int kNotices = 40;
    for (int i = 0; i < kNotices; ++i) {
        orvane::IPersonelManagerObserver::Param gone;
        gone.iChangeType = orvane::IPersonelManagerObserver::PersonelDeleted;
        gone.strPersonelID = "gone-" + std::to_string(i);
        ASSERT_TRUE(persons->PostNotification(gone));
    }
    Keel::Testing::LogCapture capture;
    std::atomic<bool> returned{false};
    std::thread resumer([&] {
        const auto draining = [&] {
            for (const Keel::Testing::LogCapture::Entry& entry : capture.Entries()) {
                if (entry.text.find("delivering the notices still queued") != std::string::npos)
                    return true;
            }
            return false;
        };
        // Watchdog: a stop that neither drains nor returns within a minute fails below.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!returned && !draining() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loop->Resume();
    });
    Plugin().Uninit();
    const int deliveredInStop = observer.delivered;
    returned = true;
    resumer.join();
    ASSERT_TRUE(loop->Flush());
    EXPECT_EQ(deliveredInStop, kNotices) << "notices left queued when the stop returned";
    EXPECT_FALSE(observer.storesGone) << "a notice came after the notice log had gone";
    EXPECT_TRUE(persons->SyncUnregisterObserver(&observer));
    EXPECT_EQ(std::vector<std::string>{}, Failures());
}

TEST_F(StartupTest, AFailingCheckStartsNothingAndShutDownIsSafe)
{
    DoorwardTest::MakeDB(Live(), kKey, "Doorward", "2.7.2.0");
    EXPECT_FALSE(Plugin().Init());
    ExpectNothingRegistered();
    EXPECT_FALSE(WorkThreadRuns());
    EXPECT_EQ((std::vector<std::string>{"InitDatabase error, msg: The version of the database Doorward (2.7.2.0) is "
                                        "newer than the current version (2.7.1.0)."}),
              Failures());

    Plugin().Uninit();
    ExpectNothingRegistered();
    // Shut-down created nothing either: the refused file is as it was.
    EXPECT_EQ("2.7.2.0", Value("SELECT Value FROM Unit WHERE Key = 'version'"));
    // Beside it only the key file the start checked and the lock file of the data folder.
    EXPECT_EQ((std::vector<std::string>{"Doorward", "doorward.keys", "doorward.lock"}), DoorwardTest::FilesIn(Dir()));
}

TEST_F(StartupTest, TheIntercomDatabaseIsCheckedWhereverItLies)
{
    struct Row {
        const char* name;
        bool beside;
        bool maintained;
        const char* version;
        bool started;
    };
    const Row rows[] = {
        {"absent", false, false, DBSchema::kCurrentVersion, true},
        {"beside the executable", true, false, DBSchema::kCurrentVersion, true},
        {"only under maintain", false, true, DBSchema::kCurrentVersion, true},
        {"beside, refused", true, false, "2.7.2.0", false},
        {"only under maintain, refused", false, true, "2.7.2.0", false},
    };
    const std::string dialRow = "INSERT INTO DialLog (GUIID, DeviceGUIID, OccurTime) VALUES ('call-1', 'dev-1', 5)";
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseFreshFolder("intercom" + std::to_string(++n));
        if (row.beside)
            DoorwardTest::MakeDB(Live("VideoIntercom"), kKey, "VideoIntercom", row.version, dialRow);
        if (row.maintained) {
            MakeMaintainFolder();
            // Maintained copies are plain while the maintenance secret is empty.
            DoorwardTest::MakeDB(Maintained("VideoIntercom"), "", "VideoIntercom", row.version, dialRow);
        }

        EXPECT_EQ(row.started, Plugin().Init());
        const bool present = row.beside || row.maintained;
        if (row.started) {
            // Checked, merged into the access-control database and removed.
            EXPECT_EQ(present ? "dev-1" : "<none>", Value("SELECT DeviceGUIID FROM DialLog WHERE GUIID = 'call-1'"));
            EXPECT_FALSE(DoorwardTest::Exists(Live("VideoIntercom")));
            EXPECT_FALSE(DoorwardTest::Exists(Maintained("VideoIntercom")));
        } else {
            const std::vector<std::string> failures = Failures();
            ASSERT_FALSE(failures.empty());
            EXPECT_NE(std::string::npos, failures.back().find("InitDatabase error, msg: The version of the database "
                                                              "VideoIntercom (2.7.2.0) is newer"))
                << failures.back();
            EXPECT_EQ(nullptr, Plugin().GetDBOperation());
        }
    }
}

TEST_F(StartupTest, AStepThatFailsIsLoggedAndStartUpGoesOn)
{
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
    EXPECT_TRUE(Plugin().Init());
    EXPECT_NE(nullptr, Plugin().GetDBOperation());
    // The organisation delegate still serves the module's own parts.
    EXPECT_NE(nullptr, Doorward::CHostPointerHolder::Instance()->GetOrgnizationManager());
    EXPECT_EQ((std::vector<std::string>{
                  "Init error, failed to find the host controller; the data interfaces are not registered."}),
              Failures());
    Plugin().Uninit();
    EXPECT_EQ(nullptr, Doorward::CHostPointerHolder::Instance()->GetOrgnizationManager());
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
}

} // namespace
