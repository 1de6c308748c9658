#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The relay that serves each floor of an elevator controller (table FloorRelay). A final ok
// is set to whether the statement ran.
namespace Doorward {

// One floor's relay.
struct FloorRelayInfo {
    std::string ID; // made by the caller
    std::string DeviceGUID;
    std::string FloorGUID;
    std::string RelayGUID;
    int32_t RelayType = 0;
};

namespace FloorRelaySession {

// Stores the row under the record's own ID; returns an empty text.
std::string AddFloorRelay(const FloorRelayInfo& record, bool& ok);
// True when the floor has a row; false when it has none or the query failed (see ok).
bool IsFloorRelayExistByDeviceGUIDAndFloorGUID(const std::string& deviceGuid, const std::string& floorGuid, bool& ok);
// Appends the device's rows.
void QueryFloorRelayByDeviceGUID(std::vector<FloorRelayInfo>& records, const std::string& deviceGuid, bool& ok);
// Appends the floor's rows without their relay type (RelayType 0 in each).
void QueryFloorRelayByDeviceGUIDAndFloorGUID(std::vector<FloorRelayInfo>& records, const std::string& deviceGuid,
                                             const std::string& floorGuid, bool& ok);
// Fills the four texts of record from the relay's first row; RelayType stays as the caller
// set it, and with no row record is left as it was.
void QueryFloorRelayByDeviceGUIDAndRelayGUID(FloorRelayInfo& record, const std::string& deviceGuid,
                                             const std::string& relayGuid, bool& ok);
void ModifyRelayGUID(const std::string& deviceGuid, const std::string& floorGuid, const std::string& relayGuid,
                     bool& ok);
// Rewrites device, floor and type of every row of the record's relay, whatever its device.
void ModifyFloorRelayByRelayGUID(const FloorRelayInfo& record, bool& ok);
void DeleteFloorRelayByDeviceGUID(const std::string& deviceGuid, bool& ok);
void DeleteFloorRelayByDeviceGUIDAndFloorGUID(const std::string& deviceGuid, const std::string& floorGuid, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace FloorRelaySession
} // namespace Doorward
