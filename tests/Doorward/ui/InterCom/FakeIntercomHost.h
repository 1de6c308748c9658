/*
 * Serves an in-memory device list through the host's device and manager interfaces. The manager
 * owns its devices in a deque and gives out raw pointers to them; a test adds, finds, changes or
 * removes devices directly through the public members. GetDevice and GetAllDevices raise one
 * shared counter and ReleaseDevice lowers it, so a count back at zero means that as many devices
 * were released as were handed out. Observers are stored in registration order but nothing here
 * calls them: a test that wants a notice delivered walks the public observer list itself.
 */
#pragma once

#include "Viewhub/IAbstractZebDeviceManager.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DoorwardTest {

// A host device list whose devices, logins and observers a test sets by hand, counting every
// handed-out device and registration.
class CFakeDevice : public orvane::IAbstractZebDevice {
public:
    CFakeDevice(std::string guid, int userId, int hostType)
        : m_guid(std::move(guid)), m_userId(userId), m_type(hostType)
    {
    }
    std::string GetDeviceGUID() override { return m_guid; }
    std::string GetName() override { return m_guid; }
    int GetDeviceType() override { return m_type; }
    int GetUserID() override { return m_userId; }
    // A login of -1 stands for a device that is offline, so a test switches a device on or off by
    // writing m_userId.
    bool IsOnline() override { return m_userId != -1; }
    int GetLinkState() override { return 0; }
    const DeviceCapabilities& GetCapabilities() override { return m_caps; }
    DeviceInfoBlock GetDeviceInfoBlock() override { return {}; }
    DeviceInfo GetDeviceInfo() override
    {
        DeviceInfo info;
        info.strDeviceGUID = m_guid;
        info.iLoginID = m_userId;
        info.iDeviceType = m_type;
        info.mainInfo.strName = m_guid;
        return info;
    }
    bool GetCardReaders(std::vector<CardReaderInfo>&) override { return false; }
    bool GetCardReaderInfo(int, CardReaderInfo&) override { return false; }
    bool GetDoorList(std::vector<DoorInfo>&) override { return false; }
    bool GetDoorInfo(unsigned, DoorInfo&) override { return false; }
    bool GetCaseSensorInfo(int, CaseSensorInfo&) override { return false; }
    bool GetAlarmInInfo(int, AlarmInInfo&) override { return false; }
    bool RegisterObserver(orvane::IAbstractZebDeviceObserver* o) override
    {
        // Registering the same observer twice stores it twice, and each UnregisterObserver call
        // takes out one entry.
        m_observers.push_back(o);
        return true;
    }
    bool UnregisterObserver(orvane::IAbstractZebDeviceObserver* o) override
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), o);
        if (it == m_observers.end())
            return false;
        m_observers.erase(it);
        return true;
    }

    std::string m_guid;
    int m_userId;
    int m_type;
    DeviceCapabilities m_caps;
    std::vector<orvane::IAbstractZebDeviceObserver*> m_observers;
};

class CFakeDeviceManager : public orvane::IAbstractZebDeviceManager {
public:
    CFakeDevice& Add(const std::string& guid, int userId, int hostType = 603)
    {
        m_devices.emplace_back(guid, userId, hostType);
        return m_devices.back();
    }
    // Gives the test direct access without touching the hand-out counter. With duplicate GUIDs the
    // device added first wins.
    CFakeDevice* Find(const std::string& guid)
    {
        for (CFakeDevice& d : m_devices)
            if (d.m_guid == guid)
                return &d;
        return nullptr;
    }
    // Survivors behind the removed device are moved forward in the deque, so look devices up again
    // with Find instead of keeping earlier pointers. An unknown GUID removes nothing.
    void Remove(const std::string& guid)
    {
        m_devices.erase(
            std::remove_if(m_devices.begin(), m_devices.end(), [&](const CFakeDevice& d) { return d.m_guid == guid; }),
            m_devices.end());
    }
    bool RegisterObserver(orvane::IAbstractZebDeviceManagerObserver* o) override
    {
        m_observers.push_back(o);
        return true;
    }
    bool UnregisterObserver(orvane::IAbstractZebDeviceManagerObserver* o) override
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), o);
        if (it == m_observers.end())
            return false;
        m_observers.erase(it);
        return true;
    }
    bool GetDeviceList(std::vector<DeviceInfo>& out) override
    {
        // Appends to the caller's vector without clearing it first.
        for (CFakeDevice& d : m_devices)
            out.push_back(d.GetDeviceInfo());
        return true;
    }
    bool GetDeviceInfo(DeviceInfo& out, const std::string& guid) override
    {
        CFakeDevice* d = Find(guid);
        if (!d)
            return false;
        out = d->GetDeviceInfo();
        return true;
    }
    orvane::IAbstractZebDevice* GetDevice(const std::string& guid) override
    {
        // An unknown GUID returns null and leaves the counter alone, so a caller owes a release
        // just for a non-null result.
        CFakeDevice* d = Find(guid);
        if (d)
            ++m_handedOut;
        return d;
    }
    bool GetAllDevices(std::vector<orvane::IAbstractZebDevice*>& out) override
    {
        for (CFakeDevice& d : m_devices) {
            out.push_back(&d);
            ++m_handedOut;
        }
        return true;
    }
    // The pointer is not looked at; a release too many shows as a negative count.
    void ReleaseDevice(orvane::IAbstractZebDevice*) override { --m_handedOut; }
    bool GetDeviceInfoByUserID(DeviceInfo& out, int login) override
    {
        for (CFakeDevice& d : m_devices) {
            // Offline devices share the login -1, so asking for -1 finds nothing instead of the
            // first offline device.
            if (d.m_userId == login && login != -1) {
                out = d.GetDeviceInfo();
                return true;
            }
        }
        return false;
    }
    bool GetSubDevices(std::vector<CardReaderInfo>&, const std::string&) override { return false; }
    bool GetDeviceDoors(std::vector<DoorInfo>&, const std::string&) override { return false; }
    bool GetDoorInfo(const std::string&, DoorInfo&) override { return false; }
    bool GetCardReaderInfo(const std::string&, CardReaderInfo&) override { return false; }
    bool GetLinkedCameras(int, const std::string&, int, std::vector<int>&) override { return false; }

    std::deque<CFakeDevice> m_devices; // a deque: handed-out pointers stay valid as devices are added
    std::vector<orvane::IAbstractZebDeviceManagerObserver*> m_observers;
    int m_handedOut = 0;
};

} // namespace DoorwardTest
