#include "Doorward.h"

#include "AccessControllerAppUI.h"
#include "HostPointerHolder.h"
#include "controller/DBOperation/AbstractDBOperation.h"

namespace Doorward {

std::string CDoorward::GetPluginName()
{
    return "Doorward";
}

void CDoorward::SetGroupManager(void* groupManager)
{
    CHostPointerHolder::Instance()->SetGroupManager(groupManager);
}

void CDoorward::SetHostInterface4(void* configSource)
{
    CHostPointerHolder::Instance()->SetHostInterface4(configSource);
}

void CDoorward::SetDeviceManager(orvane::IAbstractZebDeviceManager* dm)
{
    CHostPointerHolder::Instance()->SetDeviceManager(dm);
}

orvane::IAbstractDBOperation* CDoorward::GetDBOperation()
{
    return m_pDBOperation;
}

bool CDoorward::Init()
{
    // The database check, the stores and the delegates join start-up with their subsystems;
    // until then the module does not start.
    return false;
}

void CDoorward::Uninit()
{
}

orvane::IAbstractAppAccessControlUI* CDoorward::CreateAppUI()
{
    // The host holds one facade at a time; a second create replaces and frees the first.
    delete m_pAppUI;
    m_pAppUI = new CAccessControllerAppUI();
    return m_pAppUI;
}

void CDoorward::DestroyAppUI()
{
    delete m_pAppUI;
    m_pAppUI = nullptr;
}

orvane::IAbstractAppAccessControlUI* CDoorward::GetAppUI()
{
    return m_pAppUI;
}

} // namespace Doorward
