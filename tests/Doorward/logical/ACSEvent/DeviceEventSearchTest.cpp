#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "EventTestSupport.h"
#include "OneDoorController.h"

#include "HostPointerHolder.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/ClientAlarmIntake.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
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
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteDeviceManager.h"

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
        layout.devices = {DoorwardTest::OneDoorController("HALL", "Hall"), DoorwardTest::OneDoorController("GATE", "Gate")};
        // A reader at the hall's door, whose passages carry their card numbers.
        Site::ReaderLayout reader;
        reader.number = 1;
        reader.guid = "HALL-reader1";
        reader.name = "Hall in";
        reader.doorNo = 1;
        reader.deployNo = 1;
        layout.devices[0].readers.push_back(reader);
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
    static ACCAlarmSearchParamStruct DeviceSearch(const std::string& guid, const std::string& from, const std::string& to)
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
    m_alarms.SetPictureUploader([&](const std::string& device, const std::string& picture, std::string& url,
                                    std::string& channel) {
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
        CClientAlarmIntake intake;
        intake.SetAlarmManager(&m_alarms);
        ASSERT_TRUE(intake.Connect());
        const std::string now = Keel::TimeUtil::TimeT2StrDatetime(std::time(nullptr) - 5);
        Passage("HALL", now, 5, 1, "capture");
        Passage("HALL", now);
        ASSERT_TRUE(WaitUntil([&] { return feed.AlarmCount() == 2u; }));
        ASSERT_TRUE(WaitUntil([&] { return Work()->WaitIdle(100) && Stored("HALL", now, now).size() == 2u; }));
        std::vector<ACCAlarmInfoStruct> events;
        const int64_t t = Keel::TimeUtil::StrDatetime2TimeT(now);
        ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, "HALL", t, t));
        ASSERT_EQ(events.size(), 2u);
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
    }
    if (ownController)
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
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
