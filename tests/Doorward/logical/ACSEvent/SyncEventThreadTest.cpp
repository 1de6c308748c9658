#include "OneDoorController.h"
#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/EventClock.h"
#include "logical/ACSEvent/SyncEventListener.h"
#include "logical/ACSEvent/SyncEventManager.h"
#include "logical/ACSEvent/SyncEventThread.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Doorward;

using DoorwardTest::WaitUntil;

time_t Local(const std::string& text)
{
    return Keel::TimeUtil::StrDatetime2TimeT(text);
}

struct DueCase {
    const char* name;
    const char* configured;
    const char* previous; // local "yyyy-MM-dd hh:mm:ss"
    const char* now;
    const char* lastPassDate;
    bool due;
    const char* lastPassDateAfter;
};

TEST(SyncEventThreadDue, APassIsDueOncePerDateWhenThePolledSpanHoldsTheTime)
{
    const DueCase cases[] = {
        {"exact second", "08:30:00", "2026-03-10 08:29:59", "2026-03-10 08:30:00", "", true, "2026-03-10"},
        {"polls straddle the second", "08:30:00", "2026-03-10 08:29:59", "2026-03-10 08:30:01", "", true, "2026-03-10"},
        {"one second before", "08:30:00", "2026-03-10 08:29:58", "2026-03-10 08:29:59", "", false, ""},
        {"the poll after the time", "08:30:00", "2026-03-10 08:30:00", "2026-03-10 08:30:01", "", false, ""},
        {"already run that date", "08:30:00", "2026-03-10 08:29:59", "2026-03-10 08:30:00", "2026-03-10", false,
         "2026-03-10"},
        {"next day runs again", "08:30:00", "2026-03-11 08:29:59", "2026-03-11 08:30:00", "2026-03-10", true,
         "2026-03-11"},
        {"across midnight", "23:59:59", "2026-03-10 23:59:58", "2026-03-11 00:00:01", "", true, "2026-03-10"},
        {"empty time", "", "2026-03-10 00:00:00", "2026-03-10 23:59:59", "", false, ""},
        {"malformed time", "8:30", "2026-03-10 00:00:00", "2026-03-10 23:59:59", "", false, ""},
        {"out of range", "24:00:00", "2026-03-10 00:00:00", "2026-03-10 23:59:59", "", false, ""},
        {"clock set back", "08:30:00", "2026-03-10 09:00:00", "2026-03-10 08:00:00", "", false, ""},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string last = c.lastPassDate;
        EXPECT_EQ(CSyncEventThread::IsPassDue(c.configured, Local(c.previous), Local(c.now), last), c.due);
        EXPECT_EQ(last, c.lastPassDateAfter);
    }
}

class SyncEventThreadTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        Keel::Testing::ResetSingleton<CEventDBConn>();
        Site::SiteLayout spec;
        spec.devices = {DoorwardTest::OneDoorController("OFF", "Cellar", false),
                        DoorwardTest::OneDoorController("NONE", "Yard", true)};
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        CHostPointerHolder::Instance()->SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&m_config));
        m_config.SetEventSyncTime("08:30:00");
        m_clock.Set(Local("2026-03-10 08:29:58"));
        SetEventClock(&m_clock);
        m_manager.Init();
        m_thread = std::make_unique<CSyncEventThread>();
        m_thread->SetSyncManager(&m_manager);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    }
    void TearDown() override
    {
        m_thread.reset();
        m_manager.UnInit();
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        SetEventClock(nullptr);
        CHostPointerHolder::Instance()->SetHostInterface4(nullptr);
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        CAccessDBTest::TearDown();
    }

    // Moves the clock and waits until the loop has polled at that time.
    bool PollAt(const std::string& local)
    {
        const int64_t t = Local(local);
        m_clock.Set(t);
        return WaitUntil([&] { return m_thread->LastPollTime() >= t; });
    }

    static void MissingOn(const std::string& device, uint32_t serial)
    {
        ACCMissAlarmInfo r;
        r.Id = device + std::to_string(serial);
        r.DeviceID = device;
        r.SerialNo = serial;
        ASSERT_TRUE(EventDBSession::AddMissEvents({r}));
    }

    const std::vector<Viewhub::CInformationMgr::Notice>& Notices()
    {
        return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices();
    }

    Viewhub::CClientConfigSource m_config;
    CManualEventClock m_clock;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    CSyncEventManager m_manager;
    std::unique_ptr<CSyncEventThread> m_thread;
};

TEST_F(SyncEventThreadTest, OnePassADayAtTheConfiguredTimeWithTheFailedDevicesShown)
{
    MissingOn("OFF", 4);
    ASSERT_TRUE(m_thread->StartThread());
    EXPECT_FALSE(m_thread->StartThread()) << "a second start while running";
    ASSERT_TRUE(PollAt("2026-03-10 08:29:59"));
    EXPECT_EQ(m_thread->PassCount(), 0);
    // No poll falls into 08:30:00 itself.
    ASSERT_TRUE(PollAt("2026-03-10 08:30:02"));
    EXPECT_EQ(m_thread->PassCount(), 1);
    // The offline device failed by its name; the device with nothing missing finished.
    ASSERT_TRUE(WaitUntil([&] { return !Notices().empty(); }));
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices().front().text, QStringLiteral("Cellar  device event synchronization failed."));
    ASSERT_TRUE(PollAt("2026-03-10 08:30:03"));
    ASSERT_TRUE(PollAt("2026-03-10 23:00:00"));
    EXPECT_EQ(m_thread->PassCount(), 1);
    ASSERT_TRUE(PollAt("2026-03-11 08:30:00"));
    EXPECT_EQ(m_thread->PassCount(), 2);
    m_thread->StopThread();
    EXPECT_FALSE(m_thread->isRunning());
}

TEST_F(SyncEventThreadTest, NoConfigurationOrAnEmptyTimeRunsNoPass)
{
    ASSERT_TRUE(m_thread->StartThread());
    m_config.SetConfigPresent(false);
    ASSERT_TRUE(PollAt("2026-03-10 08:30:00"));
    m_config.SetConfigPresent(true);
    m_config.SetEventSyncTime("");
    ASSERT_TRUE(PollAt("2026-03-11 08:30:00"));
    EXPECT_EQ(m_thread->PassCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Notices().empty());
}

TEST_F(SyncEventThreadTest, ACompletePassWithoutFailuresShowsNothing)
{
    ASSERT_TRUE(m_thread->StartThread());
    int finished = 0;
    QObject::connect(m_thread.get(), &CSyncEventThread::SignalSyncEventFinished, [&] { ++finished; });
    ASSERT_TRUE(PollAt("2026-03-10 08:30:00"));
    ASSERT_TRUE(WaitUntil([&] { return finished == 1; }));
    std::vector<std::string> names;
    m_thread->TakeFinishedDeviceNames(names);
    // Neither device has anything missing: both finished without being asked.
    EXPECT_EQ(names, (std::vector<std::string>{"OFF", "NONE"}));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(SyncEventThreadTest, TheHostsSwitchStartsAndStopsTheThread)
{
    const bool ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    auto* listener = TesselGUIToolkit::CObjectSingleton<CSyncEventListener>::CreateInstance(nullptr);
    ASSERT_TRUE(listener->Init());
    CSyncEventThread* thread = Keel::CSingleton<CSyncEventThread>::Instance();
    emit controller->SignalEnableSyncEvent();
    EXPECT_TRUE(thread->isRunning());
    EXPECT_FALSE(thread->StartThread()) << "enabled twice: one loop";
    emit controller->SignalDisableSyncEvent();
    EXPECT_FALSE(thread->isRunning());
    emit controller->SignalEnableSyncEvent();
    EXPECT_TRUE(thread->isRunning());
    EXPECT_TRUE(listener->UnInit());
    EXPECT_FALSE(thread->isRunning());
    TesselGUIToolkit::CObjectSingleton<CSyncEventListener>::DestroyInstance();
    if (ownController)
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

} // namespace
