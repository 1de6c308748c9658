#pragma once

#include "Site/SiteSpec.h"

#include <string>

namespace DoorwardTest {

// An access controller of the simulated site with one door, the smallest device that sends
// access events.
inline Site::DeviceSpec OneDoorController(const std::string& guid, const std::string& name, bool online = true)
{
    Site::DeviceSpec d;
    d.guid = guid;
    d.name = name;
    d.online = online;
    Site::DoorSpec door;
    door.number = 1;
    door.guid = guid + "-door1";
    door.name = name + " door 1";
    d.doors.push_back(door);
    return d;
}

} // namespace DoorwardTest
