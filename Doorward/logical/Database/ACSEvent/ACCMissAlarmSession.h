#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One missing event serial number of one device (a row of ACCMissAlarm). Serial numbers are
// the devices' unsigned 32-bit counters; they travel to and from the table as that unsigned
// value, so numbers of 2^31 and above are stored and found alike.
struct ACCMissAlarmInfo {
    std::string Id; // a new GUID per row
    std::string DeviceID;
    uint32_t SerialNo = 0;
    int32_t Status = 0;
};

// The missing-event table of the access-control database. The event-gap check stores each
// gap with AddMissEvents; the event synchronisation reads a device's rows and deletes a row
// when its event arrives. Queries append to rows (not cleared first) and are true when they
// ran, also with no row.
namespace EventDBSession {

// All rows or none: the inserts run in one transaction, and a failing one rolls back the
// ones before it, so a retry cannot duplicate them.
bool AddMissEvents(const std::vector<ACCMissAlarmInfo>& rows);
bool AddMissEvent(const ACCMissAlarmInfo& row);
bool QueryAllMissEvent(std::vector<ACCMissAlarmInfo>& rows);
bool QueryMissEventByDeviceID(std::vector<ACCMissAlarmInfo>& rows, const std::string& deviceId);
bool QueryMissEventByDeviceIDAndSerialNo(std::vector<ACCMissAlarmInfo>& rows, const std::string& deviceId,
                                         uint32_t serialNo);
// The lowest and highest missing serial number of the device (any false when it has none).
bool QueryMissEventRangeByDeviceID(const std::string& deviceId, bool& any, uint32_t& first, uint32_t& last);
bool DeleteMissEventByDeviceIDAndSerialNo(const std::string& deviceId, uint32_t serialNo);
bool ModifyMissEventStatus(int status, const std::string& deviceId, uint32_t serialNo);

bool BeginTransaction();
bool CommitTransaction();

} // namespace EventDBSession
} // namespace Doorward
