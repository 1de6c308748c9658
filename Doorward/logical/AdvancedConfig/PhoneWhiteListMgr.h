#pragma once

#include "Keel/Singleton.h"

#include <string>
#include <vector>

namespace Doorward {

// One phone number allowed to control a controller, and what it may do.
struct PhoneWhiteListParamStruct {
    std::string ID; // identity on the page; not sent
    std::string PhoneNo;
    std::string OpenDoors;
    std::string CloseDoors;
    std::string NormalOpens;
    std::string NormalCloses;
    std::string ArmAlarmIns;
    std::string DisarmAlarmIns;
};

// Reads a controller's phone white list and writes one as a gateway document.
class CPhoneWhiteListMgr {
public:
    bool LGCPhoneWhiteListGet(const std::string& device, std::vector<PhoneWhiteListParamStruct>& out);
    bool LGCPhoneWhiteListSet(const std::string& device, const std::vector<PhoneWhiteListParamStruct>& entries) const;
    // maskPhones: the numbers are written as "***" (for the log only).
    static std::string BuildPhoneWhiteListXml(const std::vector<PhoneWhiteListParamStruct>& entries,
                                              bool maskPhones = false);
    static std::string TrimTrailingChar(const std::string& text, char c);
};

} // namespace Doorward
