#include "EventTestSupport.h"
#include "OneDoorController.h"
#include "AccessDBTestSupport.h"
#include "GuiWait.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/SyncEventManager.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Gantry/Gantry.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Rowvault/Testing.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

namespace {

using namespace Doorward;

class SyncEventManagerTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        Keel::Testing::ResetSingleton<CEventDBConn>();
        Site::SiteLayout spec;
        spec.devices = {DoorwardTest::OneDoorController("ON", "Hall"),
                        DoorwardTest::OneDoorController("OFF", "Cellar", false),
                        DoorwardTest::OneDoorController("NONE", "Yard")};
        Site::DeviceLayout station = DoorwardTest::OneDoorController("STATION", "Gate station");
        station.hostType = Site::kTypeOutdoorStation;
        spec.devices.push_back(station);
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        ASSERT_TRUE(Work()->Start());
        m_manager.Init();
    }
    void TearDown() override
    {
        m_manager.UnInit();
        Work()->Stop();
        Rowvault::Testing::ClearFailures();
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
        CAccessDBTest::TearDown();
    }

    static void Missing(const std::string& device, std::vector<uint32_t> serials)
    {
        std::vector<ACCMissAlarmInfo> rows;
        for (uint32_t s : serials) {
            ACCMissAlarmInfo r;
            r.Id = device + std::to_string(s);
            r.DeviceID = device;
            r.SerialNo = s;
            rows.push_back(r);
        }
        ASSERT_TRUE(EventDBSession::AddMissEvents(rows));
    }

    static Keel::CMessageLoopWorkThread* Work() { return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance(); }

    static std::string FinalReply(int status = 1)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><params configCmd=\"7003\"/><data>"
               "<searchEvent indexCode=\"\" batchIndex=\"0\" sourceIndex=\"2\" status=\"" +
               std::to_string(status) +
               "\" eventID=\"0\" time=\"\" majorEventType=\"0\" minorEventType=\"0\" cardNo=\"\" CardType=\"0\" "
               "whiteListNo=\"0\" reportChannel=\"0\" cardReaderType=\"0\" swipeCardType=\"0\" direction=\"0\" "
               "cardReaderNo=\"0\" doorNo=\"0\" verifyNo=\"0\" alarmInNo=\"0\" alarmOutNo=\"0\" caseNo=\"0\" "
               "rs485No=\"0\" cardGroupNo=\"0\" accessChannel=\"0\" distractDeviceNo=\"0\" employeeNo=\"0\" "
               "picUrl=\"\" serialNo=\"0\"/></data></table>";
    }
    static std::set<uint32_t> MissingOf(const std::string& device) { return DoorwardTest::MissingSerials(device); }
    static std::set<uint32_t> StoredOf(const std::string& device, int64_t from, int64_t to)
    {
        std::vector<ACCAlarmInfoStruct> events;
        EXPECT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, device, from, to));
        std::set<uint32_t> out;
        for (const auto& e : events)
            out.insert(e.SerialNo);
        return out;
    }

    static std::string EventReply(uint32_t serial, const std::string& time, int source = 2)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><params configCmd=\"7003\"/><data>"
               "<searchEvent indexCode=\"\" batchIndex=\"0\" sourceIndex=\"" +
               std::to_string(source) + "\" status=\"0\" eventID=\"197378\" time=\"" + time +
               "\" majorEventType=\"5\" minorEventType=\"21\" cardNo=\"77\" CardType=\"1\" whiteListNo=\"0\" "
               "reportChannel=\"0\" cardReaderType=\"1\" swipeCardType=\"0\" direction=\"1\" cardReaderNo=\"1\" "
               "doorNo=\"1\" verifyNo=\"0\" alarmInNo=\"0\" alarmOutNo=\"0\" caseNo=\"0\" rs485No=\"0\" "
               "cardGroupNo=\"0\" accessChannel=\"0\" distractDeviceNo=\"0\" employeeNo=\"0\" picUrl=\"\" "
               "serialNo=\"" +
               std::to_string(serial) + "\"/></data></table>";
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    CSyncEventManager m_manager;
};

TEST_F(SyncEventManagerTest, APassCountsEachAccessControllerOnce)
{
    Missing("ON", {7, 3, 12});
    Missing("OFF", {1});
    Site::CSite::Instance().EditScript("ON", [](Site::DeviceScript& s) { s.refuseCode = Gantry::kRefused; });
    ASSERT_TRUE(m_manager.SyncAllDeviceEvents());
    EXPECT_TRUE(m_manager.IsAllDeviceAnswered());
    std::vector<std::string> failed, finished;
    m_manager.GetFailedDevices(failed);
    m_manager.GetFinishedDevices(finished);
    // Requests the gateway refused are reported by the device's name; a device with nothing
    // missing has finished without being asked.
    EXPECT_EQ(failed, (std::vector<std::string>{"Hall", "Cellar"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"NONE"}));
    // A later answer of a device already counted changes nothing.
    const std::string finishedReply = "<table><params configCmd=\"7003\"/><data><searchEvent indexCode=\"\" "
                                      "batchIndex=\"0\" sourceIndex=\"2\" status=\"1\"/></data></table>";
    CSyncEventManager::SyncEventCallBack("ON", finishedReply.c_str(), &m_manager);
    m_manager.GetFinishedDevices(finished);
    EXPECT_EQ(finished, (std::vector<std::string>{"NONE"}));
}

TEST_F(SyncEventManagerTest, TheSearchDocumentCoversTheMissingRange)
{
    ACCAlarmSearchParamStruct param;
    param.IdHost = "ON";
    param.iMajor = 0;
    param.iMinor = 0;
    param.iStartSerialNo = 3;
    param.iEndSerialNo = 4294967290u;
    // Times go out in local time, so the document reads alike in every zone.
    param.tmBegin = Keel::TimeUtil::StrDatetime2TimeT("2026-01-05 00:00:00");
    param.tmEnd = Keel::TimeUtil::StrDatetime2TimeT("2026-01-05 23:59:59");
    std::string xml;
    ASSERT_TRUE(CSyncEventManager::CreateSearchEventXml(xml, param));
    QFile golden(QStringLiteral(DOORWARD_TEST_DATA_DIR "/gantry/documents/sync-search-6000.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(xml, golden.readAll().toStdString());
}

TEST_F(SyncEventManagerTest, AFetchedEventIsStoredInItsOwnWeekAndItsRowRemoved)
{
    // The current week's file is open; the fetched event is weeks older.
    ASSERT_TRUE(Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->SetCurrentDB(
        CEventDBConn::DBNameOf(std::time(nullptr))));
    const std::string old = "2026-10-25 02:30:00";
    const int64_t oldTime = Keel::TimeUtil::StrDatetime2TimeT(old);
    Missing("ON", {5, 6});

    CSyncEventManager::SyncEventCallBack("ON", EventReply(5, old, 1).c_str(), &m_manager);
    EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("ON", 5, oldTime), EventDBSession::ESerialLookup::kNotFound)
        << "a reply of a page search is not the synchronisation's";

    CSyncEventManager::SyncEventCallBack("ON", EventReply(5, old).c_str(), &m_manager);
    CSyncEventManager::SyncEventCallBack("ON", EventReply(5, old).c_str(), &m_manager);
    // The device's events are stored together once it reports the end.
    CSyncEventManager::SyncEventCallBack("ON", FinalReply().c_str(), &m_manager);
    ASSERT_TRUE(Work()->WaitIdle(30000));
    std::vector<ACCAlarmInfoStruct> events;
    ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(events, "ON", oldTime - 10, oldTime + 10));
    ASSERT_EQ(events.size(), 1u) << "stored once";
    EXPECT_EQ(events[0].HostName, "Hall");
    EXPECT_EQ(events[0].DoorName, "");
    EXPECT_EQ(events[0].CardReaderName, "");
    EXPECT_EQ(events[0].iMajor, 3);
    EXPECT_EQ(events[0].iMinor, 54);
    EXPECT_EQ(events[0].tmTime, oldTime);
    std::vector<ACCMissAlarmInfo> rows;
    ASSERT_TRUE(EventDBSession::QueryMissEventByDeviceID(rows, "ON"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].SerialNo, 6u);
}

TEST_F(SyncEventManagerTest, AFailedCommitOfTheFetchedEventsStoresNoneAndKeepsTheirRowsForTheNextPass)
{
    const std::string day = "2026-03-10 08:00:0";
    for (int i = 1; i <= 6; ++i) {
        Site::SiteEvent e;
        e.eventId = 197378;
        e.cardNo = "77";
        e.time = day + std::to_string(i);
        Site::CSiteEvents::Instance().Generate("ON", e);
    }
    const int64_t from = Keel::TimeUtil::StrDatetime2TimeT(day + "0");
    const int64_t to = Keel::TimeUtil::StrDatetime2TimeT(day + "9");
    Missing("ON", {5, 6});
    auto pass = [&] {
        EXPECT_TRUE(m_manager.SyncAllDeviceEvents());
        EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return m_manager.IsAllDeviceAnswered(); }, 30000));
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        EXPECT_TRUE(Work()->WaitIdle(30000));
    };

    // The week's file exists before; then its commit fails: the transaction leaves nothing, the
    // rows stay, the device failed.
    CDatabaseEventQueryOperate& files = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    ASSERT_TRUE(files.BeginTransactionOn(CEventDBConn::DBNameOf(from)));
    ASSERT_TRUE(files.CommitTransactionOn(CEventDBConn::DBNameOf(from)));
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
    pass();
    std::vector<std::string> failed, finished;
    m_manager.GetFailedDevices(failed);
    EXPECT_NE(std::find(failed.begin(), failed.end(), "ON"), failed.end());
    EXPECT_EQ(MissingOf("ON"), (std::set<uint32_t>{5, 6}));
    EXPECT_TRUE(StoredOf("ON", from, to).empty());
    // A reload sees the same.
    Keel::Testing::ResetSingleton<CDatabaseEventQueryOperate>();
    ASSERT_TRUE(Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->SetCurrentDB(
        CEventDBConn::DBNameOf(std::time(nullptr))));
    EXPECT_TRUE(StoredOf("ON", from, to).empty());
    EXPECT_EQ(MissingOf("ON"), (std::set<uint32_t>{5, 6}));

    // The next pass fetches them again and stores them.
    pass();
    m_manager.GetFinishedDevices(finished);
    EXPECT_NE(std::find(finished.begin(), finished.end(), "ON"), finished.end());
    EXPECT_TRUE(MissingOf("ON").empty());
    EXPECT_EQ(StoredOf("ON", from, to), (std::set<uint32_t>{5, 6}));
}

// Each reply is logged as it comes, before it is read, so that one that cannot be read is seen
// too: the device at Info, the reply at Debug with its card numbers masked. No line shows a card
// number.
TEST_F(SyncEventManagerTest, EachReplyIsLoggedBeforeItIsReadWithItsCardNumbersMasked)
{
    struct Row {
        const char* name;
        std::string reply;
        const char* masked; // what the Debug line shows of the card number
        bool read;          // the reply reads as a document
    };
    std::string event = EventReply(5, "2026-10-25 02:30:00");
    const std::string card = "cardNo=\"77\"";
    ASSERT_NE(event.find(card), std::string::npos);
    event.replace(event.find(card), card.size(), "cardNo = \"4711000123\"");
    const Row rows[] = {
        {"an event", event, "cardNo = \"**********\"", true},
        {"a reply that does not read", "<table><data><searchEvent cardNo='4711000123' serialNo='5'/>",
         "cardNo='**********'", false},
    };
    Missing("ON", {5});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Keel::Testing::LogCapture capture;
        CSyncEventManager::SyncEventCallBack("ON", row.reply.c_str(), &m_manager);
        ASSERT_TRUE(Work()->WaitIdle(30000));
        std::vector<std::string> lines;
        for (const Keel::Testing::LogCapture::Entry& e : capture.Entries()) {
            EXPECT_EQ(e.text.find("4711000123"), std::string::npos) << e.text;
            if (e.text.rfind("Sync device [ON] event callback.", 0) == 0 ||
                e.text.rfind("[SearchEventCallBack]", 0) == 0)
                lines.push_back(std::to_string(static_cast<int>(e.level)) + " " + e.text);
        }
        std::string masked = row.reply;
        masked.replace(masked.find("cardNo"), std::strlen(row.masked), row.masked);
        std::vector<std::string> expected{std::to_string(static_cast<int>(Keel::details::LogLevel::Info)) +
                                              " Sync device [ON] event callback.",
                                          std::to_string(static_cast<int>(Keel::details::LogLevel::Debug)) +
                                              " Sync device [ON] event callback. Xml: " + masked};
        if (!row.read)
            expected.push_back(std::to_string(static_cast<int>(Keel::details::LogLevel::Error)) +
                               " [SearchEventCallBack] Parse search event callback XML failed");
        EXPECT_EQ(expected, lines);
    }
}

} // namespace
