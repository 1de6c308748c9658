#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Doorward {

// Told by CWeekPlanMgr, on the notification loop, about every change of the week plans.
class CWeekPlanMgrObserver : public orvane::IBaseObserver {
public:
    // The change kinds observers switch on.
    enum OperType : int32_t {
        kModified = 0,
        kAdded = 1,
        kDeleted = 2,
        kLoaded = 3,    // the list was read at start; GUID and name empty
        kAddFailed = 4, // storing a new week plan failed; the GUID that was tried
    };

    struct Param {
        explicit Param(int32_t operType = kModified) : nOperType(operType) {}

        int32_t nOperType;
        int32_t nReserved = 0;
        std::string strGuid;
        std::string strName; // UTF-8
        int32_t nRow = -1;   // the list position of a deleted week plan
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CWeekPlanMgrObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CWeekPlanMgrObserver::Param)
