#include "logical/Personel/CardManagerDelegate.h"

#include "logical/Personel/CardDelegate.h"
#include "logical/Personel/CardManager.h"

#include "Keel/Singleton.h"
#include "Viewhub/CustomConfigMgr.h"

#include <QString>
#include <QVariant>

#include <new>

namespace Doorward {

namespace {

CCardManager* Store()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

// Appends one record per card, in the store's order.
bool AppendRecords(const std::vector<CRefPtr<CCard>>& found, std::vector<orvane::CardRecord>& cards)
{
    cards.reserve(cards.size() + found.size());
    for (const CRefPtr<CCard>& card : found) {
        orvane::CardRecord record;
        CCardDelegate::FillCardRecord(*card, record);
        cards.push_back(std::move(record));
    }
    return !cards.empty();
}

} // namespace

CCardManagerDelegate::CCardManagerDelegate() = default;
CCardManagerDelegate::~CCardManagerDelegate() = default;

void CCardManagerDelegate::GetCardLimits(int& max, int& count)
{
    // The store's rule, the one its issuing checks: unset or no number gives the default.
    max = Store()->GetCardLimit();
    count = Store()->GetCardCount();
}

bool CCardManagerDelegate::GetAllCardInfos(std::vector<orvane::CardRecord>& cards)
{
    std::vector<CRefPtr<CCard>> found;
    Store()->GetAllCards(found);
    return AppendRecords(found, cards);
}

bool CCardManagerDelegate::GetCardInfosByHolder(std::vector<orvane::CardRecord>& cards, const std::string& personelId)
{
    std::vector<CRefPtr<CCard>> found;
    Store()->GetCardsByHolderID(personelId, found);
    return AppendRecords(found, cards);
}

bool CCardManagerDelegate::GetCardInfoByID(orvane::CardRecord& card, const std::string& cardId)
{
    CRefPtr<CCard> found = Store()->GetCardByID(cardId);
    if (!found)
        return false;
    CCardDelegate::FillCardRecord(*found, card);
    return true;
}

bool CCardManagerDelegate::GetCardInfoByCardNo(orvane::CardRecord& card, const std::string& cardNo)
{
    CRefPtr<CCard> found = Store()->GetCardByCardNo(cardNo);
    if (!found)
        return false;
    CCardDelegate::FillCardRecord(*found, card);
    return true;
}

orvane::IAbstractCard* CCardManagerDelegate::GetCard(const std::string& cardId)
{
    CRefPtr<CCard> found = Store()->GetCardByID(cardId);
    if (!found)
        return nullptr;
    return new (std::nothrow) CCardDelegate(found);
}

bool CCardManagerDelegate::ReleaseCard(orvane::IAbstractCard* card)
{
    if (!card)
        return false;
    delete card;
    return true;
}

bool CCardManagerDelegate::RegisterObserver(orvane::ICardMgrObserver* observer)
{
    return observer && Store()->RegisterObserver(observer);
}

bool CCardManagerDelegate::UnregisterObserver(orvane::ICardMgrObserver* observer)
{
    return observer && Store()->UnregisterObserver(observer);
}

bool CCardManagerDelegate::SyncUnregisterObserver(orvane::ICardMgrObserver* observer)
{
    return observer && Store()->SyncUnregisterObserver(observer);
}

} // namespace Doorward
