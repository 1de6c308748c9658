#pragma once

#include <string>
#include <vector>

namespace Doorward {

// The persons of the access groups: rows of (group GUID, person GUID). Writers return true
// when their statement ran (also when it matched no row); the reader appends, and on failure
// appends nothing.
namespace AccessGroupPersonelSession {

bool AddAccessGroupPersonel(const std::string& personelGuid, const std::string& groupGuid);
// The person GUIDs of the group.
bool QueryAccessGroupPersonelByAccessGroupID(std::vector<std::string>& personels, const std::string& groupGuid);
bool DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID(const std::string& personelGuid,
                                                           const std::string& groupGuid);
bool DeleteAccessGroupPersonelByAccessGroupID(const std::string& groupGuid);

bool BeginTransaction();
bool CommitTransaction();

} // namespace AccessGroupPersonelSession
} // namespace Doorward
