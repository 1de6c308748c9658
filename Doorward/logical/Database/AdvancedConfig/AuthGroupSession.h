#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The multi-authentication groups of the doors of access controllers (table AuthGroup):
// which card groups take part and how many of each must swipe. Every operation answers
// whether its statements ran.
namespace Doorward {

// One authentication group of a door.
struct AuthGroupInfo {
    std::string GUID;
    std::string DeviceGUID;
    int32_t DoorNo = 0;
    int32_t Internal = 0; // swipe interval
    std::string PlanTemplate;
    int32_t AuthType = 0;
    int32_t Offline = 0;
    std::string GroupNo;   // CardGroupID of each taking part, joined by ","
    std::string SwipCount; // for each entry of GroupNo, in its order, how many must swipe, joined by ","
};

namespace AuthGroupSession {

// Stores the group under its GUID; an empty GUID is first replaced by a new one, written into
// record, so that a later replace finds the row.
bool AddAuthGroup(AuthGroupInfo& record);
// Deletes the row with record's GUID and adds record, in one transaction: on failure the old
// row stays.
bool ReplaceAuthGroup(AuthGroupInfo& record);
// Appends the device's groups; records is left as it was when the query fails.
bool QueryAuthGroupByDeviceGUID(std::vector<AuthGroupInfo>& records, const std::string& deviceGuid);
bool DeleteAuthGroupByGUID(const std::string& guid);

bool BeginTransaction();
bool CommitTransaction();

} // namespace AuthGroupSession
} // namespace Doorward
