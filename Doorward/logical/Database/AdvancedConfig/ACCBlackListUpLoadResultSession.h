#pragma once

#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"

#include <ctime>
#include <string>
#include <vector>

// The last upload outcome of each face-blacklist person on each device. A final ok is set to
// whether the statement ran; queries append to the caller's vector (not cleared first).
// Outcomes: 0 invalid, 1 in progress, 2 failed, 3 succeeded.
namespace Doorward {
namespace ACCBlackListUpLoadResultSession {

void AddUpLoadResult(const BlackListUpLoadResult& result, bool& ok);
// One row per person for the device, result 3 for succeeded and 2 for failed, all with the
// same time. All rows or none.
bool AddUpLoadResults(const std::string& deviceGuid, const std::vector<std::string>& succeeded,
                      const std::vector<std::string>& failed, time_t time);
// Oldest outcome first.
void QueryAllUpLoadResult(std::vector<BlackListUpLoadResult>& results, bool& ok);
void DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const std::string& personGuid, const std::string& deviceGuid,
                                                       bool& ok);
void DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const BlackListUpLoadResult& result, bool& ok);
// The device's rows of the listed persons, all or none; false at once for an empty list.
bool DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs(std::string deviceGuid,
                                                        const std::vector<std::string>& persons);
void DeleteUpLoadResultByDeviceGUID(const std::string& deviceGuid, bool& ok);
void DeleteUpLoadResultByPersonalInfoGUID(const std::string& personGuid, bool& ok);
// Sets UpLoadResult and UpLoadTime of the record's person and device.
void ModifyUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const BlackListUpLoadResult& result, bool& ok);
// Sets result 3 for succeeded and 2 for failed, with the time, on the device's rows of those
// persons. All or none; false at once for an empty device GUID or two empty lists.
bool ModifyUpLoadResults(const std::string& deviceGuid, const std::vector<std::string>& succeeded,
                         const std::vector<std::string>& failed, time_t time);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCBlackListUpLoadResultSession
} // namespace Doorward
