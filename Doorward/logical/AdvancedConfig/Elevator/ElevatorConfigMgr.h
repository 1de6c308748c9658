#pragma once

#include "Keel/Singleton.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

class CElevatorDeviceConfig;

// The floors and relays of every elevator controller the host knows, and which relay serves
// which floor. One lock covers the manager and its entries: the page's pooled jobs hold it
// (Lock) for their whole run, so a device notice waits for them.
class CElevatorConfigMgr {
    friend class Keel::CSingleton<CElevatorConfigMgr>;

public:
    ~CElevatorConfigMgr();
    void Init();
    void UnInit();
    bool IsInit() const { return m_bInit; }
    CElevatorDeviceConfig* GetDeviceConfig(const std::string& device);
    bool AddDevice(const std::string& device);
    bool RemoveDevice(const std::string& device);
    bool RestoreDefault(const std::string& device);
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_lock); }

private:
    CElevatorConfigMgr();

    std::recursive_mutex m_lock;
    std::map<std::string, std::unique_ptr<CElevatorDeviceConfig>> m_devices;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    bool m_bInit = false;
};

} // namespace Doorward
