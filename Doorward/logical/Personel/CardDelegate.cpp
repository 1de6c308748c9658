#include "logical/Personel/CardDelegate.h"

namespace Doorward {

CCardDelegate::CCardDelegate(const CRefPtr<CCard>& card) : m_pCard(card) {}

CCardDelegate::~CCardDelegate() = default;

std::string CCardDelegate::GetCardNo()
{
    return m_pCard ? m_pCard->GetCardNo() : std::string();
}

std::string CCardDelegate::GetCardHolderID()
{
    return m_pCard ? m_pCard->GetCardHolderID() : std::string();
}

std::string CCardDelegate::GetCardID()
{
    return m_pCard ? m_pCard->GetCardID() : std::string();
}

void CCardDelegate::GetValidTime(int64_t& effective, int64_t& expire)
{
    if (m_pCard)
        m_pCard->GetValidTime(effective, expire);
}

// A null observer is refused here: the host reads the answer, and no list operation may
// report success for it.
bool CCardDelegate::RegisterObserver(orvane::ICardObserver* observer)
{
    return m_pCard && observer && m_pCard->RegisterObserver(observer);
}

bool CCardDelegate::UnregisterObserver(orvane::ICardObserver* observer)
{
    return m_pCard && observer && m_pCard->UnregisterObserver(observer);
}

bool CCardDelegate::SyncUnregisterObserver(orvane::ICardObserver* observer)
{
    return m_pCard && observer && m_pCard->SyncUnregisterObserver(observer);
}

void CCardDelegate::FillCardRecord(const CCard& card, orvane::CardRecord& record)
{
    record.CardID = card.GetCardID();
    record.CardHolderID = card.GetCardHolderID();
    record.CardNo = card.GetCardNo();
    record.CardPassword = card.GetCardPassword();
    card.GetValidTime(record.EffectiveDate, record.ExpireDate);
    record.CardIdentifier = card.GetCardIdentifier();
}

} // namespace Doorward
