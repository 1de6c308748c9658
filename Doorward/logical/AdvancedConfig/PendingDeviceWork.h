#pragma once

#include <string>
#include <vector>

namespace Doorward {

// Device work the pages could not finish, kept in one small file of the data folder so that a
// restart still finds it: first-card revocations a controller has not confirmed, elevator
// controllers whose floor layout may differ from the stored one, and the devices that still
// keep an old cross-device anti-passback route. The file is read at each use and rewritten
// whole (a private temporary file renamed over it, mode 0600), so a crash leaves the old or the
// new file. A file that does not parse is set aside ("PendingDeviceWork.damaged-....json", with
// a warning naming it); a file that cannot be read is never overwritten: every change fails
// until it can be read again, and readers see nothing pending unless they ask whether it could
// be read.
class CPendingDeviceWork {
public:
    static constexpr const char* kFileName = "PendingDeviceWork.json";
    static std::string FilePath();
    // Removes the temporary files of writes killed before their rename; at start-up, by the
    // data folder's holder. The number removed.
    static int RemoveLeftovers();

    // Card IDs whose first-card revocation the controller has not confirmed.
    static std::vector<std::string> FirstCardRevocations(const std::string& device);
    // Replaces the controller's list; an empty list removes it. False when the file cannot be
    // read or written (the file is then as before).
    static bool SetFirstCardRevocations(const std::string& device, const std::vector<std::string>& cardIds);

    // The controller's floor layout may differ from the stored one (a document reached it but
    // the store did not follow).
    static bool IsFloorDiffering(const std::string& device);
    static bool SetFloorDiffering(const std::string& device, bool differing);

    // Devices told to drop an old anti-passback route while they could not hear it.
    static std::vector<std::string> UnclearedAntiPassbackDevices();
    // The same; false when the file exists but cannot be read (devices is then empty), so a
    // save that must name them can fail instead of forgetting them.
    static bool UnclearedAntiPassbackDevices(std::vector<std::string>& devices);
    static bool SetUnclearedAntiPassbackDevices(const std::vector<std::string>& devices);
};

} // namespace Doorward
