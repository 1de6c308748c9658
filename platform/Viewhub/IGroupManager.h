#pragma once

#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IGroupManagerObserver.h"
#include "Viewhub/IResourceGroup.h"

#include <vector>

namespace orvane {

// The host's resource groups and their door resources. Safe from any thread.
class IGroupManager {
public:
    virtual ~IGroupManager() {}
    // The door resource with that DoorID; false, with out untouched, when the host has none.
    virtual bool GetGroupResourceInfo(int resourceId, GroupResourceInfo& out) = 0;
    // Appends a handle per group, in the host's order; each goes back through ReleaseGroup.
    virtual bool GetAllGroups(std::vector<IResourceGroup*>& groups) = 0;
    // A handle, or null for an unknown id.
    virtual IResourceGroup* FindGroup(int groupId) = 0;
    virtual void ReleaseGroup(IResourceGroup* group) = 0;
    // Appends the group's door resources in the host's order; false for an unknown group.
    virtual bool GetGroupResources(int groupId, std::vector<GroupResourceInfo>& resources) = 0;
    // Records hold nothing to give back; kept so that callers can release what they obtained.
    virtual void ReleaseResource(GroupResourceInfo& resource) = 0;
    virtual bool RegisterObserver(IGroupManagerObserver* observer) = 0;
    // Waits for a notice being delivered to that observer, unless called from inside it.
    virtual bool UnregisterObserver(IGroupManagerObserver* observer) = 0;
};

} // namespace orvane
