// The host controller as the module registers with it: each registration is kept on its own,
// null included, and the controller is reached through the toolkit's object singleton.
#include "Viewhub/PublicClientController.h"

#include "TesselGUIToolkit/ObjectSingleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Holder = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

// Stand-ins for the module's objects: the controller only keeps their addresses.
char g_objects[5];

template <class T>
T* Fake(int i)
{
    return reinterpret_cast<T*>(&g_objects[i]);
}

TEST(PublicClientControllerTest, EachSetterKeepsWhatItGetsNullIncluded)
{
    QObject parent;
    CPublicClientController* controller = Holder::CreateInstance(&parent);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller, Holder::Instance());
    EXPECT_EQ(controller, Holder::CreateInstance(nullptr));

    struct Row {
        const char* name;
        std::function<void(bool clear)> set; // clear: hand over null
        std::function<const void*()> get;
        const void* value;
    };
    CPublicClientController& c = *controller;
    const std::vector<Row> rows = {
        { "organisation manager",
          [&](bool clear) { c.SetOrgnizationExManager(clear ? nullptr : Fake<orvane::IOrgnizationManagerEx>(0)); },
          [&] { return static_cast<const void*>(c.GetOrgnizationExManager()); }, &g_objects[0] },
        { "person manager", [&](bool clear) { c.SetPersonelManager(clear ? nullptr : Fake<orvane::IPersonelManager>(1)); },
          [&] { return static_cast<const void*>(c.GetPersonelManager()); }, &g_objects[1] },
        { "card manager", [&](bool clear) { c.SetCardManager(clear ? nullptr : Fake<orvane::ICardManager>(2)); },
          [&] { return static_cast<const void*>(c.GetCardManager()); }, &g_objects[2] },
        { "alarm manager", [&](bool clear) { c.SetAlarmManager(clear ? nullptr : Fake<orvane::IAbstractAcsAlarmManager>(3)); },
          [&] { return static_cast<const void*>(c.GetAlarmManager()); }, &g_objects[3] },
        { "device manager",
          [&](bool clear) { c.SetZebDeviceManager(clear ? nullptr : Fake<orvane::IAbstractZebDeviceManager>(4)); },
          [&] { return static_cast<const void*>(c.GetZebDeviceManager()); }, &g_objects[4] },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nullptr, row.get());
        row.set(false);
    }
    // Clearing one registration leaves every other one as it was.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        rows[i].set(true);
        for (size_t j = 0; j < rows.size(); ++j)
            EXPECT_EQ(j <= i ? nullptr : rows[j].value, rows[j].get()) << rows[j].name;
    }

    Holder::DestroyInstance();
    EXPECT_EQ(nullptr, Holder::Instance());
}

TEST(PublicClientControllerTest, AControllerItsParentDeletedReadsAsAbsent)
{
    {
        QObject parent;
        ASSERT_TRUE(Holder::CreateInstance(&parent));
    }
    EXPECT_EQ(nullptr, Holder::Instance());
    Holder::DestroyInstance();
}

} // namespace
