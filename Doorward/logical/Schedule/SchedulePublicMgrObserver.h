#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Doorward {

// Told by CSchedulePublicMgr, on the notification loop, about every change of the schedule
// templates. The numbering of the kinds is the templates' own.
class CSchedulePublicMgrObserver : public orvane::IBaseObserver {
public:
    enum OperType : int32_t {
        kAdded = 0,
        kDeleted = 1,
        kModified = 2,
        kAddFailed = 4, // storing a new template failed; the GUID that was tried
    };

    struct Param {
        explicit Param(int32_t operType = kAdded) : nOperType(operType) {}

        int32_t nOperType;
        int32_t nReserved = 0;
        std::string strGuid;
        std::string strName; // UTF-8
        int32_t nRow = -1;   // the list position of a deleted template
        int32_t nIndex = -1; // the template's number; -1 when none was stored
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CSchedulePublicMgrObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CSchedulePublicMgrObserver::Param)
