#pragma once

#include "Site/Site.h"

#include <set>
#include <string>

namespace Site {

// What a simulated device keeps across a power cut, as a real one keeps it in its flash: its
// cards with their fingers and faces, schedules, plans, holidays and templates, the states set
// on its doors and outputs, its door rules and parameters (advanced state, floor relays and
// first cards among them) and its card-issue mode. One file per device, written whole to a
// temporary file that is then renamed over the old one, so a kill at any point leaves the old
// state or the new one; a check at its end tells a whole file from a damaged one.
namespace DeviceStore {

// The file of the device in the data folder.
std::string FileOf(const std::string& folder, const std::string& guid);
// Writes the state; false with the reason. The first write of a device's file notes it in the
// folder's list of device files written once ("site-state-files").
bool Save(const std::string& path, const AccessState& state, std::string& reason);
// The paths of the folder's device files that were written once, present or not (the list,
// brought up to date with the files the folder holds).
std::set<std::string> WrittenFiles(const std::string& folder);
// Reads the state; false with the reason when the file is missing, damaged or of another
// format (state is then left empty).
bool Load(const std::string& path, AccessState& state, std::string& reason);

} // namespace DeviceStore
} // namespace Site
