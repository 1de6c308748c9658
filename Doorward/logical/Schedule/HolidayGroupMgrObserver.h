#pragma once

#include "Viewhub/IBaseObserver.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace Doorward {

// Told by CHolidayGroupMgr, on the notification loop, about every change of the holiday
// groups.
class CHolidayGroupMgrObserver : public orvane::IBaseObserver {
public:
    // The change kinds observers switch on. Only the deletion names the group; the others
    // carry its GUID alone.
    enum OperType : int32_t {
        kModified = 0,
        kAdded = 1,
        kDeleted = 2,
        kAddFailed = 4, // storing a new group failed; the GUID that was tried
    };

    struct Param {
        explicit Param(int32_t operType = kModified) : nOperType(operType) {}

        int32_t nOperType;
        int32_t nReserved = 0;
        std::string strGuid;
        std::string strName; // UTF-8
        int32_t nRow = -1;   // the list position of a deleted group
    };

    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CHolidayGroupMgrObserver() = default;
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CHolidayGroupMgrObserver::Param)
