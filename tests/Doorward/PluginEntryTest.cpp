#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <gtest/gtest.h>

#include "AccessControllerAppUI.h"
#include "Doorward.h"
#include "logical/HostPointerHolder.h"
#include "Viewhub/SiteDeviceManager.h"
#include "TempHome.h"

extern "C" QObject* qt_plugin_instance();

namespace {

QString PluginPath()
{
    return DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so");
}

// The built plugin, as the host loads it.
TEST(PluginLoad, MetadataNamesTheModule)
{
    QPluginLoader loader(PluginPath());
    const QJsonObject meta = loader.metaData();
    ASSERT_FALSE(meta.isEmpty()) << loader.errorString().toStdString();
    EXPECT_EQ(meta.value("IID").toString(), "Doorward");
    EXPECT_EQ(meta.value("className").toString(), "CDoorward");
}

TEST(PluginLoad, InstanceCastsToTheHostInterface)
{
    QPluginLoader loader(PluginPath());
    QObject* first = loader.instance();
    ASSERT_NE(first, nullptr) << loader.errorString().toStdString();
    EXPECT_EQ(loader.instance(), first);

    auto* api = qobject_cast<orvane::IClientAppPluginAPI*>(first);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->GetPluginName(), "Doorward");

    void* byName = first->qt_metacast("orvane::IClientAppPluginAPI");
    void* byIid = first->qt_metacast("com.orvane.IClientAppPluginAPI/1.1.3");
    EXPECT_EQ(byName, static_cast<void*>(api));
    EXPECT_EQ(byIid, byName);
    EXPECT_NE(byName, static_cast<void*>(first));
    EXPECT_EQ(first->qt_metacast("Doorward::CDoorward"), static_cast<void*>(first));
    EXPECT_EQ(first->qt_metacast("QObject"), static_cast<void*>(first));
    EXPECT_EQ(first->qt_metacast("Doorward::CNoSuchClass"), nullptr);
}

// The plugin object linked into this test, so its holder is the one the test reads.
class PluginObject : public DoorwardTest::CTempHomeTest {
protected:
    void TearDown() override
    {
        Doorward::CHostPointerHolder* h = Doorward::CHostPointerHolder::Instance();
        h->SetDeviceManager(nullptr);
        h->SetGroupManager(nullptr);
        h->SetHostInterface4(nullptr);
    }
    Doorward::CDoorward m_plugin;
};

TEST(PluginInstance, SameObjectUntilDeleted)
{
    QPointer<QObject> first = qt_plugin_instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(qt_plugin_instance(), first.data());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_NE(qobject_cast<Doorward::CDoorward*>(first.data()), nullptr);
    delete first.data();
    QObject* second = qt_plugin_instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(qt_plugin_instance(), second);
    delete second;
}

TEST_F(PluginObject, SettersStoreTheirPointerNullIncluded)
{
    Doorward::CHostPointerHolder* h = Doorward::CHostPointerHolder::Instance();
    Viewhub::CSiteDeviceManager dm1, dm2;
    int group = 0, config = 0, other = 0;

    m_plugin.SetDeviceManager(&dm1);
    m_plugin.SetGroupManager(&group);
    m_plugin.SetHostInterface4(&config);
    EXPECT_EQ(h->GetDeviceManager(), &dm1);
    EXPECT_EQ(h->GetGroupManager(), &group);
    EXPECT_EQ(h->GetHostInterface4(), &config);

    m_plugin.SetDeviceManager(&dm2);
    EXPECT_EQ(h->GetDeviceManager(), &dm2);

    // The ignored slots accept any pointer and leave the holder as it was.
    orvane::IClientAppPluginAPI* api = &m_plugin;
    for (auto setter :
         {&orvane::IClientAppPluginAPI::SetHostInterface3, &orvane::IClientAppPluginAPI::SetHostInterface5,
          &orvane::IClientAppPluginAPI::SetHostInterface6, &orvane::IClientAppPluginAPI::SetHostInterface8,
          &orvane::IClientAppPluginAPI::SetHostInterface9, &orvane::IClientAppPluginAPI::SetHostInterface10,
          &orvane::IClientAppPluginAPI::SetHostInterface11, &orvane::IClientAppPluginAPI::SetHostInterface12})
        (api->*setter)(&other);
    EXPECT_EQ(h->GetDeviceManager(), &dm2);
    EXPECT_EQ(h->GetGroupManager(), &group);
    EXPECT_EQ(h->GetHostInterface4(), &config);
    EXPECT_EQ(h->GetOrgnizationManager(), nullptr);

    m_plugin.SetDeviceManager(nullptr);
    m_plugin.SetGroupManager(nullptr);
    m_plugin.SetHostInterface4(nullptr);
    EXPECT_EQ(h->GetDeviceManager(), nullptr);
    EXPECT_EQ(h->GetGroupManager(), nullptr);
    EXPECT_EQ(h->GetHostInterface4(), nullptr);
}

TEST_F(PluginObject, AppUiLifecycle)
{
    EXPECT_EQ(m_plugin.GetAppUI(), nullptr);
    m_plugin.DestroyAppUI(); // nothing to destroy: no effect
    EXPECT_EQ(m_plugin.GetAppUI(), nullptr);

    orvane::IAbstractAppAccessControlUI* ui = m_plugin.CreateAppUI();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(m_plugin.GetAppUI(), ui);
    m_plugin.DestroyAppUI();
    EXPECT_EQ(m_plugin.GetAppUI(), nullptr);
}

TEST_F(PluginObject, NothingExistsBeforeInit)
{
    EXPECT_EQ(m_plugin.GetPluginName(), "Doorward");
    EXPECT_EQ(m_plugin.GetDBOperation(), nullptr);
    EXPECT_EQ(m_plugin.GetAppUI(), nullptr);
}

} // namespace
