#pragma once

#include "Viewhub/ICardManager.h"

namespace Doorward {

// The module's cards as the host sees them. Stateless: every call goes to the card store.
// Created by start-up, registered with the host controller and deleted by shut-down.
class CCardManagerDelegate : public orvane::ICardManager {
public:
    CCardManagerDelegate();
    ~CCardManagerDelegate() override;
    CCardManagerDelegate(const CCardManagerDelegate&) = delete;
    CCardManagerDelegate& operator=(const CCardManagerDelegate&) = delete;

    // max: the host's custom value 29 as a number (0 when it is none), 50000 when unset.
    void GetCardLimits(int& max, int& count) override;
    bool GetAllCardInfos(std::vector<orvane::CardRecord>& cards) override;
    bool GetCardInfosByHolder(std::vector<orvane::CardRecord>& cards, const std::string& personelId) override;
    bool GetCardInfoByID(orvane::CardRecord& card, const std::string& cardId) override;
    bool GetCardInfoByCardNo(orvane::CardRecord& card, const std::string& cardNo) override;
    // A new adapter the host owns, or null.
    orvane::IAbstractCard* GetCard(const std::string& cardId) override;
    bool ReleaseCard(orvane::IAbstractCard* card) override;
    bool RegisterObserver(orvane::ICardMgrObserver* observer) override;
    bool UnregisterObserver(orvane::ICardMgrObserver* observer) override;
    bool SyncUnregisterObserver(orvane::ICardMgrObserver* observer) override;
};

} // namespace Doorward
