#pragma once

#include "logical/HostPointerHolder.h"

#include "Viewhub/IAbstractZebDeviceManager.h"

namespace Doorward {

// A log's registration with the host's device list: made with the manager the host holds at
// Start (none when it holds none), and taken back from that same manager only while it is still
// the host's.
class CHostDeviceWatch {
public:
    void Start(orvane::IAbstractZebDeviceManagerObserver* observer)
    {
        orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
        m_pManager = devices && devices->RegisterObserver(observer) ? devices : nullptr;
    }
    void Stop(orvane::IAbstractZebDeviceManagerObserver* observer)
    {
        if (m_pManager && m_pManager == CHostPointerHolder::Instance()->GetDeviceManager())
            m_pManager->UnregisterObserver(observer);
        m_pManager = nullptr;
    }

private:
    orvane::IAbstractZebDeviceManager* m_pManager = nullptr;
};

} // namespace Doorward
