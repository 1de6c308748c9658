/*
 * Keeps the access groups in memory in step with their database rows, and answers which groups,
 * doors and schedule templates apply to a person, door, device or card. Init fills the map from
 * the group table and then has the new groups load their members. Adding and deleting write the
 * rows first, then change the map under the exclusive lock, then post a notice once that lock is
 * released. Lookups take the shared lock and hand out counted references, so a group stays usable
 * after it has left the map. Resync, registered by Init, brings memory back to the tables after a
 * failed batch.
 */
#include "logical/Orgnization/AcessGroupManager.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/DestroyEntityTask.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreResync.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"

#include <algorithm>
#include <unordered_set>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// Modified and PartlySucceeded pass whatever state is asked for: asking for 2 accepts 2, 4 and 6,
// asking for 3 accepts 3, 4 and 6.
bool GivesRights(int status, int asked)
{
    return status == asked || status == kGroupModified || status == kGroupPartlySucceeded;
}

} // namespace

CAcessGroupManager::CAcessGroupManager()
{
    // Qt can carry a custom type through a queued signal only after it is registered, so both
    // notice types are registered before the store can post anything.
    qRegisterMetaType<CAccessGroupObserver::Param>("Doorward::CAccessGroupObserver::Param");
    qRegisterMetaType<CAccessGroupMgrObserver::Param>("Doorward::CAccessGroupMgrObserver::Param");
}

CAcessGroupManager::~CAcessGroupManager()
{
    // The listener captured this pointer, so it must not outlive the store, even when UnInit was
    // not called.
    CAccessControllerDBConn::RemoveRollbackListener(this);
}

void CAcessGroupManager::Init()
{
    // Registered ahead of the read, so the listener is in place even when the query fails and Init
    // returns early.
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Resync(); });
    std::vector<AccessGroupInfo> rows;
    if (!AccessGroupSession::QueryAllAccessGroup(rows))
        return;
    // Holds just the groups this call inserted; a group that was already in the map does not load
    // its members a second time.
    std::vector<CRefPtr<CAcessGroup>> loaded;
    loaded.reserve(rows.size());
    {
        WriteLock lock(m_lock);
        m_mapGroups.reserve(m_mapGroups.size() + rows.size());
        for (const AccessGroupInfo& row : rows) {
            CRefPtr<CAcessGroup> group(new CAcessGroup(row.AcessGroupID, row.GroupName, row.PlanTemplate, row.Remark,
                                                       row.DownloadStatus, row.OrgnizationGuid));
            if (m_mapGroups.emplace(group->GetAcessGroupID(), group).second)
                loaded.push_back(group);
        }
    }
    // Members are read with no store lock held.
    for (const CRefPtr<CAcessGroup>& group : loaded)
        group->LoadMembers();
}

void CAcessGroupManager::UnInit()
{
    CAccessControllerDBConn::RemoveRollbackListener(this);
    // Declared outside the locked block so that it outlives the lock; the swap itself is short,
    // and the releases that follow hold up no reader.
    GroupMap old;
    {
        WriteLock lock(m_lock);
        old.swap(m_mapGroups);
    }
    // The groups are released here, outside the lock.
}

CRefPtr<CAcessGroup> CAcessGroupManager::AddAcessGroup(const std::string& groupName, const std::string& planTemplate,
                                                       const std::string& remark, const std::string& orgnizationGuid,
                                                       bool bFromGuide)
{
    const std::string id = Keel::GuidUtil::CreateGuid();
    if (GetAcessGroupByID(id))
        return CRefPtr<CAcessGroup>();
    {
        // The row is committed before the group object exists, so a failed write leaves nothing in
        // memory to undo.
        CStoreTransaction tx;
        if (!AccessGroupSession::AddAccessGroup(id, groupName, planTemplate, remark, orgnizationGuid) || !tx.Commit())
            return CRefPtr<CAcessGroup>();
    }
    CRefPtr<CAcessGroup> group(
        new CAcessGroup(id, groupName, planTemplate, remark, kGroupNotDownloaded, orgnizationGuid));
    {
        WriteLock lock(m_lock);
        m_mapGroups.emplace(id, group);
    }
    // Posted with the lock released, so an observer that looks the group up finds it and does not
    // wait on this thread.
    Post(1, id, groupName, bFromGuide);
    return group;
}

bool CAcessGroupManager::DeleteAcessGroup(const std::string& acessGroupId)
{
    {
        // The bracket opens before the store lock, as the lock order demands. Being declared first
        // it is also destroyed last, after the lock has been let go.
        CStoreTransaction tx;
        WriteLock lock(m_lock);
        if (!AccessGroupSession::DeleteAccessGroupByAcessGroupID(acessGroupId))
            return false;
        auto it = m_mapGroups.find(acessGroupId);
        if (it == m_mapGroups.end())
            return false;
        // A member delete that fails dooms the bracket, so the group row comes back with it.
        if (!it->second->RemoveAllMembers() || !tx.Commit())
            return false;
        // The reference is handed on before the erase, which invalidates the iterator and drops
        // the map's own reference.
        CDestroyEntityTask::Post(it->second);
        m_mapGroups.erase(it);
    }
    Post(2, acessGroupId, std::string(), false);
    return true;
}

CRefPtr<CAcessGroup> CAcessGroupManager::GetAcessGroupByID(const std::string& acessGroupId) const
{
    ReadLock lock(m_lock);
    auto it = m_mapGroups.find(acessGroupId);
    return it == m_mapGroups.end() ? CRefPtr<CAcessGroup>() : it->second;
}

// Walks the whole map, taking each group's field lock under the store lock. The map is unordered,
// so if several groups share the name, which one comes back is not defined.
CRefPtr<CAcessGroup> CAcessGroupManager::GetAcessGroupByName(const std::string& groupName) const
{
    ReadLock lock(m_lock);
    for (const auto& entry : m_mapGroups)
        if (entry.second->GetGroupName() == groupName)
            return entry.second;
    return CRefPtr<CAcessGroup>();
}

// Runs the predicate on each group under the shared store lock, so a predicate may take a group's
// lock but must not call a store method that takes the exclusive one. The answer counts what the
// caller's vector already held: passed in with one group and no match, it still gives true.
template <class Pred> bool CAcessGroupManager::Collect(std::vector<CRefPtr<CAcessGroup>>& groups, Pred pred) const
{
    ReadLock lock(m_lock);
    for (const auto& entry : m_mapGroups)
        if (pred(*entry.second))
            groups.push_back(entry.second);
    return !groups.empty();
}

bool CAcessGroupManager::GetAcessGroupsByDoor(std::vector<CRefPtr<CAcessGroup>>& groups, int doorId) const
{
    return Collect(groups, [&](const CAcessGroup& g) { return g.HasDoor(doorId); });
}

bool CAcessGroupManager::GetAcessGroupsByDevice(std::vector<CRefPtr<CAcessGroup>>& groups,
                                                const std::string& deviceId) const
{
    return Collect(groups, [&](const CAcessGroup& g) { return g.HasDevice(deviceId); });
}

bool CAcessGroupManager::GetAcessGroupsByPersonel(std::vector<CRefPtr<CAcessGroup>>& groups,
                                                  const std::string& personelId) const
{
    return Collect(groups, [&](const CAcessGroup& g) { return g.HasPersonel(personelId); });
}

bool CAcessGroupManager::GetAcessGroupsByPlanTemplate(std::vector<CRefPtr<CAcessGroup>>& groups,
                                                      const std::string& planTemplate) const
{
    return Collect(groups, [&](const CAcessGroup& g) { return g.GetPlanTemplate() == planTemplate; });
}

bool CAcessGroupManager::GetAcessGroupsByDownloadStatus(std::vector<CRefPtr<CAcessGroup>>& groups, int downloadStatus,
                                                        const std::vector<std::string>& excludedIds) const
{
    // A set keeps the exclusion test cheap, since it may be made for each group in the store.
    const std::unordered_set<std::string> excluded(excludedIds.begin(), excludedIds.end());
    return Collect(groups, [&](const CAcessGroup& g) {
        return GivesRights(g.GetDownloadStatus(), downloadStatus) && !excluded.count(g.GetAcessGroupID());
    });
}

// Collects ids instead of references, which is why it has its own loop. A group in PartlySucceeded
// is not listed, although it gives rights.
bool CAcessGroupManager::GetUndownloadedAcessGroupIDs(std::vector<std::string>& acessGroupIds) const
{
    ReadLock lock(m_lock);
    for (const auto& entry : m_mapGroups) {
        const int status = entry.second->GetDownloadStatus();
        if (status == kGroupModified || status == kGroupNotDownloaded || status == kGroupDownloadFailed)
            acessGroupIds.push_back(entry.first);
    }
    return !acessGroupIds.empty();
}

CRefPtr<CAcessGroup> CAcessGroupManager::GetAcessGroupByOrgnization(const std::string& orgnizationGuid) const
{
    ReadLock lock(m_lock);
    for (const auto& entry : m_mapGroups)
        if (entry.second->GetOrgnizationGuid() == orgnizationGuid)
            return entry.second;
    return CRefPtr<CAcessGroup>();
}

void CAcessGroupManager::GetAllAcessGroups(std::vector<CRefPtr<CAcessGroup>>& groups) const
{
    ReadLock lock(m_lock);
    groups.reserve(groups.size() + m_mapGroups.size());
    for (const auto& entry : m_mapGroups)
        groups.push_back(entry.second);
}

int CAcessGroupManager::GetAcessGroupCount() const
{
    ReadLock lock(m_lock);
    return static_cast<int>(m_mapGroups.size());
}

int CAcessGroupManager::GetDoorAcessGroupCount(int doorId) const
{
    ReadLock lock(m_lock);
    return static_cast<int>(std::count_if(m_mapGroups.begin(), m_mapGroups.end(),
                                          [&](const GroupMap::value_type& e) { return e.second->HasDoor(doorId); }));
}

int CAcessGroupManager::GetAcessGroupDownloadStatus(const std::string& acessGroupId) const
{
    // The reference keeps the group alive after the store lock is released, so the state is read
    // without that lock.
    CRefPtr<CAcessGroup> group = GetAcessGroupByID(acessGroupId);
    return group ? group->GetDownloadStatus() : 0;
}

bool CAcessGroupManager::SetAcessGroupDownloadStatus(const std::string& acessGroupId, int downloadStatus)
{
    // The store lock is already free when the group writes. Holding it across the call would take
    // a lock before the group's database bracket and reverse the order the store relies on.
    CRefPtr<CAcessGroup> group = GetAcessGroupByID(acessGroupId);
    return group && group->SetDownloadStatus(downloadStatus);
}

// The card and the person must agree. An unknown card, an unknown holder and a person who does not
// list the card all give an empty string, which callers take as no holder.
std::string CAcessGroupManager::CardHolder(const std::string& cardId) const
{
    // A card is held by the person its row names, and that person lists it: this finds the
    // card's person in two lookups instead of walking every member of every group.
    CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(cardId);
    if (!card)
        return std::string();
    const std::string holder = card->GetCardHolderID();
    CRefPtr<CPersonel> personel = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(holder);
    return personel && personel->HasCard(cardId) ? holder : std::string();
}

// The group's download state plays no part here, unlike in GetDeviceCardAuthorities.
bool CAcessGroupManager::IsCardInAcessGroup(const std::string& cardId, const CRefPtr<CAcessGroup>& group) const
{
    if (!group)
        return false;
    const std::string holder = CardHolder(cardId);
    return !holder.empty() && group->HasPersonel(holder);
}

// Adds to the caller's map without clearing it. If one matching group has doors 1 and 2 under
// template A and the next has door 2 under B, the result is 1 with A and 2 with A, B.
void CAcessGroupManager::GetDeviceCardAuthorities(const std::string& cardId, const std::string& deviceId,
                                                  CardAuthorities& authorities,
                                                  const std::vector<std::string>& excludedIds) const
{
    const std::string holder = CardHolder(cardId);
    if (holder.empty())
        return;
    std::vector<CRefPtr<CAcessGroup>> groups;
    // The references are copied out first, so the loop below takes the groups' locks with no store
    // lock held.
    GetAcessGroupsByDownloadStatus(groups, kGroupDownloadSucceeded, excludedIds);
    for (const CRefPtr<CAcessGroup>& group : groups) {
        if (!group->HasPersonel(holder))
            continue;
        std::vector<int> doors;
        group->GetDoorsOfDevice(deviceId, doors);
        if (doors.empty())
            continue;
        const std::string plan = group->GetPlanTemplate();
        for (int door : doors) {
            // Indexing creates an empty list the first time a door is met; doing it after the
            // empty check above keeps out doors without a template.
            std::vector<std::string>& plans = authorities[door];
            if (std::find(plans.begin(), plans.end(), plan) == plans.end())
                plans.push_back(plan);
        }
    }
}

// A batch is two nested levels, one begun through each member session, so each successful begin
// must be matched by one end call.
bool CAcessGroupManager::BatchOperate(bool begin)
{
    if (begin) {
        if (!AccessGroupObjectSession::BeginTransaction())
            return false;
        if (AccessGroupPersonelSession::BeginTransaction())
            return true;
        // The first level is already open and has to be closed here, because a caller told false
        // will not end the batch.
        AccessGroupObjectSession::CommitTransaction();
        return false;
    }
    // The first ends the inner level and tells whether the batch is still sound, the second
    // commits it.
    const bool sound = AccessGroupObjectSession::CommitTransaction();
    // Called whatever the first end returned. Joining the two calls with a short-circuit would
    // leave the outer level open when the first one fails.
    const bool committed = AccessGroupPersonelSession::CommitTransaction();
    return sound && committed;
}

void CAcessGroupManager::Resync()
{
    // The lists below keep pointers into this vector, so it must not be changed or go away before
    // the last of them is used.
    std::vector<AccessGroupInfo> rows;
    if (!AccessGroupSession::QueryAllAccessGroup(rows)) {
        KLOG_ERROR("ACC", "CAcessGroupManager: the group table could not be read again after a failed batch.");
        return;
    }
    // Notices are gathered here and posted at the end, when memory matches the rows read and no
    // lock is held.
    std::vector<std::pair<int, std::string>> notices;
    std::vector<std::pair<CRefPtr<CAcessGroup>, const AccessGroupInfo*>> kept;
    std::vector<const AccessGroupInfo*> missing;
    {
        WriteLock lock(m_lock);
        SplitAgainstRows(
            rows, m_mapGroups, [](const AccessGroupInfo& row) { return std::string(row.AcessGroupID); },
            [&](GroupMap::iterator it, const AccessGroupInfo& row) { kept.emplace_back(it->second, &row); },
            [&](GroupMap::iterator it) {
                // The key is copied and the group handed on before the erase, since both are
                // reached through the iterator.
                notices.emplace_back(2, it->first);
                CDestroyEntityTask::Post(it->second);
                m_mapGroups.erase(it);
            },
            missing);
    }
    // Members are read with no store lock held.
    for (const auto& item : kept)
        item.first->RestoreStored(*item.second);
    for (const AccessGroupInfo* row : missing) {
        CRefPtr<CAcessGroup> group(new CAcessGroup(row->AcessGroupID, row->GroupName, row->PlanTemplate, row->Remark,
                                                   row->DownloadStatus, row->OrgnizationGuid));
        // Members are loaded before the group enters the map, so no lookup can meet it half
        // filled.
        group->LoadMembers();
        {
            WriteLock lock(m_lock);
            // The lock was free while members were read, so the id may have been inserted
            // meanwhile. That group then stays, this one is dropped, and no notice goes out for
            // it.
            if (!m_mapGroups.emplace(group->GetAcessGroupID(), group).second)
                continue;
        }
        notices.emplace_back(1, group->GetAcessGroupID());
    }
    for (const auto& notice : notices)
        Post(notice.first, notice.second, std::string(), false);
}

// Type 1 announces a group added, 2 one removed. The name is filled in by AddAcessGroup alone;
// after a delete or a resync observers get the id with an empty name.
void CAcessGroupManager::Post(int type, const std::string& groupId, const std::string& groupName, bool fromGuide)
{
    CAccessGroupMgrObserver::Param p;
    p.nType = type;
    p.strGroupID = groupId;
    p.strGroupName = groupName;
    p.bFromGuide = fromGuide;
    PostNotification(p);
}

} // namespace Doorward
