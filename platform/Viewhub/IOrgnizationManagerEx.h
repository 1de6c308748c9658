/*
 * Declares the abstract tree of organisations, which the host walks by string ids: it starts from
 * the root, asks for children by parent id, and looks up single organisations, their persons and
 * their path. Plain records are filled into the caller's storage, while organisation objects are
 * lent out and must come back. Observers hear of changes to the tree as a whole.
 */
#pragma once

#include "Viewhub/IOrgnizationEx.h"
#include "Viewhub/IOrgnizationManagerExObserver.h"
#include "Viewhub/OrgnizationInfo.h"
#include "Viewhub/PersonelRecord.h"

#include <string>
#include <vector>

namespace orvane {

// The module's organisation tree, served to the host. The host calls by slot, so the order is
// binding. The lists append and answer whether the vector is non-empty afterwards.
class IOrgnizationManagerEx {
public:
    virtual ~IOrgnizationManagerEx() {}
    // Because the answer looks at the whole vector, one passed in with two old entries yields true
    // even for a childless parent; start with an empty vector to learn about this call alone.
    virtual bool GetSubOrgnizationInfos(std::vector<OrgnizationInfo>& infos, const std::string& parentId) = 0; // 1
    virtual bool GetOrgnizationInfo(OrgnizationInfo& info, const std::string& orgId) = 0;                      // 2
    virtual bool GetRootOrgnizationInfo(OrgnizationInfo& info) = 0;                                            // 3
    virtual bool GetOrgnizationPersonelInfos(std::vector<PersonelRecord>& records, const std::string& orgId,
                                             bool withSub) = 0;                                        // 4
    virtual bool GetPersonelOrgnizationInfo(OrgnizationInfo& info, const std::string& personelId) = 0; // 5
    virtual std::string GetOrgnizationPath(const std::string& orgId) = 0;                              // 6
    virtual IOrgnizationEx* GetOrgnization(const std::string& orgId, const std::string& parentId) = 0; // 7
    virtual bool ReleaseOrgnization(IOrgnizationEx* orgnization) = 0;                                  // 8
    virtual bool RegisterObserver(IOrgnizationManagerExObserver* observer) = 0;                        // 9
    virtual bool UnregisterObserver(IOrgnizationManagerExObserver* observer) = 0;                      // 10
    virtual bool SyncUnregisterObserver(IOrgnizationManagerExObserver* observer) = 0;                  // 11
};

} // namespace orvane
