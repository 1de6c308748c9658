#pragma once

#include "Site/XmlNode.h"

#include <map>
#include <string>
#include <vector>

namespace Gantry {

// One face-blacklist person as a device keeps it.
struct BlacklistEntry {
    std::string cardNo;
    std::string name;
    int sex = 0;
    std::string picture; // the bytes of the file the document named
};

// Applies a face-blacklist document (4222 whole upload, 4223 particular, 4224 stop, 4225
// clear) to the device's blacklist and makes the progress and result replies (4226, 4227).
void ApplyBlacklistDocument(const std::string& guid, int command, const Site::XmlNode& table,
                            std::vector<std::string>& replies, std::string& note);

namespace Testing {
// What the device holds, by person id.
std::map<std::string, BlacklistEntry> BlacklistOf(const std::string& guid);
// Every device's blacklist goes.
void ResetBlacklists();
} // namespace Testing

} // namespace Gantry
