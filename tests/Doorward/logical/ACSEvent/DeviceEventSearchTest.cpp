#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "EventTestSupport.h"
#include "OneDoorController.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/ClientAlarmIntake.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/FileUtil.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "Quillon/Testing.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteAttendanceManager.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace Doorward;
using DoorwardTest::WaitUntil;

class CNotices : public IAlarmManagerObserver {
public:
    void OnNotify(const Param& p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.emplace_back(p.iType, p.iError);
    }
    int Count(int type, int error = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const auto& [t, e] : m_seen)
            n += t == type && e == error;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_seen;
};

// Host callbacks: the reply kinds in order.
std::mutex g_kindsMutex;
std::vector<int> g_kinds;
void HostCallBack(const int* record, void*)
{
    std::lock_guard<std::mutex> lock(g_kindsMutex);
    g_kinds.push_back(record[0]);
}
std::vector<int> HostKinds()
{
    std::lock_guard<std::mutex> lock(g_kindsMutex);
    return g_kinds;
}

constexpr int kPassageCode = 0x30302;

// Device event searches over the simulated site, through the gateway and back.
class DeviceEventSearchTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        ASSERT_TRUE(DoorwardTest::OpenCurrentEventDB());
        Site::SiteLayout layout;
        layout.devices = {DoorwardTest::OneDoorController("HALL", "Hall"),
                          DoorwardTest::OneDoorController("GATE", "Gate")};
        // A reader at the hall's door, whose passages carry their card numbers.
        Site::ReaderLayout reader;
        reader.number = 1;
        reader.guid = "HALL-reader1";
        reader.name = "Hall in";
        reader.doorNo = 1;
        reader.deployNo = 1;
        reader.camera = 7;
        reader.attendancePoint = 1;
        layout.devices[0].readers.push_back(reader);
        // The hall's inputs, and its pictures recorded by a recorder of the site.
        layout.devices[0].caseSensors = {{1, "HALL-case1", "Hall lid", 8}};
        layout.devices[0].alarmInputs = {{1, "HALL-in1", "Hall smoke", -1}, {2, "HALL-in2", "Hall glass", 9}};
        layout.devices[0].camera = 5;
        layout.devices[0].doors[0].camera = 6;
        layout.devices[0].cameraDevice = "NVR";
        layout.devices.push_back(DoorwardTest::OneDoorController("NVR", "Recorder"));
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(layout);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        ASSERT_TRUE(Work()->Start());
        ASSERT_TRUE(m_alarms.Init());
        m_alarms.RegisterObserver(&m_notices);
        m_alarms.SetEventCallBack(&HostCallBack, this);
        std::lock_guard<std::mutex> lock(g_kindsMutex);
        g_kinds.clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        m_alarms.UnInit();
        Work()->Stop();
        Keel::CMessageLoopForNotify::Instance()->Flush();
        m_alarms.UnregisterAllObservers();
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        CAccessDBTest::TearDown();
    }

    static Keel::CMessageLoopWorkThread* Work() { return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance(); }

    // A passage recorded by the device at that local time; its serial number.
    static uint32_t Passage(const std::string& guid, const std::string& localTime, int major = 5, int minor = 1,
                            const std::string& picture = std::string())
    {
        Site::SiteEvent e;
        e.eventId = kPassageCode;
        e.cardNo = "4711";
        e.time = localTime;
        e.major = major;
        e.minor = minor;
        e.picture = picture;
        return Site::CSiteEvents::Instance().Generate(guid, e).serialNo;
    }
    static ACCAlarmSearchParamStruct DeviceSearch(const std::string& guid, const std::string& from,
                                                  const std::string& to)
    {
        ACCAlarmSearchParamStruct p;
        p.iSearchKind = 1;
        p.IdHost = guid;
        p.iMajor = 0;
        p.iMinor = 0;
        p.tmBegin = Keel::TimeUtil::StrDatetime2TimeT(from);
        p.tmEnd = Keel::TimeUtil::StrDatetime2TimeT(to);
        p.iStartSerialNo = 0;
        p.iEndSerialNo = 0xFFFFFFFFu;
        p.iEnableSearch = 1;
        return p;
    }
    bool Settled()
    {
        return Work()->WaitIdle(30000) && Site::CSite::Instance().WaitIdle() && m_alarms.FlushSearchReplies(30000) &&
               Keel::CMessageLoopForNotify::Instance()->Flush(30000);
    }
    std::vector<uint32_t> ResultSerials()
    {
        std::vector<ACCSearchAlarmInfoStruct> records;
        m_alarms.GetDeviceSearchResults(records);
        std::vector<uint32_t> out;
        for (const auto& r : records)
            out.push_back(r.struAlarmInfo.SerialNo);
        return out;
    }
    static std::map<uint32_t, int> Stored(const std::string& guid, const std::string& from, const std::string& to)
    {
        std::vector<ACCAlarmInfoStruct> events;
        EXPECT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, guid, Keel::TimeUtil::StrDatetime2TimeT(from),
                                                                Keel::TimeUtil::StrDatetime2TimeT(to)));
        std::map<uint32_t, int> out;
        for (const auto& e : events)
            ++out[e.SerialNo];
        return out;
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    CAlarmManager m_alarms;
    CNotices m_notices;
};

TEST_F(DeviceEventSearchTest, PageSearchCollectsTheDevicesEventsInArrivalOrderAndEndsWithItsFinalStatus)
{
    Passage("HALL", "2026-03-10 08:00:00");
    Passage("HALL", "2026-03-10 08:01:00");
    Passage("HALL", "2026-03-10 08:02:00");
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kDeviceRecord), 3);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2), 1);
    EXPECT_TRUE(m_alarms.IsSearchFinished());
    EXPECT_EQ(ResultSerials(), (std::vector<uint32_t>{1, 2, 3}));
    std::vector<ACCSearchAlarmInfoStruct> records;
    m_alarms.GetDeviceSearchResults(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].struAlarmInfo.HostName, "Hall");
    EXPECT_EQ(records[0].struAlarmInfo.CardNo, "4711");
    // A page search keeps the device's own classification and stores nothing.
    EXPECT_EQ(records[0].struAlarmInfo.iMajor, 5);
    EXPECT_EQ(records[0].struAlarmInfo.iMinor, 1);
    EXPECT_TRUE(Stored("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59").empty());

    // The request names the device search as its sender and carries the enable flag.
    Site::XmlNode doc;
    ASSERT_TRUE(Site::CSite::Instance().LastDocument("HALL", 6000, doc));
    EXPECT_EQ(doc.Child("data")->Child("sourceIndex")->Attr("id"), "1");
    EXPECT_EQ(doc.Child("data")->Child("searchEventCond")->Attr("EnableSearch"), "1");
}

TEST_F(DeviceEventSearchTest, TheDeviceAnswersOnlyTheEventsOfTheAskedTimeSpanAndType)
{
    // Times around both summer-time changes of the test zone, when it has them.
    Passage("HALL", "2026-03-29 01:59:59", 5, 1);
    Passage("HALL", "2026-03-29 03:00:00", 5, 1);
    Passage("HALL", "2026-10-25 02:30:00", 3, 7);
    Passage("HALL", "2026-10-25 02:45:00", 5, 2);
    struct Row {
        const char* name;
        const char* from;
        const char* to;
        int major = 0;
        int minor = 0;
        std::vector<uint32_t> expected;
    };
    const Row rows[] = {
        {"every event", "2026-01-01 00:00:00", "2026-12-31 23:59:59", 0, 0, {1, 2, 3, 4}},
        {"across the spring gap", "2026-03-29 01:00:00", "2026-03-29 04:00:00", 0, 0, {1, 2}},
        {"after the gap only", "2026-03-29 02:00:00", "2026-03-29 04:00:00", 0, 0, {2}},
        {"inside the repeated hour", "2026-10-25 02:00:00", "2026-10-25 02:59:59", 0, 0, {3, 4}},
        {"one major", "2026-01-01 00:00:00", "2026-12-31 23:59:59", 5, 0, {1, 2, 4}},
        {"one major and minor", "2026-01-01 00:00:00", "2026-12-31 23:59:59", 5, 2, {4}},
        {"a major without events", "2026-01-01 00:00:00", "2026-12-31 23:59:59", 1, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ACCAlarmSearchParamStruct p = DeviceSearch("HALL", row.from, row.to);
        p.iMajor = row.major;
        p.iMinor = row.minor;
        const int finishedBefore = m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2);
        ASSERT_TRUE(m_alarms.PostSearchEvent(p, false));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2), finishedBefore + 1);
        EXPECT_EQ(ResultSerials(), row.expected);
    }
}

TEST_F(DeviceEventSearchTest, HostSearchStoresWhatIsNotStoredYetAndTellsTheHostOfEveryReply)
{
    Passage("GATE", "2026-03-10 09:00:00");
    Passage("GATE", "2026-03-10 09:01:00");
    Passage("GATE", "2026-03-10 09:02:00");
    // Serial 2 is stored already, in its own week's file.
    ACCAlarmInfoStruct present;
    present.Id = "present";
    present.IdHost = "GATE";
    present.SerialNo = 2;
    present.tmTime = Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 09:01:00");
    ASSERT_TRUE(EventDBSession::AddEvent(present));
    orvane::AcsEventSearchCondition condition;
    condition.tmStart = Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 00:00:00");
    condition.tmEnd = Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 23:59:59");
    condition.iStartSerialNo = 1;
    condition.iEndSerialNo = 3;
    condition.strDeviceID = "GATE";
    ASSERT_TRUE(m_alarms.SearchEvent(condition));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(HostKinds(), (std::vector<int>{3, 3, 3, 0}));
    EXPECT_EQ(Stored("GATE", "2026-03-10 00:00:00", "2026-03-10 23:59:59"),
              (std::map<uint32_t, int>{{1, 1}, {2, 1}, {3, 1}}));
    // Events stored from a search carry no live event code, unlike the live alarms.
    std::vector<ACCAlarmInfoStruct> events;
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, "GATE",
                                                            Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 00:00:00"),
                                                            Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 23:59:59")));
    for (const ACCAlarmInfoStruct& e : events) {
        if (e.Id == "present")
            continue;
        EXPECT_EQ(-1, e.iEventCode) << "serial " << e.SerialNo;
        EXPECT_EQ(3, e.iMajor) << "serial " << e.SerialNo;
    }
    // No page notices for a host search.
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kDeviceRecord), 0);
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2), 0);
}

TEST_F(DeviceEventSearchTest, HostSearchOfAnotherDeviceLeavesARunningPageSearchAlone)
{
    Passage("HALL", "2026-03-10 10:00:00");
    Passage("HALL", "2026-03-10 10:01:00");
    Passage("GATE", "2026-03-10 10:02:00");
    Site::CSite::Instance().EditScript("HALL", [](Site::DeviceScript& s) { s.holdReplies = true; });
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Work()->WaitIdle(30000));
    orvane::AcsEventSearchCondition condition;
    condition.tmStart = Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 00:00:00");
    condition.tmEnd = Keel::TimeUtil::StrDatetime2TimeT("2026-03-10 23:59:59");
    condition.iEndSerialNo = 100;
    condition.strDeviceID = "GATE";
    ASSERT_TRUE(m_alarms.SearchEvent(condition));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(HostKinds(), (std::vector<int>{3, 0}));
    // The page search's replies come after the host search began and still go to the page.
    EXPECT_EQ(Site::CSite::Instance().ReleaseHeldReplies("HALL"), 3);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ResultSerials(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2), 1);
    EXPECT_TRUE(Stored("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59").empty());
    EXPECT_EQ(Stored("GATE", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), (std::map<uint32_t, int>{{1, 1}}));
    EXPECT_EQ(HostKinds(), (std::vector<int>{3, 0}));
}

TEST_F(DeviceEventSearchTest, PictureUploadsRunOffTheGatewayThreadAndKeepArrivalOrder)
{
    Passage("HALL", "2026-03-10 11:00:00", 5, 1, "first-capture");
    Passage("HALL", "2026-03-10 11:01:00");
    Passage("HALL", "2026-03-10 11:02:00", 5, 1, "third-capture");
    std::mutex mutex;
    std::condition_variable wake;
    bool release = false;
    m_alarms.SetPictureUploader(
        [&](const std::string& device, const std::string& picture, std::string& url, std::string& channel) {
            std::unique_lock<std::mutex> lock(mutex);
            // Watchdog: a test that never releases fails instead of hanging.
            if (!wake.wait_for(lock, std::chrono::seconds(30), [&] { return release; }))
                return false;
            url = "http://pictures/" + device + "/" + picture;
            channel = "channel-1";
            return true;
        });
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Work()->WaitIdle(30000));
    // Every reply has left the gateway while the first upload still waits.
    ASSERT_TRUE(Site::CSite::Instance().WaitIdle());
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kDeviceRecord), 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(Settled());
    std::vector<ACCSearchAlarmInfoStruct> records;
    m_alarms.GetDeviceSearchResults(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].struAlarmInfo.SerialNo, 1u);
    EXPECT_EQ(records[0].struAlarmInfo.PicData, "http://pictures/HALL/first-capture");
    EXPECT_EQ(records[0].struAlarmInfo.PicChannel, "channel-1");
    EXPECT_EQ(records[1].struAlarmInfo.PicData, "");
    EXPECT_EQ(records[2].struAlarmInfo.PicData, "http://pictures/HALL/third-capture");
    m_alarms.SetPictureUploader(nullptr);
}

TEST_F(DeviceEventSearchTest, TheHostsLiveAlarmsOfTheSiteAreStoredAndGetTheirPictureAddress)
{
    const bool ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    {
        Viewhub::CSiteAlarmFeed feed(controller);
        Viewhub::CSiteAttendanceManager attendance;
        controller->SetAttendanceManager(&attendance);
        CClientAlarmIntake intake;
        intake.SetAlarmManager(&m_alarms);
        ASSERT_TRUE(intake.Connect());
        const std::string now = Keel::TimeUtil::TimeT2StrDatetime(std::time(nullptr) - 5);
        Passage("HALL", now, 5, 1, "capture");
        Passage("HALL", now);
        Site::SiteEvent input;
        input.eventId = EventCodeOf(1, 0);
        input.time = now;
        input.readerNo = 0;
        input.alarmInNo = 2;
        Site::CSiteEvents::Instance().Generate("HALL", input);
        ASSERT_TRUE(WaitUntil([&] { return feed.AlarmCount() == 3u; }));
        ASSERT_TRUE(WaitUntil([&] { return Work()->WaitIdle(100) && Stored("HALL", now, now).size() == 3u; }));
        std::vector<ACCAlarmInfoStruct> events;
        const int64_t t = Keel::TimeUtil::StrDatetime2TimeT(now);
        ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, "HALL", t, t));
        ASSERT_EQ(events.size(), 3u);
        std::map<uint32_t, ACCAlarmInfoStruct> bySerial;
        for (const auto& e : events)
            bySerial[e.SerialNo] = e;
        EXPECT_EQ(bySerial[1].PicData, Viewhub::CSiteAlarmFeed::PictureUrl("HALL", 1));
        EXPECT_EQ(bySerial[2].PicData, "");
        EXPECT_EQ(bySerial[1].HostName, "Hall");
        EXPECT_EQ(bySerial[1].CardNo, "4711");
        EXPECT_EQ(bySerial[1].iEventCode, kPassageCode);
        EXPECT_EQ(bySerial[1].IdCardReader, "HALL-reader1");
        EXPECT_EQ(bySerial[1].CardReaderName, "Hall:Hall in");
        // The reader's linked camera and attendance point, from the host.
        EXPECT_EQ(bySerial[1].TrigCamera, 7);
        EXPECT_EQ(bySerial[1].SetAttendancePoint, 1);
        // An alarm input's event names the input and takes its camera; only readers have an
        // attendance point.
        EXPECT_EQ(bySerial[3].IdAlarmIn, "HALL-in2");
        EXPECT_EQ(bySerial[3].AlarmInName, "Hall:Hall glass");
        EXPECT_EQ(bySerial[3].iAlarmInNo, 2);
        EXPECT_EQ(bySerial[3].TrigCamera, 9);
        EXPECT_EQ(bySerial[3].SetAttendancePoint, 3);
        EXPECT_EQ(bySerial[3].IdCardReader, "");
        controller->SetAttendanceManager(nullptr);
    }
    if (ownController)
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

// A live event's local time is read as the module reads device times, also in the hour that a
// switch to summer time skips; a time that names no moment is never stored as 1969.
TEST_F(DeviceEventSearchTest, LiveEventsInTheSpringGapKeepTheirDayAndInvalidTimesAreRefused)
{
    const bool ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    {
        Viewhub::CSiteAlarmFeed feed(controller);
        CClientAlarmIntake intake;
        intake.SetAlarmManager(&m_alarms);
        ASSERT_TRUE(intake.Connect());
        struct Row {
            const char* name;
            std::string time;
            bool stored;
        };
        const Row rows[] = {
            {"before the switch", "2026-03-29 01:59:59", true},
            {"in the skipped hour", "2026-03-29 02:30:00", true},
            {"after the switch", "2026-03-29 03:00:00", true},
            {"in the repeated hour", "2026-10-25 02:30:00", true},
            {"a day that does not exist", "2026-02-30 10:00:00", false},
            {"no time at all", "", false},
        };
        std::map<uint32_t, const Row*> bySerial;
        for (const Row& row : rows)
            bySerial[Passage("HALL", row.time)] = &row;
        // The last passage is a valid one, so its arrival shows that every earlier one was handled.
        const uint32_t last = Passage("HALL", "2026-03-29 12:00:00");
        ASSERT_TRUE(WaitUntil([&] { return feed.AlarmCount() == 5u; }));
        ASSERT_TRUE(WaitUntil([&] {
            return Work()->WaitIdle(100) &&
                   Stored("HALL", "2026-03-29 00:00:00", "2026-10-25 23:59:59").count(last) == 1;
        }));
        std::vector<ACCAlarmInfoStruct> events;
        ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(
            events, "HALL", Keel::TimeUtil::StrDatetime2TimeT("2026-03-01 00:00:00"),
            Keel::TimeUtil::StrDatetime2TimeT("2026-11-01 00:00:00")));
        EXPECT_TRUE(QDir(QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8()))
                        .entryList({QStringLiteral("EventDB_19*")}, QDir::Files)
                        .isEmpty())
            << "no event of 1969 or 1970";
        std::map<uint32_t, int64_t> storedTimes;
        for (const auto& e : events)
            storedTimes[e.SerialNo] = e.tmTime;
        for (const auto& entry : bySerial) {
            const Row& row = *entry.second;
            SCOPED_TRACE(row.name);
            ASSERT_EQ(row.stored, storedTimes.count(entry.first) == 1);
            if (!row.stored)
                continue;
            const int64_t expected = Keel::TimeUtil::StrDatetime2TimeT(row.time);
            EXPECT_GT(expected, 0);
            EXPECT_EQ(storedTimes[entry.first], expected);
            const std::string day = row.time.substr(0, 10);
            EXPECT_EQ(1u, Stored("HALL", day + " 00:00:00", day + " 23:59:59").count(entry.first))
                << "a search of its day finds it";
        }

        // The module itself refuses a time the host gives as before 1970.
        Viewhub::CClientAlarmEventPool pool;
        pool.m_iObjectType = Viewhub::CClientAlarmEventPool::kCardReader;
        pool.m_tmAlarm = -3600;
        ACCAlarmInfoStruct event;
        EXPECT_FALSE(CClientAlarmIntake::BuildAlarmInfo(pool, event));
        pool.m_tmAlarm = Keel::TimeUtil::StrDatetime2TimeT("2026-03-29 03:30:00");
        EXPECT_TRUE(CClientAlarmIntake::BuildAlarmInfo(pool, event));
    }
    if (ownController)
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

TEST_F(DeviceEventSearchTest, CapturedPicturesGoToTheDevicesRecorderWhichServesThemByTheirAddress)
{
    const bool ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    Passage("HALL", "2026-03-10 11:00:00", 5, 1, "first-capture");
    Passage("HALL", "2026-03-10 11:01:00");
    Passage("HALL", "2026-03-10 11:02:00", 5, 1, "third-capture");
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Settled());
    std::vector<ACCSearchAlarmInfoStruct> records;
    m_alarms.GetDeviceSearchResults(records);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::string> pictures = {"first-capture", "", "third-capture"};
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const ACCAlarmInfoStruct& e = records[i].struAlarmInfo;
        std::string served;
        if (pictures[i].empty()) {
            EXPECT_EQ(e.PicData, "");
            EXPECT_EQ(e.PicChannel, "");
            continue;
        }
        ASSERT_TRUE(Site::CSiteEvents::Instance().Picture(e.PicData, served)) << e.PicData;
        EXPECT_EQ(served, pictures[i]);
        EXPECT_EQ(e.PicChannel, "NVR:HALL:1");
    }
    EXPECT_NE(records[0].struAlarmInfo.PicData, records[2].struAlarmInfo.PicData);
    int uploads = 0;
    for (const Site::CallEntry& c : Site::CSite::Instance().CallLog())
        uploads += c.function == "QUIL_UploadFile_V40" && c.device == "NVR";
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(Quillon::Testing::OpenUploads(), 0);
    if (ownController)
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

TEST_F(DeviceEventSearchTest, SearchedInputEventsNameTheirCaseSensorOrAlarmInput)
{
    Site::SiteEvent input;
    input.eventId = EventCodeOf(1, 0); // an alarm input's event
    input.time = "2026-03-10 09:00:00";
    input.alarmInNo = 2;
    Site::CSiteEvents::Instance().Generate("HALL", input);
    Site::SiteEvent sensor;
    sensor.eventId = EventCodeOf(1, 4); // a case sensor's event
    sensor.time = "2026-03-10 09:01:00";
    sensor.caseNo = 1;
    Site::CSiteEvents::Instance().Generate("HALL", sensor);
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Settled());
    std::vector<ACCSearchAlarmInfoStruct> records;
    m_alarms.GetDeviceSearchResults(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].struAlarmInfo.iAlarmInNo, 2);
    EXPECT_EQ(records[0].struAlarmInfo.AlarmInName, "Hall glass");
    EXPECT_EQ(records[1].struAlarmInfo.iCaseSensorNo, 1);
    EXPECT_EQ(records[1].struAlarmInfo.AlarmInName, "Hall lid");
}

TEST_F(DeviceEventSearchTest, AFailedPictureUploadTakesNoAddressAndClosesItsHandle)
{
    struct Row {
        const char* name;
        std::string target = "NVR";
        bool offline = false;
        bool refused = false;
        bool fails = false;
        int busyPolls = 0;
        bool taken = false;
    };
    std::vector<Row> rows(7);
    rows[0].name = "done after a few polls";
    rows[0].busyPolls = 3;
    rows[0].taken = true;
    rows[1].name = "refused at the start";
    rows[1].refused = true;
    rows[2].name = "ends in failure";
    rows[2].fails = true;
    rows[3].name = "recorder offline";
    rows[3].offline = true;
    rows[4].name = "unknown recorder";
    rows[4].target = "NOWHERE";
    rows[5].name = "never ends: given up after fifty polls";
    rows[5].busyPolls = -1;
    rows[6].name = "done on the last poll";
    rows[6].busyPolls = 49;
    rows[6].taken = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Site::CSite::Instance().SetOnline("NVR", !row.offline));
        Quillon::Testing::EditScript("NVR", [&](Quillon::Testing::DeviceScript& s) {
            s.uploadRefused = row.refused;
            s.uploadFails = row.fails;
            s.uploadBusyPolls = row.busyPolls;
        });
        std::string url;
        EXPECT_EQ(CAlarmManager::UploadEventPicture(row.target, "bytes", url), row.taken);
        std::string served;
        EXPECT_EQ(Site::CSiteEvents::Instance().Picture(url, served), row.taken);
        if (row.taken)
            EXPECT_EQ(served, "bytes");
        else
            EXPECT_EQ(url, "");
        EXPECT_EQ(Quillon::Testing::OpenUploads(), 0);
    }
    Quillon::Testing::Reset();
}

TEST_F(DeviceEventSearchTest, ResourceNamesAndLinkedCamerasComeFromTheHostsObjects)
{
    struct Row {
        const char* name;
        int type;
        int number = 1;
        std::string door, reader, input; // the names expected
        std::string objectGuid;
        int camera = -1;
    };
    std::vector<Row> rows = {
        {"device", kResourceDevice, 1, "", "", "", "HALL", 5},
        {"door", kResourceDoor, 1, "Hall door 1", "", "", "HALL-door1", 6},
        {"reader", kResourceCardReader, 1, "", "Hall in", "", "HALL-reader1", 7},
        {"case sensor", kResourceCaseSensor, 1, "", "", "Hall lid", "HALL-case1", 8},
        {"alarm input without camera", kResourceAlarmIn, 1, "", "", "Hall smoke", "HALL-in1", -1},
        {"alarm input", kResourceAlarmIn, 2, "", "", "Hall glass", "HALL-in2", 9},
        {"alarm input the device lacks", kResourceAlarmIn, 3, "", "", "", "HALL-in3", -1},
        {"other type", 12, 1, "", "", "", "HALL", -1},
    };
    orvane::IAbstractZebDevice* device = m_devices->GetDevice("HALL");
    ASSERT_NE(device, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ACCAlarmInfoStruct e;
        e.iDoorNo = e.iCardReaderNo = e.iCaseSensorNo = e.iAlarmInNo = row.number;
        CAlarmManager::FillResourceName(*device, row.type, e);
        EXPECT_EQ(e.DoorName, row.door);
        EXPECT_EQ(e.CardReaderName, row.reader);
        EXPECT_EQ(e.AlarmInName, row.input);
        e.IdHost = e.IdDoor = e.IdCardReader = e.IdAlarmIn = row.objectGuid;
        EXPECT_EQ(CClientAlarmIntake::LinkedCamera(row.type, kPassageCode, e), row.camera);
    }
    m_devices->ReleaseDevice(device);
    // Without the host's device manager no camera is linked.
    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    ACCAlarmInfoStruct e;
    e.IdCardReader = "HALL-reader1";
    EXPECT_EQ(CClientAlarmIntake::LinkedCamera(kResourceCardReader, kPassageCode, e), -1);
    CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
}

TEST(ClientAlarmIntake, SplitsPictureAddressesAtTheirSeparator)
{
    struct Row {
        const char* text;
        bool two;
        const char* first;
        const char* second;
    };
    const Row rows[] = {
        {"a##b##c", true, "a", "b"},
        {"##b", true, "", "b"},
        {"only", false, "", ""},
        {"", false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string first, second;
        EXPECT_EQ(CClientAlarmIntake::SplitPictureUrls(row.text, first, second), row.two);
        if (row.two) {
            EXPECT_EQ(first, row.first);
            EXPECT_EQ(second, row.second);
        }
    }
}

} // namespace

namespace {

TEST_F(DeviceEventSearchTest, RepliesThatAreNotTheSearchsOwnAreDropped)
{
    Site::CSite::Instance().EditScript("HALL", [](Site::DeviceScript& s) { s.holdReplies = true; });
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("HALL", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Work()->WaitIdle(30000));
    const std::string attrs =
        "indexCode=\"\" batchIndex=\"0\" status=\"0\" eventID=\"197378\" time=\"2026-03-10 08:00:00\" "
        "majorEventType=\"5\" minorEventType=\"1\" cardNo=\"1\" CardType=\"1\" whiteListNo=\"0\" reportChannel=\"0\" "
        "cardReaderType=\"1\" swipeCardType=\"0\" direction=\"1\" cardReaderNo=\"1\" doorNo=\"1\" verifyNo=\"0\" "
        "alarmInNo=\"0\" alarmOutNo=\"0\" caseNo=\"0\" rs485No=\"0\" cardGroupNo=\"0\" accessChannel=\"0\" "
        "distractDeviceNo=\"0\" employeeNo=\"0\" picUrl=\"\"";
    auto reply = [&](const std::string& cmd, const std::string& source, const std::string& tail) {
        return "<table><params configCmd=\"" + cmd + "\"/><data><searchEvent sourceIndex=\"" + source + "\" " + attrs +
               tail + "/></data></table>";
    };
    struct Row {
        const char* name;
        std::string xml;
    };
    const Row rows[] = {
        {"the synchronisation's", reply("7003", "2", " serialNo=\"7\"")},
        {"another command", reply("6000", "1", " serialNo=\"7\"")},
        {"no serial number", reply("7003", "1", "")},
        {"not a document", "<table"},
        {"another device", reply("7003", "1", " serialNo=\"7\"")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const char* device = std::string(row.name) == "another device" ? "GATE" : "HALL";
        CAlarmManager::SearchEventCallBack(device, nullptr, row.xml.c_str(), &m_alarms);
    }
    ASSERT_TRUE(m_alarms.FlushSearchReplies(30000));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kDeviceRecord), 0);
    // The search's own reply still counts.
    CAlarmManager::SearchEventCallBack("HALL", nullptr, reply("7003", "1", " serialNo=\"7\"").c_str(), &m_alarms);
    ASSERT_TRUE(m_alarms.FlushSearchReplies(30000));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000));
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kDeviceRecord), 1);
    EXPECT_EQ(Site::CSite::Instance().ReleaseHeldReplies("HALL"), 1);
}

} // namespace

namespace {

TEST_F(DeviceEventSearchTest, ASearchTheGatewayRefusesFailsAtOnceAndLaterRepliesOfTheDeviceAreDropped)
{
    ASSERT_TRUE(Site::CSite::Instance().SetOnline("GATE", false));
    ASSERT_TRUE(m_alarms.PostSearchEvent(DeviceSearch("GATE", "2026-03-10 00:00:00", "2026-03-10 23:59:59"), false));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFailed), 1);
    EXPECT_FALSE(m_alarms.IsSearchFinished());
    // A stray reply of the device finds no search to join.
    ACCSearchAlarmInfoStruct parsed;
    const std::string reply =
        "<table><params configCmd=\"7003\"/><data><searchEvent indexCode=\"\" batchIndex=\"0\" sourceIndex=\"1\" "
        "status=\"1\" eventID=\"0\" time=\"\" majorEventType=\"0\" minorEventType=\"0\" cardNo=\"\" CardType=\"0\" "
        "whiteListNo=\"0\" reportChannel=\"0\" cardReaderType=\"0\" swipeCardType=\"0\" direction=\"0\" "
        "cardReaderNo=\"0\" doorNo=\"0\" verifyNo=\"0\" alarmInNo=\"0\" alarmOutNo=\"0\" caseNo=\"0\" rs485No=\"0\" "
        "cardGroupNo=\"0\" accessChannel=\"0\" distractDeviceNo=\"0\" employeeNo=\"0\" picUrl=\"\" serialNo=\"0\"/>"
        "</data></table>";
    ASSERT_TRUE(CAlarmManager::ParseSearchEvent(parsed, reply.c_str()));
    CAlarmManager::SearchEventCallBack("GATE", nullptr, reply.c_str(), &m_alarms);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_notices.Count(IAlarmManagerObserver::kSearchFinished, 2), 0);
    EXPECT_FALSE(m_alarms.IsSearchFinished());
}

} // namespace
