// The call window against simulated intercom stations: every call road (the operator's calls the
// stations answer by script, the stations' calls through the host's signal), the call records
// with their times, media and ring, the door buttons and the live video's test card.
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "PersonelTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/DialWidget.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"
#include "ui/InterCom/VideoIntercom/RingSound.h"

#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Clock.h"
#include "Site/Site.h"
#include "Streamloom/FrameArt.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"
#include "Viewhub/VideoIntercomParam.h"
#include "Win32/SoundCard.h"
#include "TesselGUIToolkit/VolumeButton.h"

#include <QLabel>
#include <QMovie>
#include <QSlider>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace DoorwardTest {
namespace {

using Doorward::CDialWidget;
using Doorward::DialLogInfo;
using Quillon::Testing::IntercomStateOf;
using Quillon::Testing::StationReply;

// What the ring did, for every ring the window made.
struct RingLog {
    // The fixture keeps one log for all the rings, so a play count of 1 also proves that no second
    // ring was started.
    int plays = 0;
    int stops = 0;
    bool playing = false;
    QString file;
};

// Takes the place of the real sound and notes what the window asks for. The log belongs to the
// fixture and has to outlive the ring.
class CRecordedRing : public Doorward::IRingSound {
public:
    // The file name is noted at construction, before any play, so a test can check which file the
    // window picked.
    CRecordedRing(RingLog& log, const QString& file) : m_log(log) { m_log.file = file; }
    void Play() override
    {
        ++m_log.plays;
        m_log.playing = true;
    }
    void Stop() override
    {
        ++m_log.stops;
        m_log.playing = false;
    }
    bool IsPlaying() const override { return m_log.playing; }

private:
    // A reference, not a copy: when FreshStation assigns an empty log, a ring the window still
    // holds goes on writing to the log the test reads.
    RingLog& m_log;
};

// Commands the client sent to a station, in order.
std::vector<int> SentCommands(const std::string& guid)
{
    std::vector<int> out;
    for (const auto& record : IntercomStateOf(guid).commands) {
        uint32_t command = 0;
        // The command is the second 32-bit field of the raw record. It is copied out because the
        // bytes carry no alignment promise, and the record must hold at least 8 bytes.
        std::memcpy(&command, record.data() + 4, 4);
        out.push_back(static_cast<int>(command));
    }
    return out;
}

// The call number fields of the last command sent (floor and room at 14 and 16).
std::pair<int, int> LastFloorRoom(const std::string& guid)
{
    const auto commands = IntercomStateOf(guid).commands;
    // The fields are read as unsigned 16-bit values, 0 to 65535, so -1 can't be mistaken for a
    // floor or room that was really sent.
    if (commands.empty())
        return {-1, -1};
    uint16_t floor = 0, room = 0;
    std::memcpy(&floor, commands.back().data() + 14, 2);
    std::memcpy(&room, commands.back().data() + 16, 2);
    return {floor, room};
}

// Owns the simulated site, the stations, the host's controller and a plain host widget that plays
// the call dialog. The tests press buttons and fire timers by calling the window's slots, so a
// call of several seconds takes no real time.
class DialWidgetTest : public CPersonelStoreTest {
protected:
    // The order matters: the site gives the login ids, the controller needs the devices, the
    // devices must be listening before a handle can be asked for, and the window comes last
    // because it uses all of them.
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        StartGuiTestMode();
        Site::SiteLayout spec;
        Site::DeviceLayout door = Site::MakeDevice("DOOR-1", "Gate station", "DoorStation");
        // These four options show four buttons in DoorButtonsByKindAndOptions: open gives
        // OpenLock, close gives CloseLock, normalOpen gives RemainOpen and resume gives
        // RemainClosed.
        door.doorControlNode = "<door opt=\"open,close,normalOpen,resume\"/>";
        spec.devices.push_back(door);
        Site::DeviceLayout plain = Site::MakeDevice("DOOR-2", "Side station", "DoorStation");
        // The capital C is wanted. The option match is case-sensitive, so this station must show
        // no CloseLock button; writing it in lower case would take that check away.
        plain.doorControlNode = "<door opt=\"open,Close,resume\"/>";
        spec.devices.push_back(plain);
        Site::DeviceLayout acsDoor = Site::MakeDevice("DOOR-ACS", "Lobby station", "DoorStation");
        acsDoor.workStatus = "online";
        // This lock value comes back as the lock number when the AcsLock button is pressed, which
        // the door button test checks.
        acsDoor.workStatusLock = 2;
        spec.devices.push_back(acsDoor);
        spec.devices.push_back(Site::MakeDevice("IN-1", "Flat 101", "IndoorStation"));
        Site::DeviceLayout acs = Site::MakeDevice("ACS-1", "Car park", "AccessController");
        Site::AddDoors(acs, 1);
        spec.devices.push_back(acs);
        Site::CSite::Instance().Load(spec);
        // The site is given the address of a fixture member, so TearDown has to take it back
        // before the fixture goes away.
        Site::CSite::Instance().SetClock(&m_siteClock);
        m_siteClock.Set(1000000);
        // No test moves this clock, so a call record carries exactly this time whatever the site
        // clock does.
        m_clock.Set(1767225600); // 2026-01-01 00:00:00 UTC
        Doorward::SetIntercomClock(&m_clock);

        // The kinds follow DeviceTypeTexts: 1 is an outdoor device, 3 an indoor one. ACS-1 gets no
        // station on purpose, as it stands for a device with no intercom identity.
        Station("DOOR-1", 1);
        Station("DOOR-2", 1);
        Station("DOOR-ACS", 1);
        Station("IN-1", 3);

        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        // The controller is a singleton, created here and destroyed in TearDown, so no limits or
        // listening handles carry over from one test to the next.
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        m_controller->SetZebDeviceManager(m_devices.get());
        m_ringFile = m_home.PathUtf8() + "ring.wav";
        // The file has to exist, because the window checks for it: a missing one gives a notice
        // and no ring at all.
        ASSERT_TRUE(CPublicClientController::WriteRingSound(m_ringFile));
        m_controller->SetVideoIntercomCallRingSoundFile(m_ringFile);
        // The first value limits the ringing and the third the talk with an indoor unit. All are
        // far above the handful of ticks the tests fire, so a call runs into a limit just where a
        // test lowers one.
        m_controller->SetVideoIntercomTimes(30, 120, 120, 120);
        for (const char* guid : {"DOOR-1", "DOOR-2", "DOOR-ACS", "IN-1", "ACS-1"})
            ASSERT_TRUE(m_controller->StartVideoIntercom(Login(guid))) << guid;
        // Set before the window exists, so no ring reaches a real sound device. The factory
        // captures the fixture and must be cleared in TearDown.
        Doorward::SetRingSoundFactory(
            [this](const QString& file) { return std::make_unique<CRecordedRing>(m_ring, file); });
        Logs()->Init();
        if (auto* info = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance())
            info->ClearNotices();

        // The host widget owns the window through Qt's parent link, so m_widget is never deleted
        // by hand.
        m_host = std::make_unique<QWidget>();
        m_host->resize(550, 400);
        auto* layout = new QVBoxLayout(m_host.get());
        m_widget = new CDialWidget(m_host.get());
        layout->addWidget(m_widget);
        m_host->show();
        m_clientHangUps = std::make_unique<QSignalSpy>(m_widget, &CDialWidget::SignalClientHangUp);
        m_deviceHangUps = std::make_unique<QSignalSpy>(m_widget, &CDialWidget::SignalDeviceHangUp);
        m_timeOuts = std::make_unique<QSignalSpy>(m_widget, &CDialWidget::SignalTimeOut);
        m_titles = std::make_unique<QSignalSpy>(m_widget, &CDialWidget::SignalSetTitle);
        // The dialog closes on each end signal, as the call dialog does.
        for (auto signal :
             {&CDialWidget::SignalClientHangUp, &CDialWidget::SignalDeviceHangUp, &CDialWidget::SignalTimeOut})
            QObject::connect(m_widget, signal, m_host.get(), &QWidget::hide);
    }
    // Undoes SetUp from the window outwards, so that nothing is taken away while something that
    // uses it is still alive.
    void TearDown() override
    {
        m_clientHangUps.reset();
        m_deviceHangUps.reset();
        m_timeOuts.reset();
        m_titles.reset();
        // Deletes the window as well, while the logs, the ring factory, the clocks and the
        // controller it may use are still in place. m_widget dangles from here on.
        m_host.reset();
        Logs()->UnInit();
        Doorward::SetRingSoundFactory(nullptr);
        for (const char* guid : {"DOOR-1", "DOOR-2", "DOOR-ACS", "IN-1", "ACS-1"})
            m_controller->StopVideoIntercom(Login(guid));
        // Both users of the device manager let go of it before m_devices frees it further down.
        m_controller->SetZebDeviceManager(nullptr);
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        // Events still queued are delivered now, while the controller exists.
        QCoreApplication::processEvents();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        m_devices.reset();
        // Drops work still waiting in the dispatcher before the clock and the site's devices go.
        Site::CSite::Instance().GantryDispatcher().Discard();
        Site::CSite::Instance().SetClock(nullptr);
        Doorward::SetIntercomClock(nullptr);
        Quillon::Testing::ResetIntercom();
        Site::CSite::Instance().Reset();
        TesselGUIToolkit::Testing::Reset();
        CPersonelStoreTest::TearDown();
    }

    static Doorward::CDialLogManager* Logs() { return Keel::CSingleton<Doorward::CDialLogManager>::Instance(); }
    // Looked up on each use and not kept, since a test may load another site layout.
    static int Login(const std::string& guid) { return Site::CSite::Instance().LoginIdOf(guid); }
    // Asked for again at every call, because stopping and starting the listening gives a new
    // handle.
    int Handle(const std::string& guid) const { return m_controller->GetVideoIntercomHandleByUserID(Login(guid)); }
    // Describes how a simulated station behaves. A reply is a command and its delay in
    // milliseconds, so {2, 2000} answers two seconds after the call. Setting a station again
    // replaces its script but keeps the commands already recorded.
    void Station(const std::string& guid, int kind, std::vector<StationReply> onCall = {},
                 std::vector<StationReply> onAnswered = {}, unsigned voiceRefusal = 0)
    {
        Quillon::Testing::IntercomStation station;
        station.configured = true;
        station.kind = kind;
        // These three numbers appear in the title of an analog indoor call, as in 1-2-3-302.
        station.numbers[0] = 1;
        station.numbers[1] = 2;
        station.numbers[2] = 3;
        station.onCall = std::move(onCall);
        station.onAnswered = std::move(onAnswered);
        station.voiceRefusal = voiceRefusal;
        Quillon::Testing::SetIntercomStation(guid, station);
    }
    // A row of a table starts over: the station with its script and a new listening handle, and
    // nothing recorded of the rows before.
    bool FreshStation(const std::string& guid, std::vector<StationReply> onCall, unsigned voiceRefusal)
    {
        // Forgets the recorded commands, so a row can compare the whole list and not a tail of it.
        Quillon::Testing::ResetIntercom();
        m_controller->StopVideoIntercom(Login(guid));
        Station(guid, 1, std::move(onCall), {}, voiceRefusal);
        // AdvanceSite compares with a running total, so a count left from the row before would end
        // its wait too early.
        m_received = 0;
        m_ring = RingLog();
        m_clientHangUps->clear();
        m_deviceHangUps->clear();
        m_timeOuts->clear();
        m_titles->clear();
        // Listening starts after the station is set up again, and Handle must be read after this
        // point. The call records are not cleared, which is why the rows count from the number
        // they found.
        return m_controller->StartVideoIntercom(Login(guid));
    }
    // The operator calls the station's household directly (no person).
    void Dial(const std::string& guid, const QString& room = QString())
    {
        // The last argument gives the direction: 1 for a call the operator makes, 0 for one that
        // comes in.
        m_widget->SetDialInfo(std::string(), Login(guid), Handle(guid), room, 1);
    }
    // Moves the site clock on and waits until the station's replies scheduled by then reached the
    // window (through the host's signal) or the watchdog ends the wait.
    bool AdvanceSite(int64_t ms, int expectedCommands)
    {
        // The step is relative to the present time. A script with replies at 2000 and 6000 ms
        // therefore needs steps of 2000 and then 4000.
        m_siteClock.Set(m_siteClock.NowMs() + ms);
        // Setting the clock alone releases nothing; the site has to be told to look for replies
        // that are now due.
        Site::CSite::Instance().ClockMoved();
        // The expected number is the total since the count was last zeroed, not the number for
        // this step. It grows only while ForwardHostCommands is connected.
        return WaitUntil([&] { return m_received >= expectedCommands; });
    }
    // Forwards the host's video-call commands to the window as the household page does.
    void ForwardHostCommands()
    {
        // The window is the context object, so the connection ends with it. Connecting twice
        // without a disconnect would count and handle each command twice.
        QObject::connect(m_controller, &CPublicClientController::SignalReceiveVideoIntercom, m_widget,
                         [this](const Viewhub::VideoIntercomParam& p) {
                             ++m_received;
                             // A request prepares a new call just when the dialog is hidden. With
                             // the dialog open it goes straight to the window, which deals with it
                             // as part of the call it has.
                             if (p.iCmdType == 0 && !m_host->isVisible()) {
                                 // Floor 3 and room 2 give 3 * 100 + 2 = "302". If either is 0
                                 // there is no indoor unit to name and the room stays empty.
                                 const QString room = p.iFloorNo != 0 && p.iRoomNo != 0
                                                          ? QString::number(p.iFloorNo * 100 + p.iRoomNo)
                                                          : QString();
                                 // The window must know the caller before it is handed the request
                                 // below.
                                 m_widget->SetDialInfo(std::string(), p.iUserID, p.iHandle, room, 0);
                                 m_host->show();
                             }
                             m_widget->OnSlotReceiveDeviceResponse(p.iCmdType);
                         });
    }
    std::vector<DialLogInfo> Records()
    {
        std::vector<DialLogInfo> out;
        // EXPECT and not ASSERT, because gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(Logs()->GetAllDialLogs(out));
        return out;
    }
    // Finds the window's timer by its object name and gives null when there is none, which the
    // inert window test relies on.
    QTimer* Timer(const char* name) { return m_widget->findChild<QTimer*>(QLatin1String(name)); }
    template <class T> T* Child(const char* name) { return m_widget->findChild<T*>(QLatin1String(name)); }
    // Calls the timer slot directly. One tick stands for one second of the call: three call-timer
    // ticks show as 00:00:03.
    void Ticks(int n, void (CDialWidget::*tick)())
    {
        for (int i = 0; i < n; ++i)
            (m_widget->*tick)();
    }
    // Flattens the notices so a test can compare the whole list. An error box is told apart by its
    // prefix and gives its caption, where the others give their text.
    std::vector<QString> NoticeTexts()
    {
        std::vector<QString> out;
        for (const auto& n : TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices())
            out.push_back(n.kind == Viewhub::CInformationMgr::kLastError ? QStringLiteral("error: ") + n.caption
                                                                         : n.text);
        return out;
    }
    // Empty when no title has been set since the spy was last cleared.
    QString LastTitle() const { return m_titles->isEmpty() ? QString() : m_titles->last().at(0).toString(); }

    Site::CManualClock m_siteClock;
    Doorward::CManualEventClock m_clock;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    // Not owned: it points to the singleton and is invalid once TearDown has destroyed that.
    CPublicClientController* m_controller = nullptr;
    std::string m_ringFile;
    RingLog m_ring;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host.
    CDialWidget* m_widget = nullptr;
    std::unique_ptr<QSignalSpy> m_clientHangUps, m_deviceHangUps, m_timeOuts, m_titles;
    // Host commands forwarded to the window since the test or table row began.
    int m_received = 0;
};

// The operator's calls: the station answers by script; each row checks the commands sent, the one
// record with its times, the end signal, media and ring.
TEST_F(DialWidgetTest, OutgoingCallRoads)
{
    enum End { kClient, kDevice, kTimeOut, kNone };
    struct Row {
        const char* name;
        std::vector<StationReply> onCall;
        int replies;        // replies the script sends before the operator acts
        int ringTicks;      // call-timer ticks before the first reply
        int talkTicks;      // call-timer ticks after it
        bool operatorHangs; // the operator hangs up at the end
        // Error code with which the station refuses the voice talk, 0 for none. It comes back in
        // the notice text.
        unsigned voiceRefusal;
        // The complete list of commands expected, in order: 0 calls, 1 cancels a call still
        // ringing and 5 ends one that was answered.
        std::vector<int> sent;
        bool record;
        // Seconds as counted by the ticks, where -1 means the call never had that phase. An
        // answered call has no bell time, and one that was never answered has no duration.
        int bell, duration;
        End end;
        // The title before the operator hangs up, since it is read ahead of that step.
        const char* title;
    };
    // In the first row two ticks ring, the answer is due at 2000 ms and three ticks talk, so
    // commands 0 and 5 go out and the record has bell -1 and duration 3. Busy and offline calls
    // end at once and are stored with duration 0. A cancel by the station and a failed talk store
    // nothing.
    const std::vector<Row> rows = {
        {"answered, operator hangs up", {{2, 2000}}, 1, 2, 3, true, 0, {0, 5}, true, -1, 3, kClient, "In call"},
        {"answered, station hangs up",
         {{2, 2000}, {5, 6000}},
         2,
         2,
         4,
         false,
         0,
         {0},
         true,
         -1,
         4,
         kClient,
         "Device hang up"},
        {"rejected", {{3, 1000}}, 1, 1, 0, false, 0, {0}, true, 1, -1, kTimeOut, "Device reject call"},
        {"ring timed out at the station",
         {{4, 3000}},
         1,
         3,
         0,
         false,
         0,
         {0},
         true,
         3,
         -1,
         kTimeOut,
         "Device bell timeout"},
        {"busy", {{6, 0}}, 1, 0, 0, false, 0, {0}, true, -1, 0, kTimeOut, "Device in calling"},
        {"offline", {{8, 0}}, 1, 0, 0, false, 0, {0}, true, -1, 0, kTimeOut, "Device is offline"},
        {"cancelled by the station",
         {{1, 1000}},
         1,
         1,
         0,
         false,
         0,
         {0, 1},
         false,
         -1,
         -1,
         kDevice,
         "Client cancel call"},
        {"operator hangs up while it rings", {}, 0, 4, 0, true, 0, {0, 1}, true, 4, -1, kClient, "Dial "},
        {"answered, talk fails", {{2, 1000}}, 1, 1, 0, false, 156, {0, 5}, false, -1, -1, kClient, "In call"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForwardHostCommands();
        ASSERT_TRUE(FreshStation("DOOR-1", row.onCall, row.voiceRefusal));
        // The records pile up over the rows, so each row is judged by the difference.
        const size_t before = Records().size();
        // The end of the row before hid the dialog.
        m_host->show();
        Dial("DOOR-1");
        EXPECT_EQ(1, m_ring.plays);
        EXPECT_TRUE(Timer("m_pCallTimer")->isActive());
        EXPECT_EQ(QString::fromStdString(m_ringFile), m_ring.file);
        Ticks(row.ringTicks, &CDialWidget::OnSlotCallTimer);
        if (row.replies > 0)
            ASSERT_TRUE(AdvanceSite(row.onCall[0].afterMs, 1));
        Ticks(row.talkTicks, &CDialWidget::OnSlotCallTimer);
        // The second step is the difference between the two delays, as AdvanceSite moves on from
        // the present time.
        if (row.replies > 1)
            ASSERT_TRUE(AdvanceSite(row.onCall[1].afterMs - row.onCall[0].afterMs, 2));
        // Taken now, so that hanging up can't change what is compared.
        const std::string title = LastTitle().toStdString();
        if (row.operatorHangs)
            m_widget->OnSlotHangUp();
        // Some roads keep the final title up for a moment before they close. The timer's slot is
        // called by hand so that the row doesn't wait the two seconds.
        if (Timer("m_pDelayTimer")->isActive()) {
            EXPECT_EQ(2000, Timer("m_pDelayTimer")->interval());
            m_widget->OnSlotHangUp(); // during the end delay: ignored
            m_widget->OnSlotDelayTimer();
        }
        EXPECT_EQ(row.sent, SentCommands("DOOR-1"));
        const auto records = Records();
        // The count is needed besides the search below: the busy and the offline rows store the
        // same times, so the search alone could find the record of an earlier row.
        ASSERT_EQ(before + (row.record ? 1 : 0), records.size());
        if (row.record) {
            // Searched for by its values, so the check doesn't depend on the order in which the
            // records are returned.
            auto added = std::find_if(records.begin(), records.end(), [&](const DialLogInfo& r) {
                return r.DialType == 1 && r.BellTime == row.bell && r.DurationTime == row.duration;
            });
            ASSERT_NE(records.end(), added);
            EXPECT_STREQ("DOOR-1", added->DeviceGUIID);
            EXPECT_EQ(1, added->DeviceType);
            EXPECT_EQ(1767225600, added->OccurTime);
        }
        // These three checks together prove that the call ended with one signal, and not with a
        // second one as well.
        EXPECT_EQ(row.end == kClient ? 1 : 0, m_clientHangUps->count());
        EXPECT_EQ(row.end == kDevice ? 1 : 0, m_deviceHangUps->count());
        EXPECT_EQ(row.end == kTimeOut ? 1 : 0, m_timeOuts->count());
        // The window doesn't hide the dialog in this check by itself; the fixture's connection
        // from the end signals to the host does, so this shows that the signal arrived.
        EXPECT_FALSE(m_host->isVisible());
        EXPECT_FALSE(m_ring.playing);
        // Whatever way the call ended, no live video and no voice talk may stay open at the
        // station.
        EXPECT_EQ(0, IntercomStateOf("DOOR-1").openRealPlays);
        EXPECT_EQ(0, IntercomStateOf("DOOR-1").openVoiceTalks);
        EXPECT_FALSE(m_widget->IsCallRunning());
        // This row's title is only a marker, because the real one also holds the device's kind and
        // name.
        if (std::string(row.title) == "Dial ")
            EXPECT_EQ("Dial Outdoor Device Gate station", title);
        else
            EXPECT_EQ(row.title, title);
        if (row.voiceRefusal != 0) {
            const auto notices = NoticeTexts();
            EXPECT_NE(notices.end(),
                      std::find(notices.begin(), notices.end(), QStringLiteral("Start voice failed, error code 156.")));
        }
        // Nothing more after the end: a later hang-up sends and stores nothing.
        m_widget->OnSlotHangUp();
        EXPECT_EQ(row.sent, SentCommands("DOOR-1"));
        EXPECT_EQ(before + (row.record ? 1 : 0), Records().size());
        // The next row connects again. Without this its commands would be counted and handled
        // twice.
        QObject::disconnect(m_controller, &CPublicClientController::SignalReceiveVideoIntercom, m_widget, nullptr);
    }
}

// A station calls the operator through the host's signal; each row is one way the call ends.
TEST_F(DialWidgetTest, IncomingCallRoads)
{
    enum Act { kAnswerThenHangUp, kReject, kRingOut, kStationCancels, kStationHangsUp, kTalkFails, kClose };
    struct Row {
        const char* name;
        Act act;
        int ringTicks;
        // What the window sends back: 2 answers, 3 rejects, 4 reports that the ringing timed out
        // and 5 hangs up.
        std::vector<int> sent;
        bool record;
        // A call that was answered is stored as type 2 with its duration, one that was not as type
        // 3 with its ring time.
        int dialType, bell, duration;
        const char* title;
    };
    // When the talk fails the window sends a reject instead of an answer and stores no record, so
    // the three zeros in that row are never compared.
    const std::vector<Row> rows = {
        {"answered, operator hangs up", kAnswerThenHangUp, 2, {2, 5}, true, 2, -1, 3, "In call"},
        {"operator rejects", kReject, 3, {3}, true, 3, 3, -1, "Device call"},
        {"rings out", kRingOut, 2, {4}, true, 3, 2, -1, "Device call"},
        {"station cancels", kStationCancels, 4, {}, true, 3, 4, -1, "Device cancel call"},
        {"answered, station hangs up", kStationHangsUp, 1, {2}, true, 2, -1, 3, "Client hang up"},
        {"answered, talk fails", kTalkFails, 1, {3}, false, 0, 0, 0, "Device call"},
        {"dialog closed while it rings", kClose, 2, {3}, true, 3, 2, -1, "Device call"},
    };
    // Connected once for the whole table, as nothing here disconnects it.
    ForwardHostCommands();
    // The forwarding takes a request as a new call just when the dialog is hidden, so the first
    // row must start that way. The later rows find it hidden by the end of the call before.
    m_host->hide();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(FreshStation("DOOR-1", {}, row.act == kTalkFails ? 156u : 0u));
        const size_t before = Records().size();

        ASSERT_TRUE(Quillon::Testing::StationSendCommand("DOOR-1", 0));
        ASSERT_TRUE(WaitUntil([&] { return m_received == 1; }));
        ASSERT_TRUE(m_host->isVisible());
        EXPECT_TRUE(Child<QPushButton>("m_pbtnAnswer")->isVisible());
        EXPECT_EQ(1, m_ring.plays);
        EXPECT_TRUE(Timer("m_pTimeOutTimer")->isActive());
        // The arriving call sets two titles or more: first the caller's name, checked next, and
        // later the state of the call.
        ASSERT_GE(m_titles->count(), 2);
        EXPECT_EQ("Incoming Outdoor Device Gate station", m_titles->at(0).at(0).toString().toStdString());
        // The ring-out time is 10 but for the row that reaches it.
        m_controller->SetVideoIntercomTimes(row.act == kRingOut ? 2 : 10, 120, 120, 120);
        // For the row that rings out, the second tick reaches the limit of 2 and ends the call
        // here. The longest of the other rows rings for 4 ticks, well below 10.
        Ticks(row.ringTicks, &CDialWidget::OnSlotTimeOutTimer);
        switch (row.act) {
        case kAnswerThenHangUp:
            m_widget->OnSlotAnswer();
            // Answering opens one voice talk and one live video. The checks after the switch
            // expect both to be closed again.
            EXPECT_EQ(1, IntercomStateOf("DOOR-1").openVoiceTalks);
            EXPECT_EQ(1, IntercomStateOf("DOOR-1").openRealPlays);
            Ticks(3, &CDialWidget::OnSlotCallTimer);
            EXPECT_EQ("00:00:03", Child<QLabel>("TimeLabel")->text().toStdString());
            m_widget->OnSlotHangUp();
            break;
        case kReject:
            // The same slot as for hanging up: on a call not yet answered it sends a reject (3)
            // and not a hang-up (5).
            m_widget->OnSlotHangUp();
            break;
        case kRingOut:
            // Nothing left to do, as the ticks before the switch have ended the call.
            break;
        case kStationCancels:
            ASSERT_TRUE(Quillon::Testing::StationSendCommand("DOOR-1", 1));
            // Two in total: the request and the cancel.
            ASSERT_TRUE(WaitUntil([&] { return m_received == 2; }));
            break;
        case kStationHangsUp:
            m_widget->OnSlotAnswer();
            Ticks(3, &CDialWidget::OnSlotCallTimer);
            ASSERT_TRUE(Quillon::Testing::StationSendCommand("DOOR-1", 5));
            ASSERT_TRUE(WaitUntil([&] { return m_received == 2; }));
            break;
        case kTalkFails:
            m_widget->OnSlotAnswer();
            break;
        case kClose:
            // Hiding the dialog presses no button, yet the station must be told and the call
            // stored just as for a rejection.
            m_host->hide(); // Escape, or the host closing the dialog
            break;
        }
        EXPECT_EQ(row.sent, SentCommands("DOOR-1"));
        const auto records = Records();
        ASSERT_EQ(before + (row.record ? 1 : 0), records.size());
        if (row.record) {
            auto added = std::find_if(records.begin(), records.end(), [&](const DialLogInfo& r) {
                return r.DialType == row.dialType && r.BellTime == row.bell && r.DurationTime == row.duration;
            });
            EXPECT_NE(records.end(), added);
        }
        EXPECT_FALSE(m_host->isVisible());
        EXPECT_FALSE(m_ring.playing);
        EXPECT_EQ(0, IntercomStateOf("DOOR-1").openRealPlays);
        EXPECT_EQ(0, IntercomStateOf("DOOR-1").openVoiceTalks);
        EXPECT_FALSE(m_widget->IsCallRunning());
        // A timer left running would go on ticking into the next call.
        EXPECT_FALSE(Timer("m_pTimeOutTimer")->isActive());
        EXPECT_FALSE(Timer("m_pCallTimer")->isActive());
        EXPECT_EQ(row.title, LastTitle().toStdString());
    }
}

// A call from floor 3, room 2 of a door station reaches an analog indoor unit: the full call
// number goes out, the indoor call time applies and no door button shows.
TEST_F(DialWidgetTest, AnAnalogIndoorCallCarriesTheFullCallNumber)
{
    // The third limit is the one for indoor units. The others stay high, so the end of this call
    // can come from no other limit.
    m_controller->SetVideoIntercomTimes(30, 120, 2, 120);
    Station("DOOR-1", 1, {{2, 1000}});
    ForwardHostCommands();
    Dial("DOOR-1", QStringLiteral("302"));
    // The room text 302 is split again on its way out: floor 3, room 2.
    EXPECT_EQ(std::make_pair(3, 2), LastFloorRoom("DOOR-1"));
    EXPECT_EQ("Dial Analog Indoor Device 1-2-3-302", LastTitle().toStdString());
    ASSERT_TRUE(AdvanceSite(1000, 1));
    // The station does have door options, so the buttons stay hidden because of the indoor unit
    // and not for want of options.
    for (const char* name : {"OpenLock", "AcsLock", "CloseLock", "RemainOpen", "RemainClosed"})
        EXPECT_FALSE(Child<QToolButton>(name)->isVisible()) << name;
    Ticks(3, &CDialWidget::OnSlotCallTimer); // the third tick passes the indoor maximum of 2
    EXPECT_EQ((std::vector<int>{0, 5}), SentCommands("DOOR-1"));
    const auto records = Records();
    ASSERT_EQ(1u, records.size());
    // The third tick ends the call without being counted, so the stored duration is the limit of 2
    // and not 3.
    EXPECT_EQ(2, records[0].DurationTime);
    // The record names the analog indoor unit that was reached, not the outdoor station that
    // carries the call.
    EXPECT_EQ(7, records[0].DeviceType);
}

// A station's scripted answer that comes due after the operator gave up is never sent.
TEST_F(DialWidgetTest, AStationsLateAnswerToACancelledCallIsDropped)
{
    Station("DOOR-1", 1, {{2, 5000}});
    ForwardHostCommands();
    Dial("DOOR-1");
    Ticks(1, &CDialWidget::OnSlotCallTimer);
    m_widget->OnSlotHangUp();
    EXPECT_EQ((std::vector<int>{0, 1}), SentCommands("DOOR-1"));
    // Moved past the due time of 5000 ms without AdvanceSite, which waits for a command to arrive;
    // here none may come.
    m_siteClock.Set(m_siteClock.NowMs() + 6000);
    Site::CSite::Instance().ClockMoved();
    // The wait and the event round after it give a wrongly sent answer time to show up. Without
    // them the zero below would prove nothing.
    ASSERT_TRUE(Site::CSite::Instance().GantryDispatcher().WaitIdle(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(0, m_received);
    EXPECT_EQ(0, IntercomStateOf("DOOR-1").openVoiceTalks);

    // The next call is answered as scripted.
    m_host->show();
    Dial("DOOR-1");
    // The delay runs from the new call, so another full 5000 ms are needed although the clock is
    // already past the first call's due time.
    ASSERT_TRUE(AdvanceSite(5000, 1));
    EXPECT_EQ("In call", LastTitle().toStdString());
    m_widget->OnSlotHangUp();
}

// Limits of 0: the first tick of either timer ends the call.
TEST_F(DialWidgetTest, LimitsOfZeroEndAtTheFirstTick)
{
    // Zero is a real limit here and not a way to switch the limit off.
    m_controller->SetVideoIntercomTimes(0, 0, 0, 0);
    Dial("DOOR-1");
    m_widget->OnSlotCallTimer();
    EXPECT_EQ((std::vector<int>{0, 1}), SentCommands("DOOR-1"));
    EXPECT_EQ(1, m_clientHangUps->count());

    // Clears the commands of the first call so that the list below holds those of the second
    // alone. The records are kept, which is why two are expected at the end.
    Quillon::Testing::ResetIntercom();
    m_controller->StopVideoIntercom(Login("DOOR-1"));
    Station("DOOR-1", 1);
    ASSERT_TRUE(m_controller->StartVideoIntercom(Login("DOOR-1")));
    m_host->show();
    // The second half takes an incoming call, whose ringing is limited by the time-out timer and
    // not by the call timer.
    m_widget->SetDialInfo(std::string(), Login("DOOR-1"), Handle("DOOR-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotTimeOutTimer();
    EXPECT_EQ((std::vector<int>{4}), SentCommands("DOOR-1"));
    EXPECT_EQ(1, m_timeOuts->count());
    const auto records = Records();
    ASSERT_EQ(2u, records.size());
}

// After an "offline" end the next call starts clean: hung up while ringing, it is logged with a
// ring time and ended with a cancel, and a caller the host does not list gets no door.
TEST_F(DialWidgetTest, EveryCallStartsClean)
{
    Station("DOOR-1", 1, {{8, 0}});
    ForwardHostCommands();
    Dial("DOOR-1");
    // The offline reply has no delay, so it is due without moving the clock.
    ASSERT_TRUE(AdvanceSite(0, 1));
    // Finishes the offline call's end delay by hand, so the next call starts from a closed window.
    m_widget->OnSlotDelayTimer();
    // Replaces the script but keeps the recorded commands, so the list below begins with the
    // request of the offline call.
    Station("DOOR-1", 1);
    m_host->show();
    Dial("DOOR-1");
    Ticks(2, &CDialWidget::OnSlotCallTimer);
    m_widget->OnSlotHangUp();
    EXPECT_EQ((std::vector<int>{0, 0, 1}), SentCommands("DOOR-1"));
    auto records = Records();
    ASSERT_EQ(2u, records.size());
    // The offline call is stored with bell -1 and duration 0. A duration left over from it would
    // spoil the -1 expected for the second call.
    EXPECT_EQ(1, std::count_if(records.begin(), records.end(),
                               [](const DialLogInfo& r) { return r.BellTime == 2 && r.DurationTime == -1; }));

    // A caller whose login the host does not know: no device id, so no door command goes out.
    m_host->show();
    // The handle is a working one and the login is not, so the call itself can run while the
    // device behind it stays unknown.
    m_widget->SetDialInfo(std::string(), 9999, Handle("DOOR-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotUnlock();
    // A lock state of -1 means that no door command has reached the station.
    EXPECT_EQ(-1, IntercomStateOf("DOOR-1").lockState);
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess("ACS-1").controls.empty());
}

// A second request while connected is answered busy and changes nothing else.
TEST_F(DialWidgetTest, ARequestWhileConnectedIsAnsweredBusy)
{
    // The slots are called directly with no forwarding, so the requests reach the window while its
    // dialog is open.
    m_widget->SetDialInfo(std::string(), Login("DOOR-1"), Handle("DOOR-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotAnswer();
    m_widget->OnSlotReceiveDeviceResponse(0);
    EXPECT_EQ((std::vector<int>{2, 7}), SentCommands("DOOR-1"));
    EXPECT_TRUE(m_widget->IsCallRunning());
    EXPECT_EQ(1, IntercomStateOf("DOOR-1").openVoiceTalks);
    // Asked once more to show that the busy answer is given every time and not just for the first
    // request.
    m_widget->OnSlotReceiveDeviceResponse(0);
    EXPECT_EQ((std::vector<int>{2, 7, 7}), SentCommands("DOOR-1"));
    m_widget->OnSlotHangUp();
    EXPECT_EQ((std::vector<int>{2, 7, 7, 5}), SentCommands("DOOR-1"));
    // The two refused requests leave no record of their own.
    EXPECT_EQ(1u, Records().size());
}

// Door buttons by device kind and options, and what each does.
TEST_F(DialWidgetTest, DoorButtonsByKindAndOptions)
{
    struct Row {
        const char* guid;
        // The buttons expected to show. Those not named must be hidden, and that is checked too.
        std::vector<const char*> shown;
    };
    const std::vector<Row> rows = {
        {"DOOR-1", {"OpenLock", "CloseLock", "RemainOpen", "RemainClosed"}},
        {"DOOR-2", {"OpenLock", "RemainClosed"}}, // "Close" is not "close"
        {"DOOR-ACS", {"OpenLock", "AcsLock"}},
        {"IN-1", {}},
        {"ACS-1", {"OpenLock"}}, // no intercom identity: the gateway, which only opens
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.guid);
        m_host->show();
        m_widget->SetDialInfo(std::string(), Login(row.guid), Handle(row.guid), QString(), 0);
        m_widget->OnSlotReceiveDeviceResponse(0);
        m_widget->OnSlotAnswer();
        ASSERT_TRUE(m_widget->IsCallRunning());
        for (const char* name : {"OpenLock", "AcsLock", "CloseLock", "RemainOpen", "RemainClosed"}) {
            // Compared with strcmp, because == on two char pointers would compare addresses and
            // not text.
            const bool expected = std::find_if(row.shown.begin(), row.shown.end(),
                                               [&](const char* s) { return !std::strcmp(s, name); }) != row.shown.end();
            EXPECT_EQ(expected, Child<QToolButton>(name)->isVisible()) << name;
        }
        m_widget->OnSlotHangUp();
    }

    struct Press {
        const char* guid;
        std::function<void(CDialWidget&)> slot;
        // State the station must be left in: 0 closed, 1 opened, 2 held open, 3 held closed.
        int lockState;
        // The lock that must open: 0 for the station's own button, 2 for the access-control
        // button, which takes the number from the device's lock status in SetUp. It is compared
        // for the opening presses alone.
        int lockNo;
        const char* notice;
    };
    const std::vector<Press> presses = {
        {"DOOR-1", [](CDialWidget& w) { w.OnSlotUnlock(); }, 1, 0, "Open Success!"},
        {"DOOR-1", [](CDialWidget& w) { w.OnSlotCloselock(); }, 0, 0, "Close Success!"},
        {"DOOR-1", [](CDialWidget& w) { w.OnSlotRemainOpenlock(); }, 2, 0, "Remain Open Success!"},
        {"DOOR-1", [](CDialWidget& w) { w.OnSlotRemainlock(); }, 3, 0, "Remain Closed Success!"},
        {"DOOR-ACS", [](CDialWidget& w) { w.OnSlotAcsUnlock(); }, 1, 2, "Open Success!"},
    };
    int lastLock = -1;
    Quillon::Testing::SetUnlockListener([&](const std::string&, int lockNo) { lastLock = lockNo; });
    for (const Press& press : presses) {
        SCOPED_TRACE(press.notice);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        // Reset so that the lock number from an earlier press can't satisfy this one.
        lastLock = -1;
        m_host->show();
        m_widget->SetDialInfo(std::string(), Login(press.guid), Handle(press.guid), QString(), 0);
        m_widget->OnSlotReceiveDeviceResponse(0);
        m_widget->OnSlotAnswer();
        press.slot(*m_widget);
        EXPECT_EQ(press.lockState, IntercomStateOf(press.guid).lockState);
        if (press.lockState == 1)
            EXPECT_EQ(press.lockNo, lastLock);
        // The whole list is compared, so an extra notice fails the test just as a missing one
        // does.
        EXPECT_EQ(std::vector<QString>{QString::fromLatin1(press.notice)}, NoticeTexts());
        m_widget->OnSlotHangUp();
    }

    // The gateway: "Open Lock" opens the access-control lock; the other door commands send nothing.
    m_host->show();
    m_widget->SetDialInfo(std::string(), Login("ACS-1"), Handle("ACS-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotAnswer();
    m_widget->OnSlotCloselock();
    m_widget->OnSlotRemainOpenlock();
    m_widget->OnSlotRemainlock();
    // Checked before the unlock, so that the single control found afterwards must come from that
    // press.
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess("ACS-1").controls.empty());
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    m_widget->OnSlotUnlock();
    const auto controls = Site::CSite::Instance().ReadAccess("ACS-1").controls;
    // Asserted first because at() would throw on a missing key.
    ASSERT_EQ(1u, controls.count({1, 1}));
    EXPECT_EQ(2, controls.at({1, 1}));
    EXPECT_EQ(std::vector<QString>{QStringLiteral("Open Success!")}, NoticeTexts());
    m_widget->OnSlotHangUp();

    // Refused at the gateway and at the device: the host's error box with its title.
    Site::DeviceScript refusing;
    refusing.refuseCode = 4;
    // The refusal is set at the site, so the call still connects and just the door command fails.
    Site::CSite::Instance().SetScript("ACS-1", refusing);
    m_host->show();
    m_widget->SetDialInfo(std::string(), Login("ACS-1"), Handle("ACS-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotAnswer();
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    m_widget->OnSlotUnlock();
    EXPECT_EQ(std::vector<QString>{QStringLiteral("error: Failed to unlock the door")}, NoticeTexts());
    m_widget->OnSlotHangUp();

    m_host->show();
    m_widget->SetDialInfo(std::string(), Login("DOOR-1"), Handle("DOOR-1"), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotAnswer();
    // Taken offline after the answer, so the call is up and the door command is what fails. The
    // caption differs from the gateway's.
    Site::CSite::Instance().SetOnline("DOOR-1", false);
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    m_widget->OnSlotUnlock();
    EXPECT_EQ(std::vector<QString>{QStringLiteral("error: Operating failed!")}, NoticeTexts());
}

// Connected, the live video paints the station's test card into the preview; it stops with the
// call.
TEST_F(DialWidgetTest, TheLiveVideoShowsTheStationsTestCard)
{
    Station("DOOR-1", 1, {{2, 1000}});
    ForwardHostCommands();
    Dial("DOOR-1");
    // No video is painted before the answer, so a ringing call shows nothing live.
    EXPECT_EQ(0, Quillon::Testing::PaintingTestCards());
    // While it rings, the caller's picture with the connecting animation.
    QMovie* connecting = Child<QLabel>("m_pLabelPicture")->movie();
    ASSERT_TRUE(connecting);
    EXPECT_TRUE(connecting->isValid());
    // The frame count shows that the animation was really loaded and is not a still picture.
    EXPECT_EQ(13, connecting->frameCount());
    EXPECT_EQ(QMovie::Running, connecting->state());
    QCoreApplication::processEvents();
    // Saves a picture of the window for a person to look at when the variable names a file. It has
    // no part in the checks.
    if (const char* out = std::getenv("DOORWARD_SCREENSHOT_RING"))
        m_host->grab().save(QString::fromLocal8Bit(out));
    ASSERT_TRUE(AdvanceSite(1000, 1));
    ASSERT_EQ(1, Quillon::Testing::PaintingTestCards());
    auto* preview = Child<QLabel>("m_pPreview");
    ASSERT_TRUE(preview->isVisible());
    Streamloom::CFrameArt::Stamp stamp;
    // The picture arrives some time after the answer, so the preview is grabbed again and again
    // until its stamp can be read.
    ASSERT_TRUE(WaitUntil([&] { return Streamloom::CFrameArt::Decode(preview->grab().toImage(), stamp); }));
    // Dated with the wall time, as the recorder dates its pictures.
    EXPECT_EQ(Site::CSite::Instance().WallNowMs() / 1000, stamp.i64Second);
    // The caption's white text stands clear of the three buttons along the bottom (the block
    // strip below the picture is not text).
    const QImage shown = preview->grab().toImage();
    // The bottom 32 rows of the card, scaled to the height of the preview. Multiplying before
    // dividing matters: in whole numbers the fraction alone would come out as 0.
    const int aboveStrip = preview->height() * (Streamloom::CFrameArt::kHeight - 32) / Streamloom::CFrameArt::kHeight;
    for (const char* name : {"OverlayHangUp", "SpeakerVolume", "MicrophoneVolume"}) {
        SCOPED_TRACE(name);
        auto* button = m_widget->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(button && button->isVisible());
        // A button's position is relative to its own parent, so it is mapped into the preview
        // first. The cut keeps the area inside the picture and above the block strip.
        const QRect area = QRect(preview->mapFrom(button->parentWidget(), button->pos()), button->size())
                               .intersected(QRect(0, 0, preview->width(), aboveStrip));
        // An empty area would count no white pixels and pass without having looked at anything.
        ASSERT_FALSE(area.isEmpty());
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // The grabbed image can have more pixels than the widget has points on a scaled
                // screen. At twice the size, point 10 is read at pixel 20.
                const QColor c =
                    shown.pixelColor(x * shown.width() / preview->width(), y * shown.height() / preview->height());
                // Adds 1 for a nearly white pixel. The margin below 255 still catches text that
                // lost some brightness in scaling.
                white += c.red() > 220 && c.green() > 220 && c.blue() > 220;
            }
        }
        EXPECT_EQ(0, white);
    }
    // The running time (the Part's label: no background, the window's text colour) reads on the
    // picture under it: the caption's dark band stands clear of the label's row.
    auto* runningTime = m_widget->findChild<QLabel*>(QStringLiteral("TimeLabel"));
    ASSERT_TRUE(runningTime && runningTime->isVisible());
    // The label isn't a child of the preview either, so its place is mapped in the same way as the
    // buttons'.
    const QRect under = QRect(preview->mapFrom(runningTime->parentWidget(), runningTime->pos()), runningTime->size());
    double sum = 0;
    int count = 0;
    for (int y = under.top(); y <= under.bottom(); ++y) {
        for (int x = under.left(); x <= under.right(); ++x) {
            sum += qGray(shown.pixel(x * shown.width() / preview->width(), y * shown.height() / preview->height()));
            ++count;
        }
    }
    // Guards the division by count below.
    ASSERT_GT(count, 0);
    const int text = qGray(runningTime->palette().color(QPalette::WindowText).rgb());
    // Both values are greys from 0 to 255, so the text must differ from the average picture behind
    // it by almost half the range.
    EXPECT_GT(std::abs(sum / count - text), 120.0) << "picture " << sum / count << ", text " << text;
    if (const char* out = std::getenv("DOORWARD_SCREENSHOT"))
        m_host->grab().save(QString::fromLocal8Bit(out));
    m_widget->OnSlotHangUp();
    // Painting stops some time after the hang-up, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return Quillon::Testing::PaintingTestCards() == 0; }));
    // The last picture must be gone too, not merely frozen in the preview.
    EXPECT_FALSE(Streamloom::CFrameArt::Decode(preview->grab().toImage(), stamp));
}

// Without a host device manager the window keeps its form but does nothing.
TEST_F(DialWidgetTest, WithoutADeviceManagerTheWindowIsInert)
{
    // Done before the window below is built, because the lack of a manager has to be there when it
    // is constructed.
    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    CDialWidget inert;
    QSignalSpy hangUps(&inert, &CDialWidget::SignalClientHangUp);
    // The login and the handle are real ones, so the missing manager is the one reason left for
    // nothing to happen.
    inert.SetDialInfo(std::string(), Login("DOOR-1"), Handle("DOOR-1"), QString(), 1);
    inert.OnSlotReceiveDeviceResponse(2);
    inert.OnSlotAnswer();
    EXPECT_TRUE(SentCommands("DOOR-1").empty());
    EXPECT_EQ(0, IntercomStateOf("DOOR-1").openVoiceTalks);
    EXPECT_TRUE(Records().empty());
    // The window doesn't even create its call timer in this state.
    EXPECT_TRUE(inert.findChild<QTimer*>(QStringLiteral("m_pCallTimer")) == nullptr);
    EXPECT_EQ(0, m_ring.plays);
}

// The volume buttons show the computer's volumes without writing them back; the operator's
// changes reach the sound card.
TEST_F(DialWidgetTest, VolumeButtonsFollowTheSoundCard)
{
    Win32::CSimulatedSoundCard* card = Win32::SimulatedSoundCard();
    ASSERT_TRUE(card);
    // Set before the call, so the buttons must fetch these levels themselves: 0.33 shows as 33 and
    // 0.8 as 80.
    card->Of(Win32::AudioSide::kSpeaker).level = 0.33f;
    card->Of(Win32::AudioSide::kMicrophone).level = 0.8f;
    Dial("DOOR-1");
    auto* speaker = Child<TesselGUIToolkit::CVolumeButton>("SpeakerVolume");
    auto* microphone = Child<TesselGUIToolkit::CVolumeButton>("MicrophoneVolume");
    EXPECT_EQ(33, speaker->GetVolumeValue());
    EXPECT_EQ(80, microphone->GetVolumeValue());
    EXPECT_FLOAT_EQ(0.33f, card->Of(Win32::AudioSide::kSpeaker).level); // shown, not written
    // Moving the slider stands for the operator's hand, and 60 must arrive at the card as 0.60.
    speaker->GetSlider()->setValue(60);
    microphone->GetSlider()->setValue(10);
    EXPECT_NEAR(0.60f, card->Of(Win32::AudioSide::kSpeaker).level, 0.001);
    EXPECT_NEAR(0.10f, card->Of(Win32::AudioSide::kMicrophone).level, 0.001);
    m_widget->OnSlotHangUp();
    // TearDown doesn't touch the card, so the test puts both levels back itself.
    card->Of(Win32::AudioSide::kSpeaker).level = 0.5f;
    card->Of(Win32::AudioSide::kMicrophone).level = 0.5f;
}

// A ring file that is not there: the notice, no ring, and the call goes on.
TEST_F(DialWidgetTest, AMissingRingFileIsReportedAndTheCallGoesOn)
{
    // Replaces the file that SetUp wrote with a name in the same folder that nothing creates.
    m_controller->SetVideoIntercomCallRingSoundFile(m_home.PathUtf8() + "gone.wav");
    Station("DOOR-1", 1, {{2, 1000}});
    ForwardHostCommands();
    Dial("DOOR-1");
    EXPECT_EQ(0, m_ring.plays);
    // This notice goes through the toolkit's own list and not through the information manager that
    // NoticeTexts reads.
    const auto& notices = TesselGUIToolkit::Testing::Notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ("File does not exist.", notices.back().text.toStdString());
    ASSERT_TRUE(AdvanceSite(1000, 1));
    EXPECT_EQ("In call", LastTitle().toStdString());
    EXPECT_EQ(1, IntercomStateOf("DOOR-1").openVoiceTalks);
    m_widget->OnSlotHangUp();
}

// A device id that does not fit the gateway's 256-byte target is refused, not cut.
TEST_F(DialWidgetTest, AnOverlongDeviceIdIsRefusedAtTheGateway)
{
    // 256 characters and the closing zero need 257 bytes, one more than the target holds.
    const std::string longId(256, 'L');
    Site::SiteLayout spec;
    spec.devices.push_back(Site::MakeDevice(longId, "Long", "AccessController"));
    // This id is what a cut to 255 characters would leave. With such a device present, a shortened
    // id would open the wrong door instead of just failing.
    spec.devices.push_back(Site::MakeDevice(longId.substr(0, 255), "Cut", "AccessController"));
    Site::CSite::Instance().Load(spec);
    ASSERT_TRUE(m_controller->StartVideoIntercom(Login(longId)));
    m_widget->SetDialInfo(std::string(), Login(longId), Handle(longId), QString(), 0);
    m_widget->OnSlotReceiveDeviceResponse(0);
    m_widget->OnSlotAnswer();
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    m_widget->OnSlotUnlock();
    EXPECT_EQ(std::vector<QString>{QStringLiteral("error: Failed to unlock the door")}, NoticeTexts());
    // Neither the door with the cut id nor the long one may have received a command.
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess(longId.substr(0, 255)).controls.empty());
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess(longId).controls.empty());
    m_widget->OnSlotHangUp();
    // TearDown stops the devices of the standard layout alone, so this one is stopped here.
    m_controller->StopVideoIntercom(Login(longId));
}

TEST_F(DialWidgetTest, DeviceTypeTexts)
{
    // The numbers with no text of their own, 6 and 9 as well as the negative one, must give an
    // empty text and not that of a neighbour.
    const std::vector<std::pair<int, const char*>> rows = {
        {0, "All Device"},
        {1, "Outdoor Device"},
        {2, "Management Device"},
        {3, "Indoor Device"},
        {4, "Wall Device"},
        {5, "Villa Outdoor Device"},
        {6, ""},
        {7, "Analog Indoor Device"},
        {8, "Acs Device"},
        {9, ""},
        {-1, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.second, CDialWidget::GetDeviceTypeText(row.first).toStdString()) << row.first;
}

} // namespace
} // namespace DoorwardTest
