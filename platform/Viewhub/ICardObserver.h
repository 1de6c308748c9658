#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace orvane {

// Watches one card. Notices arrive on the notification loop's thread.
class ICardObserver : public IBaseObserver {
public:
    enum ChangeType {
        CardNoChanged = 1,
        CardTypeChanged = 2,
        PasswordChanged = 3,
        ValidTimeChanged = 4,
        FingersChanged = 5,
        BindFaceChanged = 6,
        MaxCardTimesChanged = 7,
        CardStatusChanged = 8,
    };

    struct Param {
        int32_t iChangeType = 0;
        std::string strValue; // the new number (1) or password (3), else empty
        std::string strCardID;
        int32_t iCardType = 1;       // the new type (2)
        int64_t tmEffectiveDate = 0; // the dates after the change (4)
        int64_t tmExpireDate = 0;
        int32_t iMaxCardTimes = 0; // (7)
        bool bCardStatus = false;  // true: reported lost (8)
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~ICardObserver() = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::ICardObserver::Param)
