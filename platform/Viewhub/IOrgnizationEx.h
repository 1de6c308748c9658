#pragma once

#include "Viewhub/IOrgnizationExObserver.h"

#include <string>

namespace orvane {

// One organisation, served by the module to the host. The host calls by slot, so the order is
// binding. The host owns the object and gives it back through IOrgnizationManagerEx.
class IOrgnizationEx {
public:
    virtual ~IOrgnizationEx() {}
    virtual std::string GetOrgID() = 0;                                        // 1
    virtual int GetOrgNumber() = 0;                                            // 2
    virtual std::string GetParentID() = 0;                                     // 3
    virtual std::string GetOrgName() = 0;                                      // 4
    virtual std::string GetEmptyString() = 0;                                  // 5
    virtual int GetOrgLevel() = 0;                                             // 6
    virtual int GetOrgIndex() = 0;                                             // 7
    virtual bool RegisterObserver(IOrgnizationExObserver* observer) = 0;       // 8
    virtual bool UnregisterObserver(IOrgnizationExObserver* observer) = 0;     // 9
    virtual bool SyncUnregisterObserver(IOrgnizationExObserver* observer) = 0; // 10
};

} // namespace orvane
