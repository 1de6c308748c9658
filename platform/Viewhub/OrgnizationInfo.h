#pragma once

#include <string>

namespace orvane {

// One organisation as the host and the pages receive it. ID is the organisation's number
// (its table row's ID), which its persons carry.
struct OrgnizationInfo {
    std::string OrgID;
    std::string OrgParentID;
    std::string OrgName;
    int OrgLevel = 0;
    int ID = 0;
};

} // namespace orvane
