/*
 * Declares the abstract interface through which the host hands a Qt plugin the host's objects and
 * drives it. Pointers come in through the setters, Init and Uninit bracket the plugin's work, and
 * three slots create, destroy and return its user interface. The interface identifier at the end
 * is what Qt compares when it casts a loaded plugin object.
 */
#pragma once

#include <QtPlugin>
#include <string>

namespace orvane {

class IAbstractZebDeviceManager;
class IAbstractDBOperation;
class IAbstractAppAccessControlUI;

// The host's plugin interface. The host calls by slot, so the order below is binding and
// every slot must exist; the setters each take exactly one pointer, also the ignored ones.
class IClientAppPluginAPI {
public:
    virtual ~IClientAppPluginAPI() {}
    virtual std::string GetPluginName() = 0;                          // 1
    // An untyped pointer carries no check, so the implementation must cast it back to exactly the
    // type the host passed.
    virtual void SetGroupManager(void* groupManager) = 0;             // 2
    virtual void SetHostInterface3(void* p) = 0;                      // 3
    virtual void SetHostInterface4(void* configSource) = 0;           // 4
    virtual void SetHostInterface5(void* p) = 0;                      // 5
    virtual void SetHostInterface6(void* p) = 0;                      // 6
    virtual void SetDeviceManager(IAbstractZebDeviceManager* dm) = 0; // 7
    virtual void SetHostInterface8(void* p) = 0;                      // 8
    virtual void SetHostInterface9(void* p) = 0;                      // 9
    virtual void SetHostInterface10(void* p) = 0;                     // 10
    virtual void SetHostInterface11(void* p) = 0;                     // 11
    virtual void SetHostInterface12(void* p) = 0;                     // 12
    virtual IAbstractDBOperation* GetDBOperation() = 0;               // 13
    virtual bool Init() = 0;                                          // 14
    virtual void Uninit() = 0;                                        // 15
    virtual IAbstractAppAccessControlUI* CreateAppUI() = 0;           // 16
    virtual void DestroyAppUI() = 0;                                  // 17
    virtual IAbstractAppAccessControlUI* GetAppUI() = 0;              // 18
};

} // namespace orvane

// Host and plugin must hold the same string: qobject_cast compares it and yields null on a
// difference.
#define ORVANE_CLIENT_APP_PLUGIN_IID "com.orvane.IClientAppPluginAPI/1.1.3"
Q_DECLARE_INTERFACE(orvane::IClientAppPluginAPI, ORVANE_CLIENT_APP_PLUGIN_IID)
