/*
 * Holds the organisation tree in memory, in step with its table. A map by id, a list in link
 * order, child lists keyed by parent id and a root pointer describe the same entities; LinkLocked
 * and UnlinkLocked keep them in agreement under m_lock. Adding, deleting and moving open a store
 * bracket before taking the lock, and change the tree's links only once the commit has held. After
 * a rollback, Resync compares the tree with the table again. Subtree walks outside the lock use an
 * explicit stack, a visited set and copied child lists.
 */
#include "logical/Orgnization/OrgnizationManager.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/DestroyEntityTask.h"
#include "logical/StoreResync.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"

#include <algorithm>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// Kinds of notice sent through Post; PostManagerState uses 2 to 4, so those values are taken.
constexpr int kAdded = 0;
// Identifiers are kept as their 65-byte record fields hold them.
constexpr size_t kIdBytes = 64;
constexpr int kDeleted = 1;

// Removes the first match only and keeps the order of the rest; false when the item is not there.
template <class List, class Item> bool EraseFirst(List& list, const Item& item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

COrgnizationManager::COrgnizationManager()
{
    // Qt can carry a Param through a queued connection, from one thread to another, only when its
    // type is registered under its name.
    qRegisterMetaType<orvane::IOrgnizationExObserver::Param>("orvane::IOrgnizationExObserver::Param");
    qRegisterMetaType<orvane::IOrgnizationManagerExObserver::Param>("orvane::IOrgnizationManagerExObserver::Param");
}

COrgnizationManager::~COrgnizationManager()
{
    // The listener captured this, so it must be gone before the object is. UnInit removes it as
    // well; this covers a manager destroyed without that call.
    CAccessControllerDBConn::RemoveRollbackListener(this);
}

void COrgnizationManager::Init()
{
    // Registered before the first read, so it is also in place when the table is empty and Init
    // returns early.
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Resync(); });
    std::vector<OrgnizationRowInfo> rows;
    if (!OrgnizationSession::QueryAllOrgnization(rows) || rows.empty())
        return;
    OrgList loaded;
    loaded.reserve(rows.size());
    {
        // The lock covers only the building of the links. The reads for members and devices come
        // after it, working on the loaded list.
        WriteLock lock(m_lock);
        m_mapOrgs.reserve(m_mapOrgs.size() + rows.size());
        for (const OrgnizationRowInfo& row : rows) {
            OrgPtr org(new COrgnization(row.OrgID, row.ID, row.OrgName, row.OrgParentID, row.OrgRemark, row.OrgLevel,
                                        row.OrgIndex));
            // One entity per OrgID: a row met twice is dropped whole, so the lists never hold
            // an organisation the map does not know.
            if (m_mapOrgs.count(org->GetOrgID()))
                continue;
            LinkLocked(org);
            // The highest index and ID seen are kept, because AddOrgnization without a notice
            // takes its numbers from these counters instead of asking the table.
            m_nIndexCounter = std::max(m_nIndexCounter, row.OrgIndex);
            m_nMaxID = std::max(m_nMaxID, row.ID);
            loaded.push_back(org);
        }
    }
    // Every person's organisation in one read, filed per organisation, instead of one person
    // query (and its decoding) per organisation.
    std::vector<std::pair<std::string, std::string>> members;
    const bool haveMembers = PersonelSession::QueryAllPersonelOrgID(members);
    std::unordered_map<std::string, std::vector<std::string>> membersByOrg;
    // Both ids are cut to 64 bytes because the entities carry ids cut by their record fields; a
    // longer key would not match GetOrgID.
    for (const auto& member : members)
        membersByOrg[DBSessionUtil::CutText(member.second, kIdBytes)].push_back(
            DBSessionUtil::CutText(member.first, kIdBytes));
    // The bound door stations likewise, in one read.
    std::vector<std::pair<std::string, std::string>> binds;
    const bool haveBinds = OrgnizationBindDevTableSession::QueryAllOrgnizationBindDevPairs(binds);
    std::unordered_map<std::string, std::vector<std::string>> bindsByOrg;
    for (auto& bind : binds)
        bindsByOrg[bind.first].push_back(std::move(bind.second));
    for (const OrgPtr& org : loaded) {
        // A failed bulk read falls back to one query per organisation. After a good read, an
        // organisation without an entry simply has no persons. The devices below are handled the
        // same way.
        if (!haveMembers) {
            org->LoadPersonelIDs();
        } else {
            auto it = membersByOrg.find(org->GetOrgID());
            if (it != membersByOrg.end())
                org->LoadPersonelIDs(it->second);
        }
        if (!haveBinds) {
            org->LoadBindOutDoorDevs();
        } else {
            auto it = bindsByOrg.find(org->GetOrgID());
            if (it != bindsByOrg.end())
                org->LoadBindOutDoorDevs(std::move(it->second));
        }
    }
}

void COrgnizationManager::UnInit()
{
    // Removed first, so that a later rollback does not have Resync fill the emptied tree again.
    CAccessControllerDBConn::RemoveRollbackListener(this);
    // The containers are swapped into locals declared outside the block, which keeps the time
    // under the lock short.
    std::unordered_map<std::string, OrgPtr> oldMap;
    OrgList oldList;
    std::unordered_map<std::string, OrgList> oldChildren;
    OrgPtr oldRoot;
    {
        WriteLock lock(m_lock);
        oldMap.swap(m_mapOrgs);
        oldList.swap(m_vecOrgs);
        oldChildren.swap(m_mapChildren);
        oldRoot.swap(m_pRoot);
        m_nIndexCounter = 0;
        m_nMaxID = 0;
    }
    // The organisations are released here, outside the lock.
    UnregisterAllObservers();
}

// Called after a rollback to bring memory back to the table. With A, B, C in memory and A, C, D in
// the table, B is unlinked and announced as deleted, A and C take their row's values, and D gets a
// new entity and is announced as added. Members are refilled afterwards, and the notices go out
// last.
void COrgnizationManager::Resync()
{
    std::vector<OrgnizationRowInfo> rows;
    if (!OrgnizationSession::QueryAllOrgnization(rows)) {
        KLOG_ERROR("ACC", "COrgnizationManager: the organisation table could not be read again after a failed batch.");
        return;
    }
    struct Notice {
        int type;
        std::string id, parentId, name;
    };
    std::vector<Notice> notices;
    // These lists hold pointers into rows, so rows must not grow or shrink until both have been
    // worked through.
    std::vector<std::pair<OrgPtr, const OrgnizationRowInfo*>> kept;
    std::vector<const OrgnizationRowInfo*> missing;
    {
        WriteLock lock(m_lock);
        SplitAgainstRows(
            rows, m_mapOrgs, [](const OrgnizationRowInfo& row) { return std::string(row.OrgID); },
            [&](decltype(m_mapOrgs)::iterator it, const OrgnizationRowInfo& row) {
                kept.emplace_back(it->second, &row);
            },
            [&](decltype(m_mapOrgs)::iterator it) {
                // Copied out of the map first: UnlinkLocked erases the entry, after which the
                // iterator can no longer be used.
                OrgPtr gone = it->second;
                notices.push_back({kDeleted, gone->GetOrgID(), std::string(), std::string()});
                UnlinkLocked(gone, gone->GetParentID());
                CDestroyEntityTask::Post(gone);
            },
            missing);
    }
    std::vector<OrgPtr> all;
    for (const auto& item : kept) {
        // RestoreStored overwrites the parent, yet the entity is still filed under the old one.
        // The old id is saved so that UnlinkLocked can find the right child list.
        const std::string parentBefore = item.first->GetParentID();
        item.first->RestoreStored(*item.second);
        if (item.first->GetParentID() != parentBefore) {
            WriteLock lock(m_lock);
            UnlinkLocked(item.first, parentBefore);
            LinkLocked(item.first);
        }
        all.push_back(item.first);
    }
    for (const OrgnizationRowInfo* row : missing) {
        OrgPtr org(new COrgnization(row->OrgID, row->ID, row->OrgName, row->OrgParentID, row->OrgRemark, row->OrgLevel,
                                    row->OrgIndex));
        {
            WriteLock lock(m_lock);
            // The lock was released since the comparison, so another thread may have linked this
            // id meanwhile; its entity is then kept and the new one dropped.
            if (m_mapOrgs.count(org->GetOrgID()))
                continue;
            LinkLocked(org);
            m_nMaxID = std::max(m_nMaxID, row->ID);
        }
        org->LoadBindOutDoorDevs();
        notices.push_back({kAdded, org->GetOrgID(), org->GetParentID(), org->GetOrgName()});
        all.push_back(org);
    }
    // Members follow the person rows, which the same batch may have added or deleted.
    std::vector<std::pair<std::string, std::string>> members;
    if (PersonelSession::QueryAllPersonelOrgID(members)) {
        std::unordered_map<std::string, std::vector<std::string>> membersByOrg;
        for (const auto& member : members)
            membersByOrg[DBSessionUtil::CutText(member.second, kIdBytes)].push_back(
                DBSessionUtil::CutText(member.first, kIdBytes));
        // The square brackets create an empty list for an organisation without persons, so its
        // stale members are cleared too.
        for (const OrgPtr& org : all)
            org->ResetPersonelIDs(membersByOrg[org->GetOrgID()]);
    }
    // Sent with no lock held and after the tree and members are in place, so observers that look
    // things up find the restored state.
    for (const Notice& notice : notices)
        Post(notice.type, notice.id, notice.parentId, notice.name, 1);
}

// The caller holds the write lock. The parent need not be linked yet, because child lists are
// keyed by id; rows can therefore arrive in any order. An organisation with an empty parent
// becomes the root, replacing an earlier one, and is put in no child list.
void COrgnizationManager::LinkLocked(const OrgPtr& org)
{
    m_mapOrgs.emplace(org->GetOrgID(), org);
    m_vecOrgs.push_back(org);
    const std::string parent = org->GetParentID();
    if (parent.empty())
        m_pRoot = org;
    else
        m_mapChildren[parent].push_back(org);
}

// The caller holds the write lock and passes the parent the entity is filed under, which in Resync
// is no longer the one it names. The pointer must be the caller's own copy, not a reference into
// the containers, as those entries are erased here.
void COrgnizationManager::UnlinkLocked(const OrgPtr& org, const std::string& parentId)
{
    EraseFirst(m_vecOrgs, org);
    if (m_pRoot == org)
        m_pRoot = nullptr;
    auto parent = m_mapChildren.find(parentId);
    if (parent != m_mapChildren.end()) {
        EraseFirst(parent->second, org);
        // Emptied child lists are dropped at once, so the map does not collect keys of
        // organisations that have no children left.
        if (parent->second.empty())
            m_mapChildren.erase(parent);
    }
    // Its own children list goes when it is empty; children still listed (a lone delete under
    // them) stay linked under the missing parent, as a reload would link them.
    auto own = m_mapChildren.find(org->GetOrgID());
    if (own != m_mapChildren.end() && own->second.empty())
        m_mapChildren.erase(own);
    m_mapOrgs.erase(org->GetOrgID());
}

CRefPtr<COrgnization> COrgnizationManager::AddOrgnization(const std::string& orgName, const std::string& orgParentId,
                                                          const std::string& orgRemark, int orgLevel, bool withNotice)
{
    const std::string id = Keel::GuidUtil::CreateGuid();
    if (IsOrgnizationExist(id))
        return OrgPtr();

    // Declared before any lock. Locals are destroyed in reverse order, so the locks are released
    // before the bracket ends, and the Resync that a failed one sets off can take m_lock.
    CStoreTransaction tx;
    OrgnizationRowInfo row;
    // A number handed out stays reserved until the organisation is linked (or the add failed),
    // so a second add cannot take it in between.
    struct Reservation {
        COrgnizationManager* self;
        int index = 0;
        // Runs on each way out of the function and takes the lock itself, so it must not run while
        // this thread holds m_lock. Index 0 means nothing was reserved, since numbers handed out
        // start at 1.
        ~Reservation()
        {
            if (index == 0)
                return;
            WriteLock lock(self->m_lock);
            self->m_setReservedIndexes.erase(index);
        }
    } reservation{this};
    // With a notice, the index is the smallest free one and the ID follows the table's highest:
    // indexes 1, 2 and 4 in use give 3, and a highest ID of 9 gives 10.
    if (withNotice) {
        int maxId = 0;
        if (!OrgnizationSession::QueryMaxID(maxId))
            return OrgPtr();
        WriteLock lock(m_lock);
        row.OrgIndex = NextOrgIndexLocked();
        m_setReservedIndexes.insert(row.OrgIndex);
        reservation.index = row.OrgIndex;
        row.ID = maxId + 1;
    } else {
        WriteLock lock(m_lock);
        row.OrgIndex = m_nIndexCounter;
        // One above both counters, without a query: with the index counter at 5 and the highest ID
        // at 8, the new ID is 9.
        row.ID = std::max(m_nIndexCounter, m_nMaxID) + 1;
        ++m_nIndexCounter;
    }
    DBSessionUtil::CopyFixedText(row.OrgID, id);
    DBSessionUtil::CopyFixedText(row.OrgParentID, orgParentId);
    DBSessionUtil::CopyFixedText(row.OrgName, orgName);
    DBSessionUtil::CopyFixedText(row.OrgRemark, orgRemark);
    row.OrgLevel = orgLevel;
    // The entity is created only after the commit, so a failed add leaves no trace in the tree and
    // returns a null pointer.
    if (!OrgnizationSession::AddOrgnization(row) || !tx.Commit())
        return OrgPtr();

    // Memory holds what the row holds, texts cut as the table keeps them.
    OrgPtr org(new COrgnization(id, row.ID, row.OrgName, row.OrgParentID, row.OrgRemark, orgLevel, row.OrgIndex));
    {
        WriteLock lock(m_lock);
        LinkLocked(org);
        m_nMaxID = std::max(m_nMaxID, row.ID);
    }
    if (withNotice)
        Post(kAdded, id, org->GetParentID(), org->GetOrgName(), 1);
    return org;
}

bool COrgnizationManager::DeleteOneOrgnization(const std::string& orgId)
{
    {
        // The inner block ends the lock and then the bracket before the notice is posted below.
        // The order of these two lines matters for the same reason as in AddOrgnization.
        CStoreTransaction tx;
        WriteLock lock(m_lock);
        if (!OrgnizationSession::DeleteOrgnizationByOrgID(orgId))
            return false;
        OrgPtr org = (m_pRoot && m_pRoot->GetOrgID() == orgId) ? m_pRoot : OrgPtr();
        if (!org) {
            auto it = m_mapOrgs.find(orgId);
            if (it == m_mapOrgs.end())
                return false; // the row, if any, is deleted all the same
            org = it->second;
        }
        // The organisation's own lock is taken here while the manager's is held. The lookups below
        // use the same order, manager first and then organisation, and new code must keep to it.
        if (!org->UnbindAllOutDoorDevs() || !tx.Commit())
            return false;
        // Links are cut only after the commit; a failed deletion returns earlier and leaves the
        // tree whole.
        UnlinkLocked(org, org->GetParentID());
        CDestroyEntityTask::Post(org);
    }
    Post(kDeleted, orgId, std::string(), std::string(), 1);
    return true;
}

// Deletes a whole subtree, one organisation per bracket. If A has children B and C and B cannot be
// deleted, C is still deleted, A stays, and the result is false. The deletion of C is not taken
// back.
bool COrgnizationManager::DeleteOrgnization(const std::string& orgId, const std::string& orgParentId)
{
    OrgPtr start = FindOrgnization(orgId, orgParentId);
    if (!start)
        return false;
    // Depth first, children before their parent; each organisation once, even in a cycle. A
    // parent whose child could not be deleted stays, so no child is left without its parent.
    struct Frame {
        OrgPtr org;
        OrgList children;
        size_t next = 0;
        bool childrenGone = true;
    };
    // The start counts as visited from the beginning, so a cycle leading back to it does not push
    // it a second time.
    std::unordered_set<std::string> visited{orgId};
    std::vector<Frame> stack;
    stack.push_back({start, CopyChildren(orgId)});
    bool result = false;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            // The position is advanced before the push below, because growing the vector may move
            // its frames and leave top dangling. For that reason top is not used after the push
            // either.
            OrgPtr child = top.children[top.next++];
            const std::string childId = child->GetOrgID();
            if (visited.insert(childId).second)
                stack.push_back({child, CopyChildren(childId)});
            continue;
        }
        // A frame gets here once its children have been worked through; a failed child stops the
        // deletion before the store is touched.
        const bool deleted = top.childrenGone && DeleteOneOrgnization(top.org->GetOrgID());
        // The last frame to leave the stack is the start, so its outcome is the result. Any other
        // failure is passed to the parent's frame.
        stack.pop_back();
        if (stack.empty())
            result = deleted;
        else if (!deleted)
            stack.back().childrenGone = false;
    }
    return result;
}

// Changes only the child lists; the entity's parent field and its row are left to the caller.
// False for a null pointer or when the new parent lies in the organisation's own subtree, the
// organisation itself included.
bool COrgnizationManager::ChangeOrgnizationParent(const std::string& newParentId,
                                                  const CRefPtr<COrgnization>& orgnization)
{
    if (!orgnization)
        return false;
    WriteLock lock(m_lock);
    if (InSubTreeLocked(orgnization->GetOrgID(), newParentId))
        return false;
    // The old list is found through the parent the entity still names, so this must run before
    // that field is changed.
    auto old = m_mapChildren.find(orgnization->GetParentID());
    if (old != m_mapChildren.end()) {
        EraseFirst(old->second, orgnization);
        if (old->second.empty())
            m_mapChildren.erase(old);
    }
    // An organisation at the top belongs to no children list.
    if (!newParentId.empty())
        m_mapChildren[newParentId].push_back(orgnization);
    return true;
}

// Writes the new parent and all levels of the subtree in one bracket, then brings memory into
// line. The tree is not changed until the commit has held.
bool COrgnizationManager::MoveOrgnization(const std::string& orgId, const std::string& newParentId, int parentLevel)
{
    // Before any lock: a failed bracket has the tree read its table again when it ends.
    CStoreTransaction tx;
    if (!tx.Begun())
        return false;
    const OrgPtr org = FindOrgnization(orgId, std::string());
    if (!org)
        return false;
    {
        // An early refusal before anything is written. ChangeOrgnizationParent checks again under
        // the write lock, since the tree may change in between.
        ReadLock lock(m_lock);
        if (InSubTreeLocked(orgId, newParentId))
            return false;
    }
    // The subtree's new levels, walked over the child lists as they stand.
    std::vector<std::pair<OrgPtr, int>> levels;
    std::unordered_set<std::string> visited;
    // Levels count down from the new parent: with parentLevel 2, the moved organisation gets 3,
    // its children 4 and their children 5.
    std::vector<std::pair<OrgPtr, int>> stack{{org, parentLevel + 1}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        if (!visited.insert(node->GetOrgID()).second)
            continue;
        levels.emplace_back(node, level);
        OrgList children = CopyChildren(node->GetOrgID());
        // Pushed in reverse because the stack is read from its end, which keeps siblings in their
        // listed order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.emplace_back(*child, level + 1);
    }
    bool ok = OrgnizationSession::ModifyOrgParentID(newParentId, orgId);
    // After the first failed write the remaining ones are skipped.
    for (const auto& item : levels) {
        if (ok)
            ok = OrgnizationSession::ModifyOrgLevel(item.second, item.first->GetOrgID());
    }
    // Some rows may already have been written, and a half-stored move must not stand, so the
    // bracket is marked as failed before it is closed.
    if (!ok)
        DoomStoreTransaction();
    // Commit stands on the left so that the bracket is closed in both cases, also when a write has
    // failed.
    if (!tx.Commit() || !ok) {
        KLOG_ERROR("ACC", "COrgnizationManager: the move of an organisation did not stand.");
        return false;
    }
    // Memory follows what the table now holds.
    if (!ChangeOrgnizationParent(newParentId, org))
        return false;
    // Comes after the relinking, which needed the old parent. Only the moved organisation gets a
    // new parent; descendants are given the one they already have, so just their level changes and
    // no parent notice is sent for them.
    for (const auto& item : levels)
        item.first->TakeStoredMove(item.first == org ? newParentId : item.first->GetParentID(), item.second);
    return true;
}

void COrgnizationManager::ModifyOrgnization(const std::string& orgId, const std::string& orgName,
                                            const std::string& orgParentId, const std::string& orgRemark, int orgLevel)
{
    CStoreTransaction tx;
    WriteLock lock(m_lock);
    auto it = m_mapOrgs.find(orgId);
    if (it == m_mapOrgs.end())
        return;
    // A reference into the map, which holds only as long as the lock does.
    const OrgPtr& org = it->second;
    org->SetOrgName(orgName);
    // A parent inside the organisation's own subtree would close a cycle. It is passed over, while
    // name, remark and level are still applied.
    if (!InSubTreeLocked(orgId, orgParentId))
        org->SetParentID(orgParentId);
    org->SetOrgRemark(orgRemark);
    org->SetOrgLevel(orgLevel);
}

// An empty parent id searches the whole tree by id. Otherwise only the direct children of that
// parent are looked at, so an organisation that exists elsewhere gives a null pointer.
CRefPtr<COrgnization> COrgnizationManager::FindOrgnization(const std::string& orgId,
                                                           const std::string& orgParentId) const
{
    ReadLock lock(m_lock);
    if (orgParentId.empty()) {
        auto it = m_mapOrgs.find(orgId);
        return it == m_mapOrgs.end() ? OrgPtr() : it->second;
    }
    auto children = m_mapChildren.find(orgParentId);
    if (children == m_mapChildren.end())
        return OrgPtr();
    for (const OrgPtr& child : children->second)
        if (child->GetOrgID() == orgId)
            return child;
    return OrgPtr();
}

CRefPtr<COrgnization> COrgnizationManager::FindOrgnizationByName(const std::string& orgName,
                                                                 const std::string& orgParentId) const
{
    if (!orgParentId.empty())
        return FindOrgnizationByNameAndParent(orgParentId, orgName);
    // Taken only after the branch above, whose method locks for itself. Names may repeat; the
    // first match in link order wins.
    ReadLock lock(m_lock);
    for (const OrgPtr& org : m_vecOrgs)
        if (org->GetOrgName() == orgName)
            return org;
    return OrgPtr();
}

CRefPtr<COrgnization> COrgnizationManager::FindOrgnizationByNameAndParent(const std::string& orgParentId,
                                                                          const std::string& orgName) const
{
    ReadLock lock(m_lock);
    auto children = m_mapChildren.find(orgParentId);
    if (children == m_mapChildren.end())
        return OrgPtr();
    for (const OrgPtr& child : children->second)
        if (child->GetOrgName() == orgName)
            return child;
    return OrgPtr();
}

CRefPtr<COrgnization> COrgnizationManager::FindOrgnizationByOutDoorDev(const std::string& deviceId) const
{
    ReadLock lock(m_lock);
    // A linear search that takes the lock of each organisation in turn until one has the device.
    for (const OrgPtr& org : m_vecOrgs)
        if (org->IsBindOutDoorDev(deviceId))
            return org;
    return OrgPtr();
}

CRefPtr<COrgnization> COrgnizationManager::FindOrgnizationByPersonel(const std::string& personelId) const
{
    ReadLock lock(m_lock);
    for (const OrgPtr& org : m_vecOrgs)
        if (org->HasPersonelID(personelId))
            return org;
    return OrgPtr();
}

bool COrgnizationManager::GetOrgnizationInfoByPersonel(const std::string& personelId, OrgnizationInfo& info) const
{
    // The counted pointer keeps the organisation alive after the search has released the lock, so
    // its values can be read even if it is deleted meanwhile.
    OrgPtr org = FindOrgnizationByPersonel(personelId);
    if (!org)
        return false;
    org->GetOrgnizationInfo(info);
    return true;
}

bool COrgnizationManager::IsOrgnizationExist(const std::string& orgId) const
{
    ReadLock lock(m_lock);
    return m_mapOrgs.count(orgId) != 0;
}

bool COrgnizationManager::GetOrgnizationInfo(const std::string& orgId, OrgnizationInfo& info) const
{
    OrgPtr org = FindOrgnization(orgId, std::string());
    if (!org)
        return false;
    org->GetOrgnizationInfo(info);
    return true;
}

bool COrgnizationManager::GetRootOrgnizationInfo(OrgnizationInfo& info) const
{
    ReadLock lock(m_lock);
    if (!m_pRoot)
        return false;
    m_pRoot->GetOrgnizationInfo(info);
    return true;
}

// Hands out a copy so that callers can walk the tree without holding the lock. The lock is taken
// anew for each organisation, so a long walk may see changes made while it runs. Callers must not
// hold the write lock.
COrgnizationManager::OrgList COrgnizationManager::CopyChildren(const std::string& orgId) const
{
    ReadLock lock(m_lock);
    auto it = m_mapChildren.find(orgId);
    return it == m_mapChildren.end() ? OrgList() : it->second;
}

bool COrgnizationManager::GetChildOrgnizations(const std::string& orgId,
                                               std::vector<CRefPtr<COrgnization>>& children) const
{
    // The caller's vector is replaced. An unknown organisation and one without children both give
    // false.
    children = CopyChildren(orgId);
    return !children.empty();
}

bool COrgnizationManager::GetSubOrgnizationInfos(const std::string& orgId, std::vector<OrgnizationInfo>& infos) const
{
    for (const OrgPtr& child : CopyChildren(orgId)) {
        OrgnizationInfo info;
        child->GetOrgnizationInfo(info);
        infos.push_back(std::move(info));
    }
    return !infos.empty();
}

void COrgnizationManager::GetAllSubOrgnizationInfo(const std::string& orgId, std::vector<OrgnizationInfo>& infos) const
{
    // Pre-order over an explicit stack: deep trees cost no call depth, cycles end at a
    // visited organisation.
    std::unordered_set<std::string> visited{orgId};
    OrgList stack = CopyChildren(orgId);
    // Reversed because the walk takes from the end: children B and C come out as B, everything
    // under B, then C. The starting organisation itself is not reported.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        OrgPtr org = stack.back();
        stack.pop_back();
        if (!visited.insert(org->GetOrgID()).second)
            continue;
        OrgnizationInfo info;
        org->GetOrgnizationInfo(info);
        infos.push_back(std::move(info));
        OrgList children = CopyChildren(org->GetOrgID());
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

void COrgnizationManager::GetAllOrgnizations(std::vector<CRefPtr<COrgnization>>& orgnizations) const
{
    ReadLock lock(m_lock);
    // Replaces the caller's vector, while GetAllOrgnizationInfos appends to it.
    orgnizations = m_vecOrgs;
}

void COrgnizationManager::GetAllOrgnizationInfos(std::vector<OrgnizationInfo>& infos) const
{
    ReadLock lock(m_lock);
    infos.reserve(infos.size() + m_vecOrgs.size());
    for (const OrgPtr& org : m_vecOrgs) {
        OrgnizationInfo info;
        org->GetOrgnizationInfo(info);
        infos.push_back(std::move(info));
    }
}

// The caller holds the lock. For C under B under A, with level 3, the names are gathered as C, B,
// A and joined from the end to A/B/C. With level 2 the walk stops earlier and gives B/C. An
// unknown id returns an empty text and leaves idPath untouched.
std::string COrgnizationManager::PathLocked(const std::string& orgId, std::string* idPath) const
{
    auto it = m_mapOrgs.find(orgId);
    if (it == m_mapOrgs.end())
        return std::string();
    OrgnizationInfo info;
    it->second->GetOrgnizationInfo(info);
    std::vector<std::string> names;
    std::vector<std::string> ids;
    std::unordered_set<std::string> visited;
    // Upwards, at most OrgLevel names, ending at a missing parent or where a cycle closes.
    for (int remaining = info.OrgLevel;;) {
        names.push_back(info.OrgName);
        ids.push_back(info.OrgID);
        visited.insert(info.OrgID);
        // Checked after the first name is stored, so even a level of 0 yields the organisation's
        // own name.
        if (--remaining <= 0)
            break;
        // An organisation at the top names an empty parent, which the map does not hold, so the
        // climb ends there.
        auto parent = m_mapOrgs.find(info.OrgParentID);
        if (parent == m_mapOrgs.end() || visited.count(info.OrgParentID))
            break;
        parent->second->GetOrgnizationInfo(info);
    }
    std::string path;
    std::string idText;
    // The index is tested before it is lowered, so the unsigned counter reaches 0 without
    // wrapping. The separator follows each name but the last.
    for (size_t i = names.size(); i-- > 0;) {
        path += names[i];
        idText += ids[i];
        if (i > 0) {
            path += "/";
            idText += "/";
        }
    }
    if (idPath)
        *idPath = idText;
    return path;
}

std::string COrgnizationManager::GetOrgnizationPath(const std::string& orgId) const
{
    ReadLock lock(m_lock);
    return PathLocked(orgId, nullptr);
}

std::string COrgnizationManager::GetOrgnizationPathWithIDs(const std::string& orgId, std::string& idPath) const
{
    ReadLock lock(m_lock);
    return PathLocked(orgId, &idPath);
}

// The level is both input and output and is only ever raised, so the caller must set it first.
// Levels 2, 3 and 4 turn a 0 into 4 but leave a 6 as it is; an unknown organisation changes
// nothing.
void COrgnizationManager::GetMaxSubTreeLevel(const std::string& orgId, int& level) const
{
    OrgPtr start = FindOrgnization(orgId, std::string());
    if (!start)
        return;
    std::unordered_set<std::string> visited;
    OrgList stack{start};
    while (!stack.empty()) {
        OrgPtr org = stack.back();
        stack.pop_back();
        if (!visited.insert(org->GetOrgID()).second)
            continue;
        level = std::max(level, org->GetOrgLevel());
        OrgList children = CopyChildren(org->GetOrgID());
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// Renumbers the subtree from the level of the parent: parentLevel 1 gives the start 2 and its
// children 3. Each level is written to its row by SetOrgLevel.
void COrgnizationManager::SetSubTreeLevel(const std::string& orgId, int parentLevel)
{
    OrgPtr start = FindOrgnization(orgId, std::string());
    if (!start)
        return;
    std::unordered_set<std::string> visited;
    std::vector<std::pair<OrgPtr, int>> stack{{start, parentLevel}};
    while (!stack.empty()) {
        auto [org, above] = stack.back();
        stack.pop_back();
        if (!visited.insert(org->GetOrgID()).second)
            continue;
        org->SetOrgLevel(above + 1);
        // Read back instead of computed: when the write failed, the organisation keeps its old
        // level and its children are counted from that one.
        const int level = org->GetOrgLevel();
        OrgList children = CopyChildren(org->GetOrgID());
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.emplace_back(*child, level);
    }
}

// Looks at the start itself first and stops at the first organisation with a member, so the whole
// subtree is walked only when the answer is false.
bool COrgnizationManager::HasPersonelInSubTree(const std::string& orgId, const std::string& orgParentId) const
{
    OrgPtr start = FindOrgnization(orgId, orgParentId);
    if (!start)
        return false;
    std::unordered_set<std::string> visited;
    OrgList stack{start};
    while (!stack.empty()) {
        OrgPtr org = stack.back();
        stack.pop_back();
        if (!visited.insert(org->GetOrgID()).second)
            continue;
        if (org->GetPersonelCount() > 0)
            return true;
        OrgList children = CopyChildren(org->GetOrgID());
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return false;
}

// The caller holds the lock, as this method takes none. An organisation counts as part of its own
// subtree, so moving it under itself is refused too. An empty target means the top and is never
// inside.
bool COrgnizationManager::InSubTreeLocked(const std::string& orgId, const std::string& target) const
{
    if (target.empty())
        return false;
    std::unordered_set<std::string> visited;
    std::vector<std::string> stack{orgId};
    while (!stack.empty()) {
        std::string id = std::move(stack.back());
        stack.pop_back();
        if (id == target)
            return true;
        // An id met before is not expanded again, which ends the walk when the child lists form a
        // cycle.
        if (!visited.insert(id).second)
            continue;
        auto children = m_mapChildren.find(id);
        if (children == m_mapChildren.end())
            continue;
        for (const OrgPtr& child : children->second)
            stack.push_back(child->GetOrgID());
    }
    return false;
}

// Only reports the number; nothing is reserved, so two calls in a row can give the same answer.
int COrgnizationManager::GetNextOrgIndex() const
{
    ReadLock lock(m_lock);
    return NextOrgIndexLocked();
}

int COrgnizationManager::NextOrgIndexLocked() const
{
    // n organisations and r reserved numbers leave at least one of 1..n+r+1 free: mark the
    // used ones in one pass.
    std::vector<bool> used(m_vecOrgs.size() + m_setReservedIndexes.size() + 2, false);
    for (const OrgPtr& org : m_vecOrgs) {
        const int index = org->GetOrgIndex();
        // Numbers below 1 or beyond the table cannot be the smallest free one and are passed over.
        // With indexes 1, 2 and 5 in use and 3 reserved, the table has 3 + 1 + 2 = 6 places and
        // the result is 4.
        if (index >= 1 && static_cast<size_t>(index) < used.size())
            used[static_cast<size_t>(index)] = true;
    }
    for (const int index : m_setReservedIndexes) {
        if (index >= 1 && static_cast<size_t>(index) < used.size())
            used[static_cast<size_t>(index)] = true;
    }
    int next = 1;
    // Needs no bounds check: the table has one more place from 1 upwards than there are numbers to
    // mark, so a free one is found before its end.
    while (used[static_cast<size_t>(next)])
        ++next;
    return next;
}

void COrgnizationManager::GetBindOutDoorDevGuids(std::vector<std::string>& deviceIds) const
{
    // Answers from the bind table, not from the lists the organisations hold in memory, so no lock
    // is needed.
    OrgnizationBindDevTableSession::QueryAllOrgnizationBindDev(deviceIds);
}

void COrgnizationManager::PostManagerState(bool first, bool second)
{
    // The first flag outweighs the second: true with anything sends 2, false with true sends 3,
    // and false with false sends 4. No organisation is named.
    Post(first ? 2 : (second ? 3 : 4), std::string(), std::string(), std::string(), 0);
}

// Begins with true and commits with false. The caller has to pair the two calls, and m_lock is not
// held between them.
bool COrgnizationManager::BatchOperate(bool begin)
{
    return begin ? OrgnizationSession::BeginTransaction() : OrgnizationSession::CommitTransaction();
}

void COrgnizationManager::Post(int type, const std::string& orgId, const std::string& parentId,
                               const std::string& orgName, int level)
{
    // Called in this class only after m_lock has been released, so an observer may query the
    // manager while handling the notice. New callers should keep to that.
    orvane::IOrgnizationManagerExObserver::Param p;
    p.nType = type;
    p.strOrgID = orgId;
    p.strParentID = parentId;
    p.strOrgName = orgName;
    p.nOrgLevel = level;
    PostNotification(p);
}

} // namespace Doorward
