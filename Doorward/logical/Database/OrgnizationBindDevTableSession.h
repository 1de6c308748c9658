#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Doorward {

// Which outdoor devices (door stations) are bound to which organisation: one row per pair.
// Readers append to the caller's vector without clearing it.
namespace OrgnizationBindDevTableSession {

bool AddOrgnizationBindDev(const std::string& orgnizationGuid, const std::string& outDoorDevGuid);
// True only when the statement ran and the pair is stored.
bool QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(const std::string& orgnizationGuid,
                                                               const std::string& outDoorDevGuid);
// The devices bound to the organisation.
bool QueryOrgnizationBindDevByOrgnizationGuid(const std::string& orgnizationGuid, std::vector<std::string>& devices);
// Every (organisation, device) pair, in table order: one read for loading all organisations.
bool QueryAllOrgnizationBindDevPairs(std::vector<std::pair<std::string, std::string>>& pairs);
// Every bound device once, however many organisations it is bound to.
bool QueryAllOrgnizationBindDev(std::vector<std::string>& devices);
bool DeleteOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(const std::string& orgnizationGuid,
                                                                const std::string& outDoorDevGuid);
bool DeleteOrgnizationBindDevByOrgnizationGuid(const std::string& orgnizationGuid);

} // namespace OrgnizationBindDevTableSession
} // namespace Doorward
