#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The multi-authentication card groups of access controllers (table ACCMultiAuthCardGroup).
// A final ok is set to whether the statements ran.
namespace Doorward {

// One card group of a device.
struct MultiAuthCardGroupInfo {
    std::string IDMultiAuthCardGroup;
    std::string DeviceGUID;
    std::string CardGroupName;
    int64_t ValidBeginTime = 0; // validity period, seconds since 1970
    int64_t ValidEndTime = 0;
    int32_t CardGroupID = 0; // the group's number on the device
};

namespace ACCMultiAuthCardGroupSession {

// Stores the group; an empty IDMultiAuthCardGroup is first replaced by a new GUID in record.
// Returns the group's GUID, or an empty text when the row could not be stored.
std::string AddCardGroup(MultiAuthCardGroupInfo& record, bool& ok);
// Appends the device's groups, by ascending CardGroupID.
void QueryCardGroupByDeviceGUIDOrderByCardGroupID(std::vector<MultiAuthCardGroupInfo>& records,
                                                  const std::string& deviceGuid, bool& ok);
// Fills record from the group's row; with no row record is left as it was.
void QueryCardGroupByIDMultiAuthCardGroup(MultiAuthCardGroupInfo& record, const std::string& id, bool& ok);
// Existence tests: true only when the query ran and found a row.
bool QueryCardGroupByDeviceGUIDAndCardGroupName(const MultiAuthCardGroupInfo& record, bool& ok);
bool QueryCardGroupByDeviceGUIDAndIDMultiAuthCardGroup(const std::string& deviceGuid, const std::string& id, bool& ok);
bool QueryCardGroupByDeviceGUID(const std::string& deviceGuid, bool& ok);
// True when the stored group differs from record in name or validity period; false when they
// match or the query failed. A group with no row is compared with an empty record.
bool IsCardGroupChanged(const MultiAuthCardGroupInfo& record, bool& ok);
// Number of rows with that id.
int CountCardGroupByIDMultiAuthCardGroup(const std::string& id, bool& ok);
// The value at column 3, 6 or 7 of the group's row, read as an integer; 0 with no row.
int QueryCardGroupField3ByIDMultiAuthCardGroup(const std::string& id, bool& ok);
int QueryCardGroupField6ByIDMultiAuthCardGroup(const std::string& id, bool& ok);
int QueryCardGroupField7ByIDMultiAuthCardGroup(const std::string& id, bool& ok);
void ModifySwingCardNum(const std::string& id, int count, bool& ok);
void DeleteCardGroupByDeviceGUIDAndCardGroupID(const std::string& deviceGuid, int cardGroupId, bool& ok);
void DeleteCardGroupByIDMultiAuthCardGroup(const std::string& id, bool& ok);
// Rewrites an edited group: the device's row with record's CardGroupID is deleted and record
// added (keeping its GUID, or under a new one written into record), in one transaction, so a
// failure keeps the old row. Returns the group's GUID, or an empty text on failure.
std::string ReplaceCardGroup(MultiAuthCardGroupInfo& record, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCMultiAuthCardGroupSession
} // namespace Doorward
