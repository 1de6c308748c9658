// The intercom alarm listener and the call-signal manager over a hand-set host.
#include "FakeIntercomHost.h"
#include "GuiWait.h"
#include "PersonelTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomCallSignalManager.h"

#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QFile>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace DoorwardTest {
namespace {

using Doorward::CVideoIntercomAlarmListener;
using Doorward::CVideoIntercomCallSignalManager;

// Alarms go in through the client controller's signals and come out as listener signals or
// unlock-log rows, while call signalling is driven by direct OnNotify calls and read back from the
// start and stop requests the controller records. The fixture owns the fake device manager and
// lends it to both the module and the controller, so the tests must detach whatever they
// subscribed before it goes. Listener, manager and log are singletons that outlive a test body,
// which is why Init and UnInit are paired and the order in TearDown matters. The last two tests
// leave that path and check the host's ring file and the simulated site's own devices.
class CTestCamera : public orvane::ICamera {
public:
    explicit CTestCamera(uint32_t id, const std::string& storage)
    {
        m_struct.uCameraID = id;
        m_struct.strStorageServerID = storage;
    }
    // The reference points into this object, so it is good only while the camera lives; the table
    // test keeps its camera on the stack for that time.
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }
    orvane::CameraStruct m_struct;
};

// Tests change the device manager through two separate pointers, the holder's and the
// controller's. Withdrawing one leaves the other set, and the table of listener cases uses exactly
// that.
class IntercomSignalsTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        // Requests recorded by an earlier user of the controller would otherwise show up in this
        // test's comparisons.
        m_controller->ClearVideoIntercomRequests();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(&m_devices);
        m_controller->SetZebDeviceManager(&m_devices);
    }
    void TearDown() override
    {
        // UnInit takes the manager's observers off the devices, so it has to run while m_devices
        // is still handed out.
        Calls()->UnInit();
        // Notices still queued are delivered here, after UnInit, so that none arrives in a later
        // test.
        QCoreApplication::processEvents();
        // The listener goes before the controller whose signals it answers.
        TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::DestroyInstance();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_controller->SetZebDeviceManager(nullptr);
        // Repeats the removal made in the table test, for the case that a failed ASSERT left that
        // test before its last line.
        m_controller->RemoveCamera(31);
        // m_controller dangles from here on, so the calls that use it stand above.
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Quillon::Testing::ResetIntercom();
        CPersonelStoreTest::TearDown();
    }
    // The instance is shared by the whole process and is not destroyed between tests, so a test
    // starts clean only because TearDown calls UnInit.
    static CVideoIntercomCallSignalManager* Calls()
    {
        return Keel::CSingleton<CVideoIntercomCallSignalManager>::Instance();
    }
    // Reading drains the record: a second call returns an empty list unless something was
    // requested in between. A pair holds the start flag and the login handle, in the order of the
    // requests.
    std::vector<std::pair<bool, int>> Requests()
    {
        std::vector<std::pair<bool, int>> out;
        for (const auto& r : m_controller->VideoIntercomRequests())
            out.emplace_back(r.start, r.userId);
        m_controller->ClearVideoIntercomRequests();
        return out;
    }
    // The signal carries the address of the caller's alarm. The table test reads its spies right
    // after this call, so the listener has to answer within the emit.
    void Emit(Viewhub::CClientAlarmEventPool& alarm) { emit m_controller->SignalClientAlarmEvent(&alarm); }

    // Created and destroyed through its singleton holder; the fixture only borrows it.
    CPublicClientController* m_controller = nullptr;
    CFakeDeviceManager m_devices;
};

// Sets the values the assertions repeat later, such as unlock type 3 and alarm id 55. Pulse and
// object type keep their defaults, so a test that needs other values sets them after this call.
void Fill(Viewhub::CClientAlarmEventPool& alarm, int type, const std::string& device)
{
    alarm.m_iAlarmType = type;
    alarm.m_strDeviceGUID = device;
    alarm.m_iUnlockType = 3;
    alarm.m_tmAlarm = 1700000000;
    alarm.m_strControlInfo = "12345678";
    alarm.m_strNoticeID = "ABCDEFGHIJKLMNOPQRSTUVWX";
    alarm.m_uAlarmId = 55;
}

TEST_F(IntercomSignalsTest, TheListenerPassesOnlyIntercomUnlocksAndReceiptsOfKnownDevices)
{
    // The last argument is the host's device type. The rows expect 603 to come out as 1 and 700 to
    // come out unchanged.
    m_devices.Add("OUT-1", 1, 603);
    m_devices.Add("ODD-1", 2, 700);
    m_devices.Add("IN-1", 3, 602);
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    // The binding needs the loaded store, and it is what later turns a receipt from IN-1 into
    // person P-1.
    ASSERT_TRUE(
        Keel::CSingleton<Doorward::CPersonelManager>::Instance()->GetPersonelByID("P-1")->SetBindDeviceID("IN-1", ""));
    CTestCamera camera(31, "STORE-9");
    m_controller->AddCamera(&camera);
    auto* listener = TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(nullptr);
    QSignalSpy unlocks(listener, &CVideoIntercomAlarmListener::SignalUnlockEvent);
    QSignalSpy receipts(listener, &CVideoIntercomAlarmListener::SignalNoticeReceiptEvent);
    QSignalSpy urls(listener, &CVideoIntercomAlarmListener::SignalClientAlarmEventUrl);

    struct Row {
        const char* name;
        int type;
        std::string device;
        // withManager false clears the controller's pointer only; the module's holder keeps its
        // own.
        bool pulse, camera, withManager;
        int unlocks, receipts;
        int deviceType; // of the unlock, when one
        std::string storage;
    };
    // GONE appears twice on purpose. With a device manager the lookup fails and the unlock is
    // dropped; without one there is nothing to look it up in, and the unlock passes with type -1.
    const Row rows[] = {
        {"an unlock of an outdoor station", 100600, "OUT-1", true, false, true, 1, 0, 1, ""},
        {"an unlock with the camera as object", 100600, "OUT-1", true, true, true, 1, 0, 1, "STORE-9"},
        {"another host type passes as it is", 100600, "ODD-1", true, false, true, 1, 0, 700, ""},
        {"no device manager: type -1", 100600, "GONE", true, false, false, 1, 0, -1, ""},
        {"an unknown device", 100600, "GONE", true, false, true, 0, 0, 0, ""},
        {"inside the range, neither kind", 100601, "OUT-1", true, false, true, 0, 0, 0, ""},
        {"outside the range", 100620, "OUT-1", true, false, true, 0, 0, 0, ""},
        {"not a pulse", 100600, "OUT-1", false, false, true, 0, 0, 0, ""},
        {"a receipt with a bound person", 100608, "IN-1", true, false, true, 0, 1, 0, ""},
        {"a receipt without one", 100608, "OUT-1", true, false, true, 0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unlocks.clear();
        receipts.clear();
        // Set for each row, so the null of one row does not carry over to the next.
        m_controller->SetZebDeviceManager(row.withManager ? &m_devices : nullptr);
        Viewhub::CClientAlarmEventPool alarm;
        Fill(alarm, row.type, row.device);
        alarm.m_bPulse = row.pulse;
        // Camera 31 is the CTestCamera added above, which is where the expected STORE-9 comes
        // from. Rows without it expect an empty storage id.
        if (row.camera) {
            alarm.m_iObjectType = Viewhub::CClientAlarmEventPool::kCamera;
            alarm.m_uCameraId = 31;
        }
        Emit(alarm);
        // Fatal, because takeFirst below must not run on an empty spy.
        ASSERT_EQ(row.unlocks, unlocks.size());
        ASSERT_EQ(row.receipts, receipts.size());
        if (row.unlocks) {
            const QList<QVariant> args = unlocks.takeFirst();
            EXPECT_EQ(3, args[0].toInt());
            EXPECT_EQ(row.device, args[1].value<std::string>());
            EXPECT_EQ(row.deviceType, args[2].toInt());
            EXPECT_EQ("12345678", args[3].value<std::string>()) << "the signal keeps the whole control source";
            EXPECT_EQ(55u, args[5].toUInt());
            EXPECT_EQ(row.storage, args[6].value<std::string>());
        }
        if (row.receipts) {
            const QList<QVariant> args = receipts.takeFirst();
            EXPECT_EQ("P-1", args[0].value<std::string>());
            EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX", args[1].value<std::string>());
        }
    }
    // A picture address is relayed once, without the host's last number.
    emit m_controller->SignalClientAlarmEventUrl(55, 2, "CH-1", QStringLiteral("http://x/1.jpg"), 1700000000, 9);
    ASSERT_EQ(1, urls.size());
    EXPECT_EQ(5, urls.first().size());
    EXPECT_EQ(QStringLiteral("http://x/1.jpg"), urls.first()[3].toString());
    // The camera is a local of this test, so it is taken out of the controller before it goes out
    // of scope.
    m_controller->RemoveCamera(31);
}

// The last four characters stay readable and each one before them becomes an asterisk: 12345678
// hides four and shows 5678. A text of three characters is hidden whole, so a short number does
// not appear in the log.
TEST_F(IntercomSignalsTest, ControlSourcesAreMaskedInLogLines)
{
    EXPECT_EQ("****5678", CVideoIntercomAlarmListener::MaskedControlInfo("12345678"));
    EXPECT_EQ("***", CVideoIntercomAlarmListener::MaskedControlInfo("123"));
    EXPECT_EQ("", CVideoIntercomAlarmListener::MaskedControlInfo(""));
}

TEST_F(IntercomSignalsTest, AnUnlockAndItsPictureReachTheUnlockLog)
{
    m_devices.Add("IN-1", 3, 602);
    // The listener must exist before the alarm is emitted, since the unlock reaches the log
    // through it.
    TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(nullptr);
    auto* unlocksLog = Keel::CSingleton<Doorward::CUnlockLogManager>::Instance();
    unlocksLog->Init();
    Viewhub::CClientAlarmEventPool alarm;
    Fill(alarm, 100600, "IN-1");
    Emit(alarm);
    // The address follows the unlock as a separate signal. It carries the alarm's id 55 and time
    // 1700000000, and the one stored row is then expected to hold the address.
    emit m_controller->SignalClientAlarmEventUrl(55, 2, "CH-1", QStringLiteral("http://x/9.jpg"), 1700000000, 0);
    std::vector<Doorward::UnlockLogInfo> out;
    ASSERT_TRUE(unlocksLog->QueryUnlockLogs(out, 0, 3, 0, 2000000000));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("http://x/9.jpg", out[0].PictureUrl);
    EXPECT_EQ("12345678", out[0].ControlInfo);
    unlocksLog->UnInit();
}

// The rows are one continuous story: each starts from the tracked devices the row before left
// behind, so they can't be reordered or run singly.
TEST_F(IntercomSignalsTest, CallSignallingFollowsLoginsOfTrackedDevices)
{
    // Logins of the simulated site, so the host's listening handles are the network library's.
    Site::SiteLayout spec;
    for (const char* guid : {"D-ON", "D-OFF", "D-NEW", "D-X"})
        spec.devices.push_back(Site::MakeDevice(guid, guid, "DoorStation"));
    Site::CSite::Instance().Load(spec);
    const int on = Site::CSite::Instance().LoginIdOf("D-ON");
    const int off = Site::CSite::Instance().LoginIdOf("D-OFF");
    const int fresh = Site::CSite::Instance().LoginIdOf("D-NEW");
    const int other = Site::CSite::Instance().LoginIdOf("D-X");
    // Without a login the first start request would carry -1, and the comparisons below would say
    // little.
    ASSERT_NE(-1, on);
    m_devices.Add("D-ON", on);
    // The site does have a login for D-OFF, but the host's device reports -1 until the first row
    // hands it over.
    m_devices.Add("D-OFF", -1);
    Calls()->Init();
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{true, on}}), Requests()) << "only logged-in devices start";
    // Logged-off devices are tracked too, with -1 in place of a handle, so that a later login can
    // be followed.
    EXPECT_EQ((std::map<std::string, int>{{"D-OFF", -1}, {"D-ON", on}}), Calls()->GetListenedDevices());
    // One subscription sits on the device manager for devices that come and go, and one on the
    // device for its logins.
    EXPECT_EQ(1u, m_devices.m_observers.size());
    EXPECT_EQ(1u, m_devices.Find("D-OFF")->m_observers.size());
    EXPECT_EQ(0, m_devices.m_handedOut) << "every device is given back";

    // The two helpers differ in the Param type they build, and that type picks the OnNotify
    // overload. The same number means different things in each: kind 0 from a device asks for a
    // start, while kind 0 from the list also adds the device.
    auto device = [](const std::string& guid, int kind) {
        orvane::IAbstractZebDeviceObserver::Param p;
        p.strDeviceGUID = guid;
        p.nType = kind;
        return p;
    };
    auto list = [](const std::string& guid, int kind) {
        orvane::IAbstractZebDeviceManagerObserver::Param p;
        p.strDeviceGUID = guid;
        p.nType = kind;
        return p;
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<bool, int>> requests;
        // The full map of tracked devices after the row, so a device that is wrongly added or
        // dropped shows as well.
        std::map<std::string, int> tracked;
    };
    const Row rows[] = {
        {"kind 7 with a login starts it",
         [&] {
             // The login is in place before the notice, because the expected start request carries
             // the handle read from the device.
             m_devices.Find("D-OFF")->m_userId = off;
             Calls()->OnNotify(device("D-OFF", 7));
         },
         {{true, off}},
         {{"D-OFF", off}, {"D-ON", on}}},
        {"kind 2 stops an open login",
         [&] { Calls()->OnNotify(device("D-OFF", 2)); },
         {{false, off}},
         {{"D-OFF", -1}, {"D-ON", on}}},
        {"kind 2 again: no handle, no stop",
         [&] { Calls()->OnNotify(device("D-OFF", 2)); },
         {},
         {{"D-OFF", -1}, {"D-ON", on}}},
        {"kind 7 without a login starts nothing",
         [&] {
             // The device still holds the login given in the first row. Kind 2 cleared only the
             // manager's handle, so the login is withdrawn here by hand.
             m_devices.Find("D-OFF")->m_userId = -1;
             Calls()->OnNotify(device("D-OFF", 7));
         },
         {},
         {{"D-OFF", -1}, {"D-ON", on}}},
        {"kind 0 starts even without a login",
         [&] { Calls()->OnNotify(device("D-OFF", 0)); },
         {{true, -1}},
         {{"D-OFF", -1}, {"D-ON", on}}},
        {"a device notice never adds a device",
         [&] {
             // The host knows D-NEW from here on, yet a device notice for it only asks for a
             // start; the tracked map stays as it was until the list notice in the next row.
             m_devices.Add("D-NEW", fresh);
             Calls()->OnNotify(device("D-NEW", 0));
         },
         {{true, fresh}},
         {{"D-OFF", -1}, {"D-ON", on}}},
        {"an added device is tracked",
         [&] { Calls()->OnNotify(list("D-NEW", 0)); },
         {{true, fresh}},
         {{"D-NEW", fresh}, {"D-OFF", -1}, {"D-ON", on}}},
        {"adding a tracked device again overwrites",
         [&] {
             // The device keeps a single entry, whose handle changes from the first login to the
             // second.
             m_devices.Find("D-NEW")->m_userId = other;
             Calls()->OnNotify(list("D-NEW", 0));
         },
         {{true, other}},
         {{"D-NEW", other}, {"D-OFF", -1}, {"D-ON", on}}},
        {"removing an untracked device does nothing",
         [&] { Calls()->OnNotify(list("D-NONE", 1)); },
         {},
         {{"D-NEW", other}, {"D-OFF", -1}, {"D-ON", on}}},
        {"removing a tracked one stops it",
         [&] { Calls()->OnNotify(list("D-NEW", 1)); },
         {{false, other}},
         {{"D-OFF", -1}, {"D-ON", on}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        // This call does two jobs: it shows that nothing ran inside OnNotify, and it clears the
        // record before the queued notice is delivered.
        EXPECT_TRUE(Requests().empty()) << "host notices are taken on the GUI thread, not the host's";
        // Runs the queued notice, which is where the requests of the row are made.
        QCoreApplication::processEvents();
        // The requests were cleared above: what the queued notice asked for is compared.
        std::vector<std::pair<bool, int>> got;
        for (const auto& r : m_controller->VideoIntercomRequests())
            got.emplace_back(r.start, r.userId);
        m_controller->ClearVideoIntercomRequests();
        EXPECT_EQ(row.requests, got);
        EXPECT_EQ(row.tracked, Calls()->GetListenedDevices());
    }

    // A notice still queued at UnInit is dropped; every tracked login is stopped.
    Calls()->OnNotify(list("D-ON", 1));
    // D-ON has a removal waiting in the queue. The single stop expected below comes from UnInit,
    // and D-OFF gets none because its handle is -1.
    Calls()->UnInit();
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::pair<bool, int>>{{false, on}}), Requests());
    EXPECT_TRUE(m_devices.m_observers.empty());
    EXPECT_TRUE(m_devices.Find("D-OFF")->m_observers.empty());
    EXPECT_TRUE(m_devices.Find("D-ON")->m_observers.empty());
    // Counts devices fetched and not yet released, so zero means that each fetch was matched on
    // the stopping path as well.
    EXPECT_EQ(0, m_devices.m_handedOut);
    // This fixture's TearDown does not reset the site, so tests that load one do it themselves.
    Site::CSite::Instance().Reset();
}

TEST_F(IntercomSignalsTest, CallSignallingWithoutDevicesOrWithoutAManager)
{
    Calls()->Init();
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Calls()->GetListenedDevices().empty());
    EXPECT_EQ(1u, m_devices.m_observers.size()) << "still subscribed for devices added later";
    Calls()->UnInit();

    Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    Calls()->Init();
    // Init without a device manager leaves the object uninitialised, and the UnInit after it has
    // to cope with that and ask for nothing.
    EXPECT_FALSE(Calls()->IsInit());
    Calls()->UnInit();
    EXPECT_TRUE(Requests().empty());
}

// The whole circle runs here: the command goes to the simulated station, the feed raises the
// unlock on the controller, the listener passes it on and the log stores it.
TEST_F(IntercomSignalsTest, ADoorOpenedAtASimulatedStationComesBackAsAnUnlockWithItsPicture)
{
    Site::SiteLayout spec;
    spec.devices.push_back(Site::MakeDevice("DOOR-1", "Door station", "DoorStation"));
    Site::CSite::Instance().Load(spec);
    // The fake manager gets the site's login handle, so the device the listener looks up and the
    // station that is opened are the same one.
    m_devices.Add("DOOR-1", Site::CSite::Instance().LoginIdOf("DOOR-1"), 603);
    Viewhub::CSiteAlarmFeed feed(m_controller);
    // Following has to be on before the command is sent, or the unlock would not be raised as an
    // alarm.
    feed.FollowIntercomUnlocks(true);
    TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(nullptr);
    auto* unlocksLog = Keel::CSingleton<Doorward::CUnlockLogManager>::Instance();
    unlocksLog->Init();

    ASSERT_TRUE(Keel::CSingleton<Doorward::CVideoIntercomSDK>::Instance()->SendUnlockCommand(
        Site::CSite::Instance().LoginIdOf("DOOR-1"), 1, 1));
    std::vector<Doorward::UnlockLogInfo> out;
    // The picture may arrive later than the unlock, so the wait ends only when the single row also
    // has its address. The query runs again on every poll into the same vector.
    ASSERT_TRUE(WaitUntil([&] {
        unlocksLog->QueryUnlockLogs(out, 5, 1, 0, INT64_MAX);
        return out.size() == 1 && !out[0].PictureUrl.empty();
    }));
    EXPECT_STREQ("DOOR-1", out[0].DeviceGUIID);
    // A notice read at a station is an alarm the feed raises too; without a bound person nothing
    // reaches the notice log, and an unknown device is refused.
    Viewhub::CSiteAlarmFeed::IntercomAlarm receipt;
    receipt.deviceGuid = "NONE";
    receipt.type = 100608;
    EXPECT_FALSE(feed.RaiseIntercomAlarm(receipt));
    unlocksLog->UnInit();
    // The feed is a local object, so it stops following before it and the site go away.
    feed.FollowIntercomUnlocks(false);
    Site::CSite::Instance().Reset();
}

TEST_F(IntercomSignalsTest, TheHostWritesAPlayableRing)
{
    const std::string path = m_home.PathUtf8() + "ring.wav";
    ASSERT_TRUE(CPublicClientController::WriteRingSound(path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // A plain WAV header takes 44 bytes, which leaves 16000 bytes of sound and makes a file of
    // 16044.
    ASSERT_EQ(44 + 16000, wav.size());
    EXPECT_EQ(QByteArray("RIFF"), wav.left(4));
    // Bytes 4 to 7 hold the RIFF size and are passed over.
    EXPECT_EQ(QByteArray("WAVEfmt "), wav.mid(8, 8));
    // A missing folder is reported as a failure; it is not created.
    EXPECT_FALSE(CPublicClientController::WriteRingSound(m_home.PathUtf8() + "no/such/folder/ring.wav"));
}

TEST_F(IntercomSignalsTest, StationsReportTheirDoorControlAndWorkStatus)
{
    Site::SiteLayout spec;
    Site::DeviceLayout door = Site::MakeDevice("DOOR-1", "Door station", "DoorStation");
    // The empty item between the two commas is left out of the parsed list, so four options are
    // expected, not five.
    door.doorControlNode = "<DoorControl opt=\"open,close,,normalOpen,resume\" attri=\"lock\"/>";
    door.workStatus = "online";
    spec.devices.push_back(door);
    spec.devices.push_back(Site::MakeDevice("DOOR-2", "Plain station", "DoorStation"));
    Site::DeviceLayout broken = Site::MakeDevice("DOOR-3", "Broken node", "DoorStation");
    // A node that breaks off in the middle must behave like a station without one: no ability and
    // no options.
    broken.doorControlNode = "<DoorControl opt=";
    spec.devices.push_back(broken);
    Site::CSite::Instance().Load(spec);
    Viewhub::CSiteDeviceManager devices;

    struct Row {
        const char* guid;
        bool ability;
        std::vector<std::string> opt;
        int workAbility;
        bool status;
    };
    const Row rows[] = {
        {"DOOR-1", true, {"open", "close", "normalOpen", "resume"}, 1, true},
        {"DOOR-2", false, {}, 0, false},
        {"DOOR-3", false, {}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.guid);
        // The manager lends the device out; ReleaseDevice at the end of the loop gives it back.
        orvane::IAbstractZebDevice* device = devices.GetDevice(row.guid);
        ASSERT_NE(nullptr, device);
        AbilityOptions options;
        EXPECT_EQ(row.ability, device->GetDoorControlAbility(options));
        EXPECT_EQ(row.opt, options.opt);
        // Starts at -1 so that the 0 expected from the plain stations must have been written by
        // the call, which returns true for them as well.
        int ability = -1;
        EXPECT_TRUE(device->GetIntercomDeviceWorkStatusAbility(ability));
        EXPECT_EQ(row.workAbility, ability);
        int lock = 0;
        std::string status;
        EXPECT_EQ(row.status, device->GetIntercomDeviceWorkStatus(lock, status));
        // Lock and status text are compared only where the status call succeeded.
        if (row.status) {
            EXPECT_EQ("online", status);
            EXPECT_EQ(1, lock);
        }
        devices.ReleaseDevice(device);
    }
    Site::CSite::Instance().Reset();
}

} // namespace
} // namespace DoorwardTest
