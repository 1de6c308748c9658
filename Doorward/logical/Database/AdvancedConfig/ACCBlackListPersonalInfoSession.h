#pragma once

#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"

#include <string>
#include <vector>

// The face-blacklist persons. A final ok is set to whether the statement ran; queries append
// to the caller's vector (not cleared first).
namespace Doorward {
namespace ACCBlackListPersonalInfoSession {

// A record without IDPersonalInfo gets a new GUID first (kept in the record); then the row is
// inserted.
void AddPersonalInfo(BlackListPersonalInfo& person, bool& ok);
void QueryAllPersonalInfo(std::vector<BlackListPersonalInfo>& persons, bool& ok);
void DeletePersonalInfoByIDPersonalInfo(const std::string& id, bool& ok);
// Sets PersonalName, VirtualCardNo and Sex of the record's row; PhotoContent stays.
void ModifyPersonalInfoByIDPersonalInfo(const BlackListPersonalInfo& person, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCBlackListPersonalInfoSession
} // namespace Doorward
