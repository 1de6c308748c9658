#pragma once

#include "logical/Personel/Card.h"
#include "logical/RefPtr.h"

#include "Viewhub/IAbstractCard.h"
#include "Viewhub/ICardManager.h"

namespace Doorward {

// One card as the host sees it. The adapter holds a counted reference, so a card deleted from
// the store meanwhile stays readable, with its last values, until the host gives the adapter
// back. Without a card it answers empty texts and false.
class CCardDelegate : public orvane::IAbstractCard {
public:
    explicit CCardDelegate(const CRefPtr<CCard>& card);
    ~CCardDelegate() override;
    CCardDelegate(const CCardDelegate&) = delete;
    CCardDelegate& operator=(const CCardDelegate&) = delete;

    std::string GetCardNo() override;
    std::string GetCardHolderID() override;
    std::string GetCardID() override;
    // Writes nothing without a card.
    void GetValidTime(int64_t& effective, int64_t& expire) override;
    bool RegisterObserver(orvane::ICardObserver* observer) override;
    bool UnregisterObserver(orvane::ICardObserver* observer) override;
    bool SyncUnregisterObserver(orvane::ICardObserver* observer) override;

    // Assigns all seven fields of the record from the card, the password in clear text.
    static void FillCardRecord(const CCard& card, orvane::CardRecord& record);

private:
    CRefPtr<CCard> m_pCard;
};

} // namespace Doorward
