#pragma once

#include "Viewhub/IOrgnizationManagerEx.h"

namespace Doorward {

// The module's organisation tree as the host sees it. Stateless: every call goes to the
// organisation and person stores. Created by start-up, registered with the host controller
// (and kept by the host-pointer holder) and deleted by shut-down.
class COrgnizationManagerDelegate : public orvane::IOrgnizationManagerEx {
public:
    COrgnizationManagerDelegate();
    ~COrgnizationManagerDelegate() override;
    COrgnizationManagerDelegate(const COrgnizationManagerDelegate&) = delete;
    COrgnizationManagerDelegate& operator=(const COrgnizationManagerDelegate&) = delete;

    // The direct children's records. An empty parent id names no organisation's children:
    // nothing is appended, and the answer is true.
    bool GetSubOrgnizationInfos(std::vector<orvane::OrgnizationInfo>& infos, const std::string& parentId) override;
    bool GetOrgnizationInfo(orvane::OrgnizationInfo& info, const std::string& orgId) override;
    bool GetRootOrgnizationInfo(orvane::OrgnizationInfo& info) override;
    // Short form, following the organisations' member lists: the members of every
    // organisation below come first (depth first), the organisation's own last.
    bool GetOrgnizationPersonelInfos(std::vector<orvane::PersonelRecord>& records, const std::string& orgId,
                                     bool withSub) override;
    // The first organisation, in the store's order, whose member list holds the id exactly.
    bool GetPersonelOrgnizationInfo(orvane::OrgnizationInfo& info, const std::string& personelId) override;
    std::string GetOrgnizationPath(const std::string& orgId) override;
    // A new adapter the host owns, or null; a non-empty parent id limits the search to its
    // children.
    orvane::IOrgnizationEx* GetOrgnization(const std::string& orgId, const std::string& parentId) override;
    bool ReleaseOrgnization(orvane::IOrgnizationEx* orgnization) override;
    bool RegisterObserver(orvane::IOrgnizationManagerExObserver* observer) override;
    bool UnregisterObserver(orvane::IOrgnizationManagerExObserver* observer) override;
    bool SyncUnregisterObserver(orvane::IOrgnizationManagerExObserver* observer) override;
};

} // namespace Doorward
