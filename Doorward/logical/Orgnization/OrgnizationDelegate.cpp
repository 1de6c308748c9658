#include "logical/Orgnization/OrgnizationDelegate.h"

namespace Doorward {

COrgnizationDelegate::COrgnizationDelegate(const CRefPtr<COrgnization>& orgnization) : m_pOrgnization(orgnization) {}

COrgnizationDelegate::~COrgnizationDelegate() = default;

std::string COrgnizationDelegate::GetOrgID()
{
    return m_pOrgnization ? m_pOrgnization->GetOrgID() : std::string();
}

// The number is the organisation's table ID, which the entity keeps as its row number.
int COrgnizationDelegate::GetOrgNumber()
{
    return m_pOrgnization ? m_pOrgnization->GetRowNumber() : -1;
}

std::string COrgnizationDelegate::GetParentID()
{
    return m_pOrgnization ? m_pOrgnization->GetParentID() : std::string();
}

std::string COrgnizationDelegate::GetOrgName()
{
    return m_pOrgnization ? m_pOrgnization->GetOrgName() : std::string();
}

std::string COrgnizationDelegate::GetEmptyString()
{
    return std::string();
}

int COrgnizationDelegate::GetOrgLevel()
{
    return m_pOrgnization ? m_pOrgnization->GetOrgLevel() : -1;
}

int COrgnizationDelegate::GetOrgIndex()
{
    return m_pOrgnization ? m_pOrgnization->GetOrgIndex() : 0;
}

// A null observer is refused here: the host reads the answer, and no list operation may
// report success for it.
bool COrgnizationDelegate::RegisterObserver(orvane::IOrgnizationExObserver* observer)
{
    return m_pOrgnization && observer && m_pOrgnization->RegisterObserver(observer);
}

bool COrgnizationDelegate::UnregisterObserver(orvane::IOrgnizationExObserver* observer)
{
    return m_pOrgnization && observer && m_pOrgnization->UnregisterObserver(observer);
}

bool COrgnizationDelegate::SyncUnregisterObserver(orvane::IOrgnizationExObserver* observer)
{
    return m_pOrgnization && observer && m_pOrgnization->SyncUnregisterObserver(observer);
}

} // namespace Doorward
