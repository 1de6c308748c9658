#pragma once

// A simulated site of intercom stations handed to the module as the host's device manager,
// and households (persons bound to a station or to a room behind a door station) in a fresh
// person store, for the tests of the intercom device calls and pages.
#include "PersonelTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "Viewhub/SiteDeviceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DoorwardTest {

class CIntercomSiteTest : public CPersonelStoreTest {
protected:
    // Loads the site and hands its device manager to the module.
    void LoadSite(const Site::SiteLayout& spec)
    {
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Quillon::Testing::ResetIntercom();
        Site::CSite::Instance().Reset();
        CPersonelStoreTest::TearDown();
    }
    int Login(const std::string& guid) { return Site::CSite::Instance().LoginIdOf(guid); }
    // A person bound to an indoor station (bind type 2) or to a room behind a door station (1).
    void Household(const std::string& id, int bindType, const std::string& device, const std::string& parent)
    {
        InsertPersonelRow(id, "Name " + id, id.substr(2));
        m_pending.push_back({id, bindType, device, parent});
    }
    // Loads the stores and binds the households.
    void BindAll()
    {
        LoadStores();
        for (const auto& p : m_pending) {
            auto person = Keel::CSingleton<Doorward::CPersonelManager>::Instance()->GetPersonelByID(p.id);
            ASSERT_TRUE(person);
            person->SetBindDeviceID(p.device, p.parent);
            person->SetBindDeviceType(p.bindType);
        }
    }

    struct Pending {
        std::string id;
        int bindType;
        std::string device, parent;
    };
    std::vector<Pending> m_pending;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

} // namespace DoorwardTest
