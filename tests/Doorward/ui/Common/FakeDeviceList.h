#pragma once

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "Site/Site.h"
#include "Site/SiteLayout.h"
#include "Viewhub/SiteDeviceManager.h"

#include <memory>
#include <string>

namespace DoorwardTest {

// A small simulated site behind the host's real device manager, registered as the host's
// device manager for the life of the object.
class CFakeDeviceList {
public:
    CFakeDeviceList() { Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(&m_manager); }
    ~CFakeDeviceList()
    {
        Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
        Site::CSite::Instance().Reset();
    }

    // online false: the device is listed by the host but its state query answers no.
    void Add(const std::string& guid, const std::string& name, const std::string& ip = std::string(),
             bool online = true)
    {
        Site::DeviceLayout device = Site::MakeDevice(guid, name, "AccessController");
        device.ip = ip;
        device.online = online;
        Site::CSite::Instance().PutDevice(device);
        Site::CSite::Instance().SetOnline(guid, online);
    }

    Viewhub::CSiteDeviceManager& Manager() { return m_manager; }

private:
    Viewhub::CSiteDeviceManager m_manager;
};

} // namespace DoorwardTest
