#pragma once

#include <QObject>

#include "Viewhub/IClientAppPluginAPI.h"

namespace Doorward {

class CAccessControllerAppUI;
class COrgnizationManagerDelegate;
class CPersonelManagerDelegate;
class CCardManagerDelegate;
class CAbstractDBOperation;

// The plugin object the host loads. It owns the app UI, the three data delegates and the
// database-operation object, and releases them only through Uninit and DestroyAppUI.
class CDoorward : public QObject, public orvane::IClientAppPluginAPI {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Doorward")
    Q_INTERFACES(orvane::IClientAppPluginAPI)

public:
    CDoorward() = default;
    ~CDoorward() override = default;

    std::string GetPluginName() override;
    void SetGroupManager(void* groupManager) override;
    void SetHostInterface3(void*) override {}
    void SetHostInterface4(void* configSource) override;
    void SetHostInterface5(void*) override {}
    void SetHostInterface6(void*) override {}
    void SetDeviceManager(orvane::IAbstractZebDeviceManager* dm) override;
    void SetHostInterface8(void*) override {}
    void SetHostInterface9(void*) override {}
    void SetHostInterface10(void*) override {}
    void SetHostInterface11(void*) override {}
    void SetHostInterface12(void*) override {}
    orvane::IAbstractDBOperation* GetDBOperation() override;
    bool Init() override;
    void Uninit() override;
    orvane::IAbstractAppAccessControlUI* CreateAppUI() override;
    void DestroyAppUI() override;
    orvane::IAbstractAppAccessControlUI* GetAppUI() override;

private:
    CAccessControllerAppUI* m_pAppUI = nullptr;
    COrgnizationManagerDelegate* m_pOrgnizationDelegate = nullptr;
    CPersonelManagerDelegate* m_pPersonelDelegate = nullptr;
    CCardManagerDelegate* m_pCardDelegate = nullptr;
    CAbstractDBOperation* m_pDBOperation = nullptr;
};

} // namespace Doorward
