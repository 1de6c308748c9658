#pragma once

#include <string>

// The common leading part of the host's records of one device resource (door, reader,
// input). The module reads none of it; the host fills it for its own bookkeeping.
struct ResourceInfo {
    int iResourceType = -1;
    std::string strResourceGUID;
    std::string strOwnerGUID; // the device the resource belongs to
};
