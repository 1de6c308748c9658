/*
 * Checks how the device manager presents a simulated site to the host: device lists, doors,
 * readers, capabilities, intercom modes and change notifications. Each test runs against one
 * process-wide site, loaded by the fixture before the test and reset after it. Devices are
 * borrowed from the manager with GetDevice and given back with ReleaseDevice, and the manager
 * counts both. Changes made to the site travel back as observer calls on another thread, so a test
 * flushes the notifications before it looks at what was recorded.
 */
#include "Site/Site.h"
#include "Viewhub/HostNotifyThread.h"
#include "Viewhub/SiteDeviceManager.h"
#include "Viewhub/ZebDeviceEvent.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Works for either observer interface, since both name their argument type Param. OnNotify runs on
// the notifying thread, so it appends under the mutex; the test reads params without it and must
// therefore flush the notifications first.
template <class Interface> struct Recorder : Interface {
    std::mutex mutex;
    std::vector<typename Interface::Param> params;
    void OnNotify(const typename Interface::Param& p) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        params.push_back(p);
    }
};

class SiteDeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller", "AccessController");
        // The doors are added before a is copied into the device list; added later they would miss
        // the layout that gets loaded.
        Site::AddDoors(a, 2);
        spec.devices = {a, Site::MakeDevice("dev-S", "Station", "DoorStation"),
                        Site::MakeDevice("desk", "Enrolment", "EnrolmentReader")};
        Site::CSite::Instance().Load(spec);
    }
    void TearDown() override { Site::CSite::Instance().Reset(); }
};

TEST_F(SiteDeviceManagerTest, ListsTheNetworkDevicesWithTheirDoorsReadersAndCapabilities)
{
    Viewhub::CSiteDeviceManager dm;
    std::vector<DeviceInfo> list;
    ASSERT_TRUE(dm.GetDeviceList(list));
    ASSERT_EQ(list.size(), 2u); // the desk reader is no device of the host
    EXPECT_EQ(list[0].mainInfo.strName, "Controller");
    EXPECT_EQ(list[1].iDeviceType, 15);
    EXPECT_GE(list[0].iLoginID, 0);

    orvane::IAbstractZebDevice* a = dm.GetDevice("dev-A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetDeviceType(), 102);
    EXPECT_TRUE(a->GetCapabilities().bFingerDownload);
    EXPECT_TRUE(a->GetCapabilities().bChangesDownload);
    std::vector<DoorInfo> doors;
    ASSERT_TRUE(a->GetDoorList(doors));
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[1].iDoorNo, 2);
    std::vector<CardReaderInfo> readers;
    ASSERT_TRUE(dm.GetSubDevices(readers, "dev-A"));
    // Two doors give four readers, numbered from 1, and the fourth belongs to door 2.
    ASSERT_EQ(readers.size(), 4u);
    EXPECT_EQ(readers[3].iReaderNo, 4);
    EXPECT_EQ(readers[3].iDoorNo, 2);
    DoorInfo door;
    // A door is found by its GUID alone, and the record leads back to the device that has it.
    EXPECT_TRUE(dm.GetDoorInfo(doors[0].strDoorGUID, door));
    EXPECT_EQ(door.strDeviceGUID, "dev-A");
    EXPECT_EQ(dm.GetDevice("desk"), nullptr);
    EXPECT_EQ(dm.GetDevice("nobody"), nullptr);
    // The two look-ups that returned null do not count, so only dev-A is on loan.
    EXPECT_EQ(dm.GetLiveDeviceCount(), 1);
    dm.ReleaseDevice(a);
    // The second return is counted as a bad release and must not push the live count below zero.
    dm.ReleaseDevice(a); // given back twice
    EXPECT_EQ(dm.GetLiveDeviceCount(), 0);
    EXPECT_EQ(dm.GetBadReleaseCount(), 1);
}

// The intercom units: the host's own type codes, the notice-video ability and the card-issuing
// mode, which only a device that reports it switches.
TEST_F(SiteDeviceManagerTest, IntercomUnitsReportTheirTypesAbilitiesAndCardIssueMode)
{
    Site::SiteLayout spec;
    struct Row {
        const char* kind;
        int type;
    };
    const Row rows[] = {{"IntercomIndoor", 602}, {"IntercomOutdoor", 603}, {"ManagementStation", 604},
                        {"VillaStation", 605},   {"DoorStation", 15},      {"IndoorStation", 16}};
    // The kind doubles as device id and name, so GetDevice(row.kind) finds the device of each row.
    for (const Row& row : rows)
        spec.devices.push_back(Site::MakeDevice(row.kind, row.kind, row.kind));
    // Indexes follow the rows table: 0 is IntercomIndoor and 1 is IntercomOutdoor. Reordering the
    // table would give the abilities to other kinds.
    spec.devices[0].caps.noticeVideo = true;
    spec.devices[0].caps.noticeVideoMaxBytes = 15000000;
    spec.devices[1].caps.cardIssueMode = true;
    Site::CSite::Instance().Load(spec);
    Viewhub::CSiteDeviceManager dm;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        orvane::IAbstractZebDevice* d = dm.GetDevice(row.kind);
        ASSERT_TRUE(d);
        EXPECT_EQ(row.type, d->GetDeviceType());
        const DeviceCapabilities* caps = d->GetDeviceCapabilities();
        const bool indoor = std::string(row.kind) == "IntercomIndoor";
        const bool issuing = std::string(row.kind) == "IntercomOutdoor";
        EXPECT_EQ(indoor, caps->struNoticeVideoAbility.bSupport);
        EXPECT_EQ(indoor ? 15000000u : 0u, caps->struNoticeVideoAbility.dwMaxVideoSize);
        EXPECT_EQ(issuing, caps->struVideoIntercomCap.SupportsCardIssueMode());
        // Starts at a value the call would not produce, so the 0 expected below proves that out is
        // written even when the device refuses.
        int out = -5;
        EXPECT_EQ(issuing, d->SetCardIssueMode(out, true));
        EXPECT_EQ(0, out);
        // A mode that was never switched reads -1, which keeps a refused request apart from a mode
        // that was switched off (0).
        EXPECT_EQ(issuing ? 1 : -1, Site::CSite::Instance().ReadAccess(row.kind).cardIssueMode);
        dm.ReleaseDevice(d);
    }
    orvane::IAbstractZebDevice* issuer = dm.GetDevice("IntercomOutdoor");
    int out = 0;
    EXPECT_TRUE(issuer->SetCardIssueMode(out, false));
    EXPECT_EQ(0, Site::CSite::Instance().ReadAccess("IntercomOutdoor").cardIssueMode);
    Site::CSite::Instance().SetOnline("IntercomOutdoor", false);
    EXPECT_FALSE(issuer->SetCardIssueMode(out, true)); // not reached: the mode stays off
    EXPECT_EQ(0, Site::CSite::Instance().ReadAccess("IntercomOutdoor").cardIssueMode);
    dm.ReleaseDevice(issuer);

    // An empty capability text gives records that offer nothing.
    const Featurebook::IntercomNoticeVideoAbility none{std::string()};
    EXPECT_FALSE(none.bSupport);
    EXPECT_EQ(0u, none.dwMaxVideoSize);
}

TEST_F(SiteDeviceManagerTest, SiteChangesReachTheObserversOnTheHostThread)
{
    Viewhub::CSiteDeviceManager dm;
    Recorder<orvane::IAbstractZebDeviceManagerObserver> list;
    Recorder<orvane::IAbstractZebDeviceObserver> device;
    dm.RegisterObserver(&list);
    orvane::IAbstractZebDevice* a = dm.GetDevice("dev-A");
    ASSERT_TRUE(a);
    a->RegisterObserver(&device);
    Site::CSite::Instance().SetOnline("dev-A", false);
    EXPECT_FALSE(a->IsOnline());
    EXPECT_LT(a->GetLinkState(), 0);
    Site::CSite::Instance().PutDevice(Site::MakeDevice("dev-N", "New", "AccessController"));
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    // Each observer hears of its own kind of change only: going offline reaches the device's
    // observer, and the added device reaches the manager's.
    ASSERT_EQ(device.params.size(), 1u);
    EXPECT_EQ(device.params[0].nType, 2);
    ASSERT_EQ(list.params.size(), 1u);
    EXPECT_EQ(list.params[0].nType, 0);
    EXPECT_EQ(list.params[0].strDeviceGUID, "dev-N");
    // The pages see the kinds one up, under the registered type names.
    EXPECT_EQ(Viewhub::CZebDeviceEvent(device.params[0]).GetType(), 3);
    EXPECT_EQ(Viewhub::CZebDeviceManagerEvent(list.params[0]).GetType(), 1);
    // QMetaType::type returns 0 for a name that was never registered.
    EXPECT_NE(QMetaType::type("Viewhub::CZebDeviceEvent"), 0);
    EXPECT_NE(QMetaType::type("Viewhub::CZebDeviceManagerEvent"), 0);
    // Both recorders are declared after dm and so are destroyed before it. They are unregistered
    // first, so that the manager is not left with pointers to dead observers.
    a->UnregisterObserver(&device);
    dm.UnregisterObserver(&list);
    dm.ReleaseDevice(a);
}

} // namespace
