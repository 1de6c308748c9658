/*
 * Keeps groups of doors in a list and hands out handles, copies of door records and change
 * notices. One mutex guards the groups, the door index, the handle set and the map of per-group
 * observer lists. Each edit changes the data and the index under that lock, and those that
 * announce post after releasing it. Observer calls on a handle come back to the manager by group
 * id, which picks the list to join or leave. Callers must return each handle through ReleaseGroup.
 */
#include "Viewhub/GroupManager.h"

#include <algorithm>

namespace Viewhub {

// A handle keeps the group's id and name as they were when it was handed out; its observer
// calls reach the group's list in the manager, while the group exists.
class CGroupManager::CGroupHandle : public orvane::IResourceGroup {
public:
    // Stores the id rather than a pointer to the group, because the group may be removed or moved
    // within the manager's vector while the handle is out.
    CGroupHandle(CGroupManager* manager, int groupId, const std::string& name)
        : m_pManager(manager), m_nGroupID(groupId), m_strName(name)
    {
    }

    int GetGroupID() override { return m_nGroupID; }
    std::string GetGroupName() override { return m_strName; }
    bool RegisterObserver(orvane::IGroupObserver* observer) override
    {
        // Fails once the group is gone, whereas unregistering by the same id still works then.
        return m_pManager->RegisterGroupObserver(m_nGroupID, observer);
    }
    bool UnregisterObserver(orvane::IGroupObserver* observer) override
    {
        return m_pManager->UnregisterGroupObserver(m_nGroupID, observer);
    }

private:
    // Not owned. The observer calls go through this pointer, so a handle must not be used after
    // its manager is destroyed.
    CGroupManager* const m_pManager;
    const int m_nGroupID;
    const std::string m_strName;
};

// The list must be held by a shared pointer from the start, since its Post calls shared_from_this.
CGroupManager::CGroupManager() : m_observers(std::make_shared<CHostObserverList<orvane::IGroupManagerObserver>>()) {}

// Deletes the handles that were not given back, so pointers to them that callers still hold become
// invalid here.
CGroupManager::~CGroupManager()
{
    for (orvane::IResourceGroup* handle : m_handles)
        delete handle;
}

// Copies the indexed record. For a door held by several groups this is the one from the first
// group in list order. When the door is unknown, out is left untouched.
bool CGroupManager::GetGroupResourceInfo(int resourceId, GroupResourceInfo& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_doors.find(resourceId);
    if (it == m_doors.end())
        return false;
    out = it->second;
    return true;
}

// Appends one new handle per group and keeps what the vector already held. Two calls give two
// separate handles for the same group, and each needs its own release. With no groups it still
// returns true.
bool CGroupManager::GetAllGroups(std::vector<orvane::IResourceGroup*>& groups)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    groups.reserve(groups.size() + m_groups.size());
    for (const Group& group : m_groups)
        groups.push_back(NewHandleLocked(group));
    return true;
}

orvane::IResourceGroup* CGroupManager::FindGroup(int groupId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Group* group = FindLocked(groupId);
    return group ? NewHandleLocked(*group) : nullptr;
}

// Accepts null as a no-op. The pointer is looked up by value in the handle set before anything is
// read through it, so a second release of a deleted handle is only counted, as long as its address
// hasn't been reused for a new handle.
void CGroupManager::ReleaseGroup(orvane::IResourceGroup* group)
{
    if (!group)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_handles.erase(group) == 0) {
            ++m_nBadReleases;
            return;
        }
    }
    delete group;
}

// Appends copies of the group's records, in the order the doors were added. An unknown group
// leaves the vector unchanged.
bool CGroupManager::GetGroupResources(int groupId, std::vector<GroupResourceInfo>& resources)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Group* group = FindLocked(groupId);
    if (!group)
        return false;
    resources.insert(resources.end(), group->doors.begin(), group->doors.end());
    return true;
}

// Nothing to give back, as callers hold plain copies of the records.
void CGroupManager::ReleaseResource(GroupResourceInfo&) {}

bool CGroupManager::RegisterObserver(orvane::IGroupManagerObserver* observer)
{
    return m_observers->Register(observer);
}

bool CGroupManager::UnregisterObserver(orvane::IGroupManagerObserver* observer)
{
    return m_observers->Unregister(observer);
}

bool CGroupManager::AddGroup(int groupId, const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (FindLocked(groupId))
            return false;
        Group group;
        group.id = groupId;
        group.name = name;
        m_groups.push_back(std::move(group));
        // An id used before finds its old list again. If group 5 is removed and added anew,
        // observers that never left the first group 5 receive the notices of the second.
        std::shared_ptr<GroupObservers>& observers = m_groupObservers[groupId];
        if (!observers)
            observers = std::make_shared<GroupObservers>();
    }
    orvane::IGroupManagerObserver::Param param;
    param.nStateType = orvane::IGroupManagerObserver::GroupAdded;
    param.nChildAreaID = groupId;
    m_observers->Post(param);
    return true;
}

bool CGroupManager::RemoveGroup(int groupId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.id == groupId; });
        if (it == m_groups.end())
            return false;
        // The ids are saved first because erasing the group destroys its door records. Reindexing
        // has to follow the erase, or the search would find the doors in the group being removed.
        std::vector<int> doorIds;
        for (const GroupResourceInfo& door : it->doors)
            doorIds.push_back(door.iDoorID);
        m_groups.erase(it);
        for (int doorId : doorIds)
            ReindexDoorLocked(doorId);
    }
    orvane::IGroupManagerObserver::Param param;
    param.nStateType = orvane::IGroupManagerObserver::GroupRemoved;
    param.nChildAreaID = groupId;
    m_observers->Post(param);
    return true;
}

bool CGroupManager::AddDoorResource(int groupId, const GroupResourceInfo& door)
{
    if (door.iDoorID < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    Group* group = FindLocked(groupId);
    if (!group)
        return false;
    // Duplicates are refused only within one group, and the same door may sit in several groups.
    for (const GroupResourceInfo& held : group->doors) {
        if (held.iDoorID == door.iDoorID)
            return false;
    }
    // Whatever group id and name the caller put in the record are overwritten, so a stored record
    // names the group that holds it.
    GroupResourceInfo record = door;
    record.iGroupID = group->id;
    record.strGroupName = group->name;
    group->doors.push_back(record);
    // The index may keep another group's record here. If groups 1 and 2 stand in that order and 1
    // already holds door 7, adding 7 to group 2 leaves the entry of group 1 in place.
    ReindexDoorLocked(door.iDoorID);
    return true;
}

bool CGroupManager::RemoveDoorResource(int groupId, int doorId)
{
    std::shared_ptr<GroupObservers> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Group* group = FindLocked(groupId);
        if (!group)
            return false;
        auto it = std::find_if(group->doors.begin(), group->doors.end(),
                               [&](const GroupResourceInfo& d) { return d.iDoorID == doorId; });
        if (it == group->doors.end())
            return false;
        group->doors.erase(it);
        ReindexDoorLocked(doorId);
        // The entry exists for every group, since AddGroup creates it. Copying the shared pointer
        // lets the notice be posted after the lock is released.
        observers = m_groupObservers[groupId];
    }
    orvane::IGroupObserver::Param param;
    param.nStateType = orvane::IGroupObserver::ResourceRemoved;
    param.nRegionInputID = doorId;
    observers->Post(param);
    return true;
}

int CGroupManager::GetWaitingUnregisters() const
{
    return m_observers->WaitingUnregisters();
}

int CGroupManager::GetLiveHandleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_handles.size());
}

int CGroupManager::GetBadReleaseCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBadReleases;
}

// Returns a pointer into the vector. It is valid only while the lock is held, because adding or
// removing a group can move the elements.
CGroupManager::Group* CGroupManager::FindLocked(int groupId)
{
    for (Group& group : m_groups) {
        if (group.id == groupId)
            return &group;
    }
    return nullptr;
}

orvane::IResourceGroup* CGroupManager::NewHandleLocked(const Group& group)
{
    orvane::IResourceGroup* handle = new CGroupHandle(this, group.id, group.name);
    m_handles.insert(handle);
    return handle;
}

// Rebuilds one index entry from the groups and leaves none when no group holds the door. With door
// 7 in groups 1 and 2, removing group 1 makes the entry switch to the record of group 2.
void CGroupManager::ReindexDoorLocked(int doorId)
{
    // Must come first, since emplace doesn't replace an existing entry.
    m_doors.erase(doorId);
    for (const Group& group : m_groups) {
        for (const GroupResourceInfo& door : group.doors) {
            if (door.iDoorID == doorId) {
                m_doors.emplace(doorId, door);
                return;
            }
        }
    }
}

// The group must still exist, although its list may outlive it. Registration itself runs outside
// the manager's lock.
bool CGroupManager::RegisterGroupObserver(int groupId, orvane::IGroupObserver* observer)
{
    std::shared_ptr<GroupObservers> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (FindLocked(groupId))
            observers = m_groupObservers[groupId];
    }
    return observers && observers->Register(observer);
}

bool CGroupManager::UnregisterGroupObserver(int groupId, orvane::IGroupObserver* observer)
{
    std::shared_ptr<GroupObservers> observers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_groupObservers.find(groupId);
        if (it != m_groupObservers.end())
            observers = it->second;
    }
    // Waits for a delivery outside the manager's lock, so that an observer may call the
    // manager from its notice.
    return observers && observers->Unregister(observer);
}

} // namespace Viewhub
