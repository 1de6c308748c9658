#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The intercom call log (table DialLog). Rows are never pruned: clearing a call from the log
// only sets its ClearFlag. Every operation answers whether its statement ran.
namespace Doorward {

// One row of DialLog. Texts read from the table are cut to 64 bytes on a character boundary.
struct DialLogInfo {
    char GUIID[65] = {};
    char DeviceGUIID[65] = {};
    int32_t DialType = 1;  // 1 dialed, 2 received, 3 missed
    int64_t OccurTime = 0; // start of the call, seconds since 1970
    int32_t DurationTime = -1;
    int32_t BellTime = -1;
    int32_t DeviceType = -1;
    char PersonID[65] = {};
    bool ClearFlag = false;
};

namespace DialLogSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddDialLog(const DialLogInfo& call);
// Appends every call, newest first.
bool QueryAllDialLog(std::vector<DialLogInfo>& calls);
// Appends the calls from begin to end (both included), in the order they were added; a dial
// type or device type of 0 matches any.
bool QueryDialLogByOccurTime(std::vector<DialLogInfo>& calls, int dialType, int deviceType, int64_t begin, int64_t end);
// Marks the call as cleared from the log; the row stays.
bool ModifyClearFlag(const std::string& guid);
bool DeleteDialLogByGUIID(std::string guid);
bool DeleteAllDialLog();

} // namespace DialLogSession
} // namespace Doorward
