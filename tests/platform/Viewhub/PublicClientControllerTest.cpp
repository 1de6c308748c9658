// The host controller as the module registers with it: each registration is kept on its own,
// null included, and the controller is reached through the toolkit's object singleton.
#include "Viewhub/PublicClientController.h"

#include "Site/Site.h"
#include "Site/SiteLayout.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/CameraStruct.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Holder = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

// Stand-ins for the module's objects: the controller only keeps their addresses.
char g_objects[5];

// Each index points at its own byte of g_objects, so pointers made for two indexes never compare
// equal. The result may be stored and compared but not dereferenced, because no T lives at that
// address. The index must stay within 0 to 4.
template <class T> T* Fake(int i)
{
    return reinterpret_cast<T*>(&g_objects[i]);
}

TEST(PublicClientControllerTest, EachSetterKeepsWhatItGetsNullIncluded)
{
    QObject parent;
    CPublicClientController* controller = Holder::CreateInstance(&parent);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller, Holder::Instance());
    // Creating again returns the existing controller; the second argument, here null, does not
    // lead to another one.
    EXPECT_EQ(controller, Holder::CreateInstance(nullptr));

    // The five registrations have unrelated interface types, so each row wraps its setter and
    // getter in lambdas and reduces the pointer to const void*. That lets one loop compare them
    // all with the bytes of g_objects.
    struct Row {
        const char* name;
        std::function<void(bool clear)> set; // clear: hand over null
        std::function<const void*()> get;
        const void* value;
    };
    CPublicClientController& c = *controller;
    const std::vector<Row> rows = {
        {"organisation manager",
         [&](bool clear) { c.SetOrgnizationExManager(clear ? nullptr : Fake<orvane::IOrgnizationManagerEx>(0)); },
         [&] { return static_cast<const void*>(c.GetOrgnizationExManager()); }, &g_objects[0]},
        {"person manager",
         [&](bool clear) { c.SetPersonelManager(clear ? nullptr : Fake<orvane::IPersonelManager>(1)); },
         [&] { return static_cast<const void*>(c.GetPersonelManager()); }, &g_objects[1]},
        {"card manager", [&](bool clear) { c.SetCardManager(clear ? nullptr : Fake<orvane::ICardManager>(2)); },
         [&] { return static_cast<const void*>(c.GetCardManager()); }, &g_objects[2]},
        {"alarm manager",
         [&](bool clear) { c.SetAlarmManager(clear ? nullptr : Fake<orvane::IAbstractAcsAlarmManager>(3)); },
         [&] { return static_cast<const void*>(c.GetAlarmManager()); }, &g_objects[3]},
        {"device manager",
         [&](bool clear) { c.SetZebDeviceManager(clear ? nullptr : Fake<orvane::IAbstractZebDeviceManager>(4)); },
         [&] { return static_cast<const void*>(c.GetZebDeviceManager()); }, &g_objects[4]},
    };
    // All five are set before any is cleared. A getter that already returns something here would
    // mean that an earlier row's setter wrote into the wrong registration.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nullptr, row.get());
        row.set(false);
    }
    // Clearing one registration leaves every other one as it was.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        rows[i].set(true);
        // After step i, rows 0 to i read null and the later ones still hold their own address.
        // With i = 1, rows 0 and 1 are null while rows 2 to 4 return bytes 2 to 4.
        for (size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(j <= i ? nullptr : rows[j].value, rows[j].get()) << rows[j].name;
    }

    // The controller goes while its parent is still alive, so the parent no longer has it as a
    // child to delete at the end of the test.
    Holder::DestroyInstance();
    EXPECT_EQ(nullptr, Holder::Instance());
}

// A QObject deletes its children, so the controller dies with the inner block. The singleton has
// to notice this rather than hand out a dangling pointer, and the later DestroyInstance must not
// delete the controller a second time.
TEST(PublicClientControllerTest, AControllerItsParentDeletedReadsAsAbsent)
{
    {
        QObject parent;
        ASSERT_TRUE(Holder::CreateInstance(&parent));
    }
    EXPECT_EQ(nullptr, Holder::Instance());
    Holder::DestroyInstance();
}

// A camera owned by the test and known by its number alone; the other fields of the struct keep
// their defaults.
class CRegisteredCamera : public orvane::ICamera {
public:
    explicit CRegisteredCamera(uint32_t id) { m_struct.uCameraID = id; }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }
    orvane::CameraStruct m_struct;
};

// One set of cameras: the device-channel look-up of event pictures and the id look-up of
// playback read the same cameras.
TEST(PublicClientControllerTest, DeviceChannelCamerasJoinTheHostsCamerasById)
{
    Site::SiteLayout layout;
    layout.devices.push_back(Site::MakeDevice("HALL", "Hall", "AccessController"));
    layout.devices.back().cameraDevice = "NVR";
    layout.devices.push_back(Site::MakeDevice("NVR", "Recorder", "AccessController"));
    layout.devices.push_back(Site::MakeDevice("YARD", "Yard", "AccessController")); // names no recorder
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(layout);
    QObject parent;
    CPublicClientController* controller = Holder::CreateInstance(&parent);
    // The look-up takes the device's hostType as its category, so it is read from the layout
    // rather than written as a number.
    const int category = layout.devices[0].hostType;
    CRegisteredCamera registered(7);
    controller->AddCamera(&registered);

    orvane::ICamera* hall = controller->GetICameraByDeviceAndChannelNo("HALL", category, 1);
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->GetCameraStruct().strDeviceGuid, "NVR");
    // The text id joins recorder, device and channel, while the device GUID names the recorder and
    // not the door device asked for.
    EXPECT_EQ(hall->GetCameraStruct().strCameraId, "NVR:HALL:1");
    // The numeric id is made by the controller and must not collide with the 7 already registered,
    // since GetICameraByID serves both kinds.
    EXPECT_NE(hall->GetCameraStruct().uCameraID, 7u);
    EXPECT_EQ(controller->GetICameraByID(hall->GetCameraStruct().uCameraID), hall);
    EXPECT_EQ(controller->GetICameraByDeviceAndChannelNo("HALL", category, 1), hall) << "made once";
    EXPECT_EQ(controller->GetICameraByID(7), &registered);

    struct Miss {
        const char* device;
        int category;
        int channel;
    };
    // Each row spoils one part of the request that worked for HALL: a device without a recorder,
    // another channel, a foreign category and an unknown device.
    const Miss misses[] = {
        {"YARD", category, 1}, {"HALL", category, 2}, {"HALL", category + 1000, 1}, {"NONE", category, 1}};
    for (const Miss& m : misses)
        EXPECT_EQ(controller->GetICameraByDeviceAndChannelNo(m.device, m.category, m.channel), nullptr)
            << m.device << " " << m.category << " " << m.channel;

    // The site moves the hall to another recorder: a new camera replaces the old one in the
    // set, and the old address stays valid for whoever holds it.
    const uint32_t oldId = hall->GetCameraStruct().uCameraID;
    layout.devices[0].cameraDevice = "YARD";
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(layout);
    orvane::ICamera* moved = controller->GetICameraByDeviceAndChannelNo("HALL", category, 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetCameraStruct().strDeviceGuid, "YARD");
    // The replaced camera can no longer be found by its id, yet the object behind hall is still
    // read two lines below and still reports its old recorder.
    EXPECT_EQ(controller->GetICameraByID(oldId), nullptr);
    EXPECT_EQ(controller->GetICameraByID(moved->GetCameraStruct().uCameraID), moved);
    EXPECT_EQ(hall->GetCameraStruct().strDeviceGuid, "NVR");

    controller->RemoveCamera(7);
    EXPECT_EQ(controller->GetICameraByID(7), nullptr);
    Holder::DestroyInstance();
    Site::CSite::Instance().Reset();
}

} // namespace
