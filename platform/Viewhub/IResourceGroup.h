#pragma once

#include "Viewhub/IGroupObserver.h"

#include <string>

namespace orvane {

// A handle of one resource group, handed out by IGroupManager and given back to it exactly
// once with ReleaseGroup.
class IResourceGroup {
public:
    virtual ~IResourceGroup() {}
    virtual int GetGroupID() = 0;
    virtual std::string GetGroupName() = 0;
    virtual bool RegisterObserver(IGroupObserver* observer) = 0;
    // Waits for a notice being delivered to that observer, unless called from inside it.
    virtual bool UnregisterObserver(IGroupObserver* observer) = 0;
};

} // namespace orvane
