#pragma once

#include "Viewhub/ICardObserver.h"

#include <cstdint>
#include <string>

namespace orvane {

// One card, served by the module to the host. The host calls by slot, so the order is binding.
// The host owns the object and gives it back through ICardManager::ReleaseCard.
class IAbstractCard {
public:
    virtual ~IAbstractCard() {}
    virtual std::string GetCardNo() = 0;                                // 1
    virtual std::string GetCardHolderID() = 0;                          // 2
    virtual std::string GetCardID() = 0;                                // 3
    virtual void GetValidTime(int64_t& effective, int64_t& expire) = 0; // 4
    virtual bool RegisterObserver(ICardObserver* observer) = 0;         // 5
    virtual bool UnregisterObserver(ICardObserver* observer) = 0;       // 6
    virtual bool SyncUnregisterObserver(ICardObserver* observer) = 0;   // 7
};

} // namespace orvane
