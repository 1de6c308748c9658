#include "EventTestSupport.h"
#include "OneDoorController.h"
#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/EventClock.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/SyncEventManager.h"
#include "logical/ACSEvent/SyncEventThread.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace Doorward;

using DoorwardTest::WaitUntil;
constexpr int kPassageCode = 197378;

// The site's devices feed their events into the alarm manager the way the host's alarm
// signal does; the daily pass then fetches what the live feed lost back through the gateway.
class EventRoadEndToEndTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        ASSERT_TRUE(DoorwardTest::OpenCurrentEventDB());
        Site::SiteLayout spec;
        spec.devices = {DoorwardTest::OneDoorController("HALL", "Hall"),
                        DoorwardTest::OneDoorController("GATE", "Gate")};
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        CHostPointerHolder::Instance()->SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&m_config));
        m_config.SetEventSyncTime("08:30:00");
        m_clock.Set(Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 08:29:58"));
        SetEventClock(&m_clock);
        m_alarms.SetSerialCheckSource([](const std::string&) { return 1; });
        ASSERT_TRUE(Work()->Start());
        Site::CSiteEvents::Instance().SetLiveFeed([this](const std::string& guid, const Site::SiteEvent& e) {
            ACCAlarmInfoStruct event;
            event.Id = guid + "-" + std::to_string(e.serialNo);
            event.IdHost = guid;
            event.SerialNo = e.serialNo;
            event.tmTime = Keel::TimeUtil::StrDatetime2TimeT(e.time);
            event.CardNo = e.cardNo;
            ConvertEventCodeToMajorMinor(&event.iMajor, &event.iMinor, &e.eventId);
            EXPECT_TRUE(m_alarms.PostInsertAlarm(event));
            EXPECT_TRUE(m_alarms.PostCheckAlarmSerialNo(event));
        });
        m_sync.Init();
        m_thread = std::make_unique<CSyncEventThread>();
        m_thread->SetSyncManager(&m_sync);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    }
    void TearDown() override
    {
        m_thread.reset();
        m_sync.UnInit();
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        Work()->Stop();
        Keel::CMessageLoopForNotify::Instance()->Flush();
        SetEventClock(nullptr);
        CHostPointerHolder::Instance()->SetHostInterface4(nullptr);
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        CAccessDBTest::TearDown();
    }

    static Keel::CMessageLoopWorkThread* Work() { return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance(); }

    void Pass(const std::string& guid, int secondsAgo)
    {
        Site::SiteEvent e;
        e.eventId = kPassageCode;
        e.cardNo = "7788";
        e.time = Keel::TimeUtil::TimeT2StrDatetime(std::time(nullptr) - secondsAgo);
        m_times[{guid, Site::CSiteEvents::Instance().Generate(guid, e).serialNo}] = e.time;
    }
    void Settle()
    {
        ASSERT_TRUE(Work()->WaitIdle(30000)) << "work thread did not settle";
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000)) << "notices did not arrive";
    }
    static std::set<uint32_t> Missing(const std::string& guid) { return DoorwardTest::MissingSerials(guid); }
    // Serial number -> how often it is stored.
    std::map<uint32_t, int> Stored(const std::string& guid)
    {
        std::vector<ACCAlarmInfoStruct> events;
        const int64_t now = std::time(nullptr);
        EXPECT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, guid, now - 3600, now + 3600));
        std::map<uint32_t, int> out;
        for (const auto& e : events)
            ++out[e.SerialNo];
        return out;
    }
    bool PollAt(const std::string& local)
    {
        const int64_t t = Keel::TimeUtil::StrDatetime2TimeT(local);
        m_clock.Set(t);
        return WaitUntil([&] { return m_thread->LastPollTime() >= t; });
    }

    Viewhub::CClientConfigSource m_config;
    CManualEventClock m_clock;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    CAlarmManager m_alarms;
    CSyncEventManager m_sync;
    std::unique_ptr<CSyncEventThread> m_thread;
    std::map<std::pair<std::string, uint32_t>, std::string> m_times;
};

TEST_F(EventRoadEndToEndTest, EventsLeftOutOfTheLiveFeedAreFetchedBackByTheDailyPassAndStoredOnce)
{
    Pass("HALL", 50);
    Pass("HALL", 40);
    Site::CSiteEvents::Instance().SetLeaveOutOfFeed("HALL", true);
    Pass("HALL", 30);
    Pass("HALL", 25);
    Site::CSiteEvents::Instance().SetLeaveOutOfFeed("HALL", false);
    Pass("HALL", 20);
    Pass("GATE", 10);
    Settle();
    ASSERT_EQ(Missing("HALL"), (std::set<uint32_t>{3, 4}));
    EXPECT_EQ(Stored("HALL"), (std::map<uint32_t, int>{{1, 1}, {2, 1}, {5, 1}}));

    int finishedSignals = 0;
    QObject::connect(m_thread.get(), &CSyncEventThread::SignalSyncEventFinished, [&] { ++finishedSignals; });
    ASSERT_TRUE(m_thread->StartThread());
    // The polls straddle the configured second.
    ASSERT_TRUE(PollAt("2026-03-10 08:29:59"));
    EXPECT_EQ(m_thread->PassCount(), 0);
    m_clock.Set(Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 08:30:01"));
    ASSERT_TRUE(WaitUntil([&] { return m_thread->PassCount() == 1; }));
    // The replies come on the gateway thread after the pass returned (storing them reaches the
    // host's device list on this thread); the loop sees the pass complete at a later poll.
    ASSERT_TRUE(WaitUntil([&] { return m_sync.IsAllDeviceAnswered(); }));
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    ASSERT_TRUE(PollAt("2026-03-10 08:30:02"));
    ASSERT_TRUE(WaitUntil([&] { return finishedSignals == 1; }));

    std::vector<std::string> finished, failed;
    m_thread->TakeFinishedDeviceNames(finished);
    m_thread->TakeFailedDeviceNames(failed);
    EXPECT_EQ(std::set<std::string>(finished.begin(), finished.end()), (std::set<std::string>{"HALL", "GATE"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(Missing("HALL").empty());
    EXPECT_EQ(Stored("HALL"), (std::map<uint32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    std::vector<ACCAlarmInfoStruct> fetched;
    const int64_t t3 = Keel::TimeUtil::StrDatetime2TimeT(m_times[{"HALL", 3}]);
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(fetched, "HALL", t3, t3));
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].CardNo, "7788");
    EXPECT_EQ(fetched[0].HostName, "Hall");

    // The gateway heard one search, for the missing range only.
    Site::XmlNode doc;
    ASSERT_TRUE(Site::CSite::Instance().LastDocument("HALL", 6000, doc));
    const Site::XmlNode* cond = doc.Child("data")->Child("searchEventCond");
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->Attr("startSerialNo"), "3");
    EXPECT_EQ(cond->Attr("endSerialNo"), "4");
    EXPECT_FALSE(Site::CSite::Instance().LastDocument("GATE", 6000, doc)) << "nothing missing: not asked";

    // The next day's pass finds nothing missing and stores nothing twice.
    ASSERT_TRUE(PollAt("2026-03-11 08:30:00"));
    EXPECT_EQ(m_thread->PassCount(), 2);
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    ASSERT_TRUE(WaitUntil([&] { return finishedSignals == 2; }));
    EXPECT_EQ(Stored("HALL"), (std::map<uint32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices().empty());
}

TEST_F(EventRoadEndToEndTest, ADeviceThatStaysSilentEndsThePassAtTheBoundAndIsReportedByName)
{
    Pass("HALL", 30);
    Site::CSiteEvents::Instance().SetLeaveOutOfFeed("HALL", true);
    Pass("HALL", 20);
    Site::CSiteEvents::Instance().SetLeaveOutOfFeed("HALL", false);
    Pass("HALL", 10);
    Settle();
    ASSERT_EQ(Missing("HALL"), (std::set<uint32_t>{2}));

    Site::CSite::Instance().EditScript("HALL", [](Site::DeviceScript& s) { s.dropReplies = true; });
    m_sync.SetPassBound(60);
    ASSERT_TRUE(m_sync.SyncAllDeviceEvents());
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    ASSERT_TRUE(Work()->WaitIdle(30000));
    EXPECT_FALSE(m_sync.IsAllDeviceAnswered());
    m_clock.Advance(59);
    EXPECT_FALSE(m_sync.IsAllDeviceAnswered());
    m_clock.Advance(1);
    EXPECT_TRUE(m_sync.IsAllDeviceAnswered());
    std::vector<std::string> failed, finished;
    m_sync.GetFailedDevices(failed);
    m_sync.GetFinishedDevices(finished);
    EXPECT_EQ(failed, (std::vector<std::string>{"Hall"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"GATE"}));
    // Nothing came back: the row waits for the next pass.
    EXPECT_EQ(Missing("HALL"), (std::set<uint32_t>{2}));
}

} // namespace
