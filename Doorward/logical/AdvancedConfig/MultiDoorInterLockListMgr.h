#pragma once

#include "Keel/Singleton.h"

#include <string>
#include <vector>

namespace Doorward {

// One interlock group: only one of its doors may be open at a time.
struct MultiDoorInterLockListParamStruct {
    std::string ID;      // identity on the page; not sent
    std::string DoorIds; // sent unchanged
};

// Reads a controller's interlock groups and writes them as a gateway document.
class CMultiDoorInterLockListMgr {
public:
    bool LGCMultiDoorInterLockGet(const std::string& device, std::vector<MultiDoorInterLockListParamStruct>& out);
    bool LGCMultiDoorInterLockSet(const std::string& device,
                                  const std::vector<MultiDoorInterLockListParamStruct>& groups) const;
    static std::string BuildMultiDoorInterLockXml(const std::vector<MultiDoorInterLockListParamStruct>& groups);
};

} // namespace Doorward
