#pragma once

#include "logical/ObserverableWrap.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/RefPtr.h"

#include "Keel/Singleton.h"
#include "Viewhub/IOrgnizationManagerExObserver.h"

#include <boost/thread/shared_mutex.hpp>

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Doorward {

// The process-wide store of the organisation tree: every organisation by OrgID, in loading
// order, and under its parent. Reached as Keel::CSingleton<COrgnizationManager>::Instance().
//
// The tree may hold cycles read from the database: every walk keeps the organisations it has
// met, and a move under an organisation's own subtree is refused. The tree lock is never held
// across a step of a walk; a change opens its database bracket before taking it.
class COrgnizationManager : public CObserverableWrap<COrgnizationManager, orvane::IOrgnizationManagerExObserver> {
    friend class Keel::CSingleton<COrgnizationManager>;

public:
    // The deepest level an organisation may have; the root is level 1.
    static constexpr int kMaxOrgLevel = 10;

    // Loads the tree, each organisation with its persons and bound devices; posts nothing.
    void Init();
    // Forgets the whole tree and every observer, so a later Init starts from nothing.
    void UnInit();

    // The new organisation or null. With notice it takes the smallest free OrgIndex and the
    // next table ID; without (batch adds) both come from the in-memory counters.
    CRefPtr<COrgnization> AddOrgnization(const std::string& orgName, const std::string& orgParentId,
                                         const std::string& orgRemark, int orgLevel, bool withNotice);
    // Deletes the organisation and its whole subtree, deepest first. An organisation whose
    // child could not be deleted stays (and the answer is false).
    bool DeleteOrgnization(const std::string& orgId, const std::string& orgParentId);
    bool DeleteOneOrgnization(const std::string& orgId);
    // Relinks the organisation under a new parent in the tree (its own parent is set by the
    // caller afterwards). False, with nothing changed, when the new parent is the organisation
    // itself or lies in its subtree.
    bool ChangeOrgnizationParent(const std::string& newParentId, const CRefPtr<COrgnization>& orgnization);
    // Moves the organisation with its subtree under newParentId, whose level is parentLevel, as
    // one unit of work: its parent and every level of the subtree in one store transaction, and
    // once that stood, the child lists and the organisations in memory. False, with nothing
    // changed, when the organisation is unknown, the new parent is the organisation or lies in
    // its subtree, or the transaction did not stand.
    bool MoveOrgnization(const std::string& orgId, const std::string& newParentId, int parentLevel);
    // Sets the four attributes of a known organisation; a parent inside its own subtree is
    // left unchanged. The tree is not relinked.
    void ModifyOrgnization(const std::string& orgId, const std::string& orgName, const std::string& orgParentId,
                           const std::string& orgRemark, int orgLevel);

    // With a parent, only that parent's children are searched.
    CRefPtr<COrgnization> FindOrgnization(const std::string& orgId, const std::string& orgParentId) const;
    CRefPtr<COrgnization> FindOrgnizationByName(const std::string& orgName, const std::string& orgParentId) const;
    CRefPtr<COrgnization> FindOrgnizationByNameAndParent(const std::string& orgParentId,
                                                         const std::string& orgName) const;
    CRefPtr<COrgnization> FindOrgnizationByOutDoorDev(const std::string& deviceId) const;
    CRefPtr<COrgnization> FindOrgnizationByPersonel(const std::string& personelId) const;
    bool GetOrgnizationInfoByPersonel(const std::string& personelId, OrgnizationInfo& info) const;
    bool IsOrgnizationExist(const std::string& orgId) const;
    bool GetOrgnizationInfo(const std::string& orgId, OrgnizationInfo& info) const;
    bool GetRootOrgnizationInfo(OrgnizationInfo& info) const;
    // Replaces the vector with the children; true when there is one at least.
    bool GetChildOrgnizations(const std::string& orgId, std::vector<CRefPtr<COrgnization>>& children) const;
    // Appends the direct children's records; true when the vector is non-empty afterwards.
    bool GetSubOrgnizationInfos(const std::string& orgId, std::vector<OrgnizationInfo>& infos) const;
    // Appends every descendant's record, depth first.
    void GetAllSubOrgnizationInfo(const std::string& orgId, std::vector<OrgnizationInfo>& infos) const;
    // Replaces the vector with every organisation, in loading order.
    void GetAllOrgnizations(std::vector<CRefPtr<COrgnization>>& orgnizations) const;
    void GetAllOrgnizationInfos(std::vector<OrgnizationInfo>& infos) const;
    // Names from the top ancestor down, joined by "/".
    std::string GetOrgnizationPath(const std::string& orgId) const;
    std::string GetOrgnizationPathWithIDs(const std::string& orgId, std::string& idPath) const;
    // Raises level to the deepest OrgLevel of the subtree.
    void GetMaxSubTreeLevel(const std::string& orgId, int& level) const;
    // Rewrites the subtree's levels below parentLevel.
    void SetSubTreeLevel(const std::string& orgId, int parentLevel);
    bool HasPersonelInSubTree(const std::string& orgId, const std::string& orgParentId) const;
    // The smallest OrgIndex from 1 up that no organisation uses.
    int GetNextOrgIndex() const;
    void GetBindOutDoorDevGuids(std::vector<std::string>& deviceIds) const;
    // Posts state 2 when first is set, else 3 when second is set, else 4.
    void PostManagerState(bool first, bool second);
    // Begins (true) or commits (false) one transaction around many changes; begins nest.
    // True when the bracket began, or at its end when the batch was committed.
    bool BatchOperate(bool begin);

private:
    COrgnizationManager();
    ~COrgnizationManager();

    using OrgPtr = CRefPtr<COrgnization>;
    using OrgList = std::vector<OrgPtr>;

    OrgList CopyChildren(const std::string& orgId) const;
    // With the lock held: whether target is orgId or one of its descendants.
    bool InSubTreeLocked(const std::string& orgId, const std::string& target) const;
    static constexpr int kRollbackOrder = 25;
    // After a failed batch: memory becomes the table again, with a notice per difference.
    void Resync();
    void LinkLocked(const OrgPtr& org);
    // With the lock held: the lowest index from 1 up that no organisation holds or has reserved.
    int NextOrgIndexLocked() const;
    void UnlinkLocked(const OrgPtr& org, const std::string& parentId);
    std::string PathLocked(const std::string& orgId, std::string* idPath) const;
    void Post(int type, const std::string& orgId, const std::string& parentId, const std::string& orgName, int level);

    std::unordered_map<std::string, OrgPtr> m_mapOrgs;
    OrgList m_vecOrgs;
    std::unordered_map<std::string, OrgList> m_mapChildren;
    mutable boost::shared_mutex m_lock;
    int m_nIndexCounter = 0;
    // Indexes handed to adds whose organisation is not linked yet.
    std::set<int> m_setReservedIndexes;
    // The largest ID in the tree, so batch adds never hand out a number already in use.
    int m_nMaxID = 0;
    OrgPtr m_pRoot;
};

} // namespace Doorward
