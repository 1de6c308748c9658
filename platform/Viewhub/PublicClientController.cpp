#include "Viewhub/PublicClientController.h"

#include "Viewhub/OrgnizationExModel.h"

template class TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

CPublicClientController::CPublicClientController(QObject* parent) : QObject(parent) {}

CPublicClientController::~CPublicClientController() = default;

void CPublicClientController::SetOrgnizationExManager(orvane::IOrgnizationManagerEx* manager)
{
    m_pOrgnizationManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetPersonelManager(orvane::IPersonelManager* manager)
{
    m_pPersonelManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetCardManager(orvane::ICardManager* manager)
{
    m_pCardManager.store(manager, std::memory_order_release);
}

void CPublicClientController::SetAlarmManager(orvane::IAbstractAcsAlarmManager* manager)
{
    m_pAlarmManager.store(manager, std::memory_order_release);
}

orvane::IOrgnizationManagerEx* CPublicClientController::GetOrgnizationExManager() const
{
    return m_pOrgnizationManager.load(std::memory_order_acquire);
}

orvane::IPersonelManager* CPublicClientController::GetPersonelManager() const
{
    return m_pPersonelManager.load(std::memory_order_acquire);
}

orvane::ICardManager* CPublicClientController::GetCardManager() const
{
    return m_pCardManager.load(std::memory_order_acquire);
}

orvane::IAbstractAcsAlarmManager* CPublicClientController::GetAlarmManager() const
{
    return m_pAlarmManager.load(std::memory_order_acquire);
}

void CPublicClientController::SetZebDeviceManager(orvane::IAbstractZebDeviceManager* manager)
{
    m_pDeviceManager.store(manager, std::memory_order_release);
}

orvane::IAbstractZebDeviceManager* CPublicClientController::GetZebDeviceManager() const
{
    return m_pDeviceManager.load(std::memory_order_acquire);
}

void CPublicClientController::SetCardLogSearchFinished()
{
    m_nCardLogSearchFinished.fetch_add(1, std::memory_order_relaxed);
}

int CPublicClientController::GetCardLogSearchFinishedCount() const
{
    return m_nCardLogSearchFinished.load(std::memory_order_relaxed);
}

bool CPublicClientController::CheckAcsOperRight(int, int right, QWidget*, int)
{
    return !m_setRefusedRights.contains(right);
}

Viewhub::COrgnizationExModel* CPublicClientController::GetOrgnizationModel()
{
    return new Viewhub::COrgnizationExModel(m_pOrgnizationManager.load());
}

void CPublicClientController::SetAcsOperRight(int right, bool granted)
{
    if (granted)
        m_setRefusedRights.remove(right);
    else
        m_setRefusedRights.insert(right);
}
