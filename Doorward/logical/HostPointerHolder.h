#pragma once

#include "Keel/Singleton.h"

namespace orvane {
class IAbstractZebDeviceManager;
class IOrgnizationManagerEx;
} // namespace orvane

namespace Doorward {

// Keeps the interface pointers the host hands over. The host sets them on the GUI thread
// before Init; other threads only read, so no lock is taken.
class CHostPointerHolder : public Keel::CSingleton<CHostPointerHolder> {
    friend class Keel::CSingleton<CHostPointerHolder>;

public:
    orvane::IAbstractZebDeviceManager* GetDeviceManager() const { return m_pDeviceManager; }
    void SetDeviceManager(orvane::IAbstractZebDeviceManager* p) { m_pDeviceManager = p; }

    void* GetGroupManager() const { return m_pGroupManager; }
    void SetGroupManager(void* p) { m_pGroupManager = p; }

    orvane::IOrgnizationManagerEx* GetOrgnizationManager() const { return m_pOrgnizationManager; }
    void SetOrgnizationManager(orvane::IOrgnizationManagerEx* p) { m_pOrgnizationManager = p; }

    void* GetHostInterface4() const { return m_pHostInterface4; }
    void SetHostInterface4(void* p) { m_pHostInterface4 = p; }

private:
    CHostPointerHolder() = default;

    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    void* m_pGroupManager = nullptr;
    orvane::IOrgnizationManagerEx* m_pOrgnizationManager = nullptr;
    void* m_pHostInterface4 = nullptr;
};

} // namespace Doorward
