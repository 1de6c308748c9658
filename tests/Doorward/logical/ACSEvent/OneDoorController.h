#pragma once

#include "Site/SiteLayout.h"

#include <string>

namespace DoorwardTest {

// An access controller of the simulated site with one door, the smallest device that sends
// access events.
inline Site::DeviceLayout OneDoorController(const std::string& guid, const std::string& name, bool online = true)
{
    Site::DeviceLayout d;
    d.guid = guid;
    d.name = name;
    d.online = online;
    Site::DoorLayout door;
    door.number = 1;
    door.guid = guid + "-door1";
    door.name = name + " door 1";
    d.doors.push_back(door);
    return d;
}

} // namespace DoorwardTest
