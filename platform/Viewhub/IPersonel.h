#pragma once

#include "Viewhub/IPersonelObserver.h"
#include "Viewhub/PersonelRecord.h"

#include <string>

namespace orvane {

// One person, served by the module to the host. The host calls by slot, so the order is
// binding. The host owns the object and gives it back through IPersonelManager.
class IPersonel {
public:
    virtual ~IPersonel() {}
    virtual std::string GetPersonelName() = 0;                            // 1
    virtual std::string GetPersonelOrgID() = 0;                           // 2
    virtual std::string GetPersonelEmail() = 0;                           // 3
    virtual std::string GetPersonelCode() = 0;                            // 4
    virtual bool IsOrgnizationShift() = 0;                                // 5
    virtual bool IsJoinAttendance() = 0;                                  // 6
    virtual bool GetPersonelInfo(PersonelRecord& record) = 0;             // 7
    virtual int GetFingerprintCount() = 0;                                // 8
    virtual int GetReserved() = 0;                                        // 9
    virtual bool RegisterObserver(IPersonelObserver* observer) = 0;       // 10
    virtual bool UnregisterObserver(IPersonelObserver* observer) = 0;     // 11
    virtual bool SyncUnregisterObserver(IPersonelObserver* observer) = 0; // 12
};

} // namespace orvane
