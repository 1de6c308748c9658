#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace orvane {

// Watches the set of cards. Notices arrive on the notification loop's thread.
class ICardMgrObserver : public IBaseObserver {
public:
    enum ChangeType {
        CardAdded = 1,
        CardDeleted = 2,
        CardNoChanged = 3,
    };

    struct Param {
        int32_t iChangeType = 0;
        std::string strCardID;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~ICardMgrObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::ICardMgrObserver::Param)
