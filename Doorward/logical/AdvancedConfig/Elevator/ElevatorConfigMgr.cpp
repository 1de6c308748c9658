/*
 * Keeps one CElevatorDeviceConfig per device GUID and guards the map and the entries with a single
 * recursive lock, which each entry receives by reference. Init fills the map from the host's
 * device list, AddDevice and RemoveDevice change it one device at a time, and RestoreDefault works
 * only after a completed Init. Pointers from GetDeviceConfig belong to the map and end with
 * RemoveDevice or UnInit, so a caller must hold Lock() for as long as it uses one.
 */
#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"

#include "logical/HostPointerHolder.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/Database/AdvancedConfig/FloorRelaySession.h"

#include <vector>

namespace Doorward {

CElevatorConfigMgr::CElevatorConfigMgr() = default;

CElevatorConfigMgr::~CElevatorConfigMgr()
{
    // At exit the host's device manager may be gone already: its objects are not given back.
    for (auto& d : m_devices)
        d.second.release();
}

void CElevatorConfigMgr::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_bInit)
        return;
    m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    // m_bInit stays false when the host has no device manager yet, so a later Init tries again.
    if (!m_pDeviceManager)
        return;
    std::vector<orvane::IAbstractZebDevice*> devices;
    m_pDeviceManager->GetAllDevices(devices);
    for (orvane::IAbstractZebDevice* d : devices) {
        const std::string guid = d->GetDeviceGUID();
        auto entry = std::make_unique<CElevatorDeviceConfig>(d, m_pDeviceManager, m_lock);
        // Load takes the same mutex again on this thread, which is why it has to be recursive.
        entry->Load();
        m_devices.emplace(guid, std::move(entry));
    }
    m_bInit = true;
}

void CElevatorConfigMgr::UnInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bInit)
        return;
    m_devices.clear();
    m_bInit = false;
}

CElevatorDeviceConfig* CElevatorConfigMgr::GetDeviceConfig(const std::string& device)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_devices.find(device);
    return it == m_devices.end() ? nullptr : it->second.get();
}

bool CElevatorConfigMgr::AddDevice(const std::string& device)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_devices.find(device);
    if (it != m_devices.end()) {
        // A known device is reloaded in place, so pointers to its entry stay valid.
        it->second->Load();
        return true;
    }
    m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!m_pDeviceManager)
        return false;
    orvane::IAbstractZebDevice* d = m_pDeviceManager->GetDevice(device);
    if (!d)
        return false;
    // Another kind of device is given back and still counts as success; false means that the
    // device manager or the device was not found.
    if (!d->GetCapabilities().IsElevatorController) {
        m_pDeviceManager->ReleaseDevice(d);
        return true;
    }
    auto entry = std::make_unique<CElevatorDeviceConfig>(d, m_pDeviceManager, m_lock);
    entry->Load();
    m_devices.emplace(device, std::move(entry));
    return true;
}

bool CElevatorConfigMgr::RemoveDevice(const std::string& device)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    bool ok = false;
    // The deletion is asked for even when the device has no entry; the result tells only whether
    // an entry was held.
    FloorRelaySession::DeleteFloorRelayByDeviceGUID(device, ok);
    return m_devices.erase(device) > 0;
}

bool CElevatorConfigMgr::RestoreDefault(const std::string& device)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_bInit)
        return false;
    const auto it = m_devices.find(device);
    if (it == m_devices.end())
        return false;
    it->second->RestoreDefault();
    return true;
}

} // namespace Doorward
