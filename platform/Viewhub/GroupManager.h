#pragma once

#include "Viewhub/HostObserverList.h"
#include "Viewhub/IGroupManager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Viewhub {

// The host's resource groups: named groups of door resources, with their observers. The host
// program fills it from its site, tests edit it; every edit that the host announces posts its
// notice on the host's notification thread. Group handles are counted, so that a handle that
// is never given back, or given back twice, shows.
//
// Handles must be given back before the manager goes.
class CGroupManager : public orvane::IGroupManager {
public:
    CGroupManager();
    ~CGroupManager() override;
    CGroupManager(const CGroupManager&) = delete;
    CGroupManager& operator=(const CGroupManager&) = delete;

    // orvane::IGroupManager
    bool GetGroupResourceInfo(int resourceId, GroupResourceInfo& out) override;
    bool GetAllGroups(std::vector<orvane::IResourceGroup*>& groups) override;
    orvane::IResourceGroup* FindGroup(int groupId) override;
    void ReleaseGroup(orvane::IResourceGroup* group) override;
    bool GetGroupResources(int groupId, std::vector<GroupResourceInfo>& resources) override;
    void ReleaseResource(GroupResourceInfo& resource) override;
    bool RegisterObserver(orvane::IGroupManagerObserver* observer) override;
    bool UnregisterObserver(orvane::IGroupManagerObserver* observer) override;

    // Site edits. A new group is announced (state 4), a removed one too (5); false for an id
    // in use or unknown.
    bool AddGroup(int groupId, const std::string& name);
    bool RemoveGroup(int groupId);
    // Adds a door to a group, which stamps its group id and name on the record; false for an
    // unknown group, a DoorID below 0 or a door the group already holds. Not announced.
    bool AddDoorResource(int groupId, const GroupResourceInfo& door);
    // Removes a door from a group and tells the group's observers (state 21, the DoorID).
    bool RemoveDoorResource(int groupId, int doorId);

    // Threads inside UnregisterObserver (of the manager) that wait for a delivery under way.
    int GetWaitingUnregisters() const;
    // Handles handed out and not given back yet.
    int GetLiveHandleCount() const;
    // Releases of a pointer that is no live handle of this manager (given back twice, or never
    // handed out); such a pointer is left alone.
    int GetBadReleaseCount() const;

private:
    class CGroupHandle;
    using GroupObservers = CHostObserverList<orvane::IGroupObserver>;
    struct Group {
        int id = -1;
        std::string name;
        std::vector<GroupResourceInfo> doors;
    };

    // With the lock held.
    Group* FindLocked(int groupId);
    orvane::IResourceGroup* NewHandleLocked(const Group& group);
    void ReindexDoorLocked(int doorId);
    bool RegisterGroupObserver(int groupId, orvane::IGroupObserver* observer);
    bool UnregisterGroupObserver(int groupId, orvane::IGroupObserver* observer);

    mutable std::mutex m_mutex;
    std::vector<Group> m_groups; // in the host's order
    // DoorID -> the door's record in the first group, in the host's order, that holds it.
    std::unordered_map<int, GroupResourceInfo> m_doors;
    // Per group id. A list outlives its group, so that an observer can still leave it after
    // the group was removed while a notice for it was queued.
    std::unordered_map<int, std::shared_ptr<GroupObservers>> m_groupObservers;
    std::unordered_set<orvane::IResourceGroup*> m_handles;
    int m_nBadReleases = 0;
    std::shared_ptr<CHostObserverList<orvane::IGroupManagerObserver>> m_observers;
};

} // namespace Viewhub
