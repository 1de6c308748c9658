#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The door unlocks reported by intercom devices (table UnlockLog). Rows are never pruned:
// clearing an unlock from the list only sets its ClearFlag. Every operation answers whether
// its statement ran.
namespace Doorward {

// One row of UnlockLog. The fixed-width texts receive at most 64 bytes of a column, cut on a
// character boundary; ControlInfo and PictureUrl are held whole.
struct UnlockLogInfo {
    char GUIID[65] = {};
    int32_t UnlockType = -1; // 1 password, 2 duress, 3 card, 4 household, 5 centre, 6 Bluetooth, 7 QR code, 8 face,
                             // 9 fingerprint
    char DeviceGUIID[65] = {};
    int32_t DeviceType = -1;
    int64_t OccurTime = 0;   // seconds since 1970
    std::string ControlInfo; // card or device number reported with the unlock
    std::string PictureUrl;  // snapshot address, empty until the host reports it
    int32_t AlarmID = -1;    // the host's id of the alarm that carried the unlock
    char StorageServerGUIID[65] = {};
    bool ClearFlag = false;
};

namespace UnlockLogSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddUnlockLog(const UnlockLogInfo& unlock);
// Appends every unlock, newest first.
bool QueryAllUnlockLog(std::vector<UnlockLogInfo>& unlocks);
// Appends the unlocks from begin to end (both included), newest first; an unlock type or
// device type of 0 matches any.
bool QueryUnlockLogByOccurTime(std::vector<UnlockLogInfo>& unlocks, int unlockType, int deviceType, int64_t begin,
                               int64_t end);
// Sets the snapshot address of the unlocks carried by that alarm at that time.
bool ModifyPictureUrl(int alarmId, std::string pictureUrl, int64_t occurTime);
// Marks the unlock as cleared from the list; the row stays.
bool ModifyClearFlag(const std::string& guid);
bool DeleteUnlockLogByGUIID(const std::string& guid);
bool DeleteAllUnlockLog();

} // namespace UnlockLogSession
} // namespace Doorward
