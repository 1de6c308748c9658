#pragma once

#include "HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "Viewhub/DeviceInfoQuery.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <map>
#include <string>

namespace DoorwardTest {

// The host's device list reduced to the lookup the pickers make; registered as the host's
// device manager for the life of the object.
class CFakeDeviceList : public orvane::IAbstractZebDeviceManager, public orvane::IDeviceInfoQuery {
public:
    CFakeDeviceList() { Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(this); }
    ~CFakeDeviceList() override { Keel::CSingleton<Doorward::CHostPointerHolder>::Instance()->SetDeviceManager(nullptr); }

    void Add(const std::string& guid, const std::string& name, const std::string& ip = std::string(), bool state = true)
    {
        orvane::DeviceInfo info;
        info.strGuid = guid;
        info.strName = name;
        info.strIP = ip;
        info.bState = state;
        m_mapDevices[guid] = info;
    }

    bool GetDeviceInfo(const std::string& guid, orvane::DeviceInfo& info) override
    {
        auto it = m_mapDevices.find(guid);
        if (it == m_mapDevices.end())
            return false;
        info = it->second;
        return true;
    }

private:
    std::map<std::string, orvane::DeviceInfo> m_mapDevices;
};

} // namespace DoorwardTest
