#pragma once

#include "Viewhub/IAbstractCard.h"
#include "Viewhub/ICardMgrObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

// One card as the host receives it; the password is in clear text.
struct CardRecord {
    std::string CardID;
    std::string CardHolderID;
    std::string CardNo;
    std::string CardPassword;
    int64_t EffectiveDate = 0;
    int64_t ExpireDate = 0;
    std::string CardIdentifier;
};

// The module's cards, served to the host. The host calls by slot, so the order is binding.
// The lists append and answer whether the vector is non-empty afterwards.
class ICardManager {
public:
    virtual ~ICardManager() {}
    virtual void GetCardLimits(int& max, int& count) = 0;                                                 // 1
    virtual bool GetAllCardInfos(std::vector<CardRecord>& cards) = 0;                                     // 2
    virtual bool GetCardInfosByHolder(std::vector<CardRecord>& cards, const std::string& personelId) = 0; // 3
    virtual bool GetCardInfoByID(CardRecord& card, const std::string& cardId) = 0;                        // 4
    virtual bool GetCardInfoByCardNo(CardRecord& card, const std::string& cardNo) = 0;                    // 5
    virtual IAbstractCard* GetCard(const std::string& cardId) = 0;                                        // 6
    virtual bool ReleaseCard(IAbstractCard* card) = 0;                                                    // 7
    virtual bool RegisterObserver(ICardMgrObserver* observer) = 0;                                        // 8
    virtual bool UnregisterObserver(ICardMgrObserver* observer) = 0;                                      // 9
    virtual bool SyncUnregisterObserver(ICardMgrObserver* observer) = 0;                                  // 10
};

} // namespace orvane
