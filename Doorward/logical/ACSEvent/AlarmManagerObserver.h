#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>

namespace Doorward {

// Told by CAlarmManager, on the notification loop, how searches and stores went.
class IAlarmManagerObserver : public orvane::IBaseObserver {
public:
    enum NoticeType : int32_t {
        kSearchFinished = 0, // iError 0 database search (3 with a file unread), 2 device search, 1 device status 3
        kSearchFailed = 1,
        kDeviceRecord = 3, // one record of a running page-mode device search
        kEventStored = 4,
        kEventStoreFailed = 5,
    };

    struct Param {
        int32_t iType = 0;
        int32_t iError = 0;
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~IAlarmManagerObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::IAlarmManagerObserver::Param)
