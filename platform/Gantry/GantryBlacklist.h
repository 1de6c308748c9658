#pragma once

#include "Gantry/Gantry.h"
#include "Site/Site.h"
#include "Site/XmlNode.h"

#include <map>
#include <string>
#include <vector>

namespace Gantry {

using BlacklistEntry = Site::BlacklistEntry;

// Applies a face-blacklist document (4222 whole upload, 4223 particular, 4224 stop, 4225
// clear) to the device's blacklist, kept with the rest of its state, and makes the progress and
// result replies (4226, 4227). An upload the device cannot keep is answered as failed for every
// person it named; a clear it cannot keep gives kNotKept (refused, no reply), else kOk.
int ApplyBlacklistDocument(const std::string& guid, int command, const Site::XmlNode& table,
                           std::vector<std::string>& replies, std::string& note);

namespace Testing {
// What the device holds, by person id.
std::map<std::string, BlacklistEntry> BlacklistOf(const std::string& guid);
// Every device's blacklist goes.
void ResetBlacklists();
} // namespace Testing

} // namespace Gantry
