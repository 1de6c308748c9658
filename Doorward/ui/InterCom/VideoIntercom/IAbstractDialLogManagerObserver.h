#pragma once

#include "Viewhub/IBaseObserver.h"

#include <string>

namespace Doorward {

// Told by CDialLogManager, on the notification loop, that a call record was added to or
// cleared from the live call log.
class IAbstractDialLogManagerObserver : public orvane::IBaseObserver {
public:
    enum Kind : int { kAdded = 0, kCleared = 1 };

    struct Param {
        int nType = kAdded;
        std::string strGUIID;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IAbstractDialLogManagerObserver() = default;
};

} // namespace Doorward
