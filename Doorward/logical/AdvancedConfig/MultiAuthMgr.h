#pragma once

#include "Keel/Singleton.h"
#include "logical/Database/AdvancedConfig/ACCMultiAuthCardGroupSession.h"
#include "logical/Database/AdvancedConfig/AuthGroupSession.h"

#include <map>
#include <string>
#include <vector>

namespace Doorward {

// The names the pages use for the two rows.
using AuthGroupParamStruct = AuthGroupInfo;
using MultiAuthCardGroupParamStruct = MultiAuthCardGroupInfo;

// Multi-authentication: the card groups and door authentication groups of each device, and
// the download of a device's whole configuration. Every save gives the row a new GUID;
// callers find groups again by device and CardGroupID, or by reading the device's groups.
// The writes report whether they were stored; a replace keeps the old row on failure.
class CMultiAuthMgr {
public:
    void GetCardGroups(std::vector<MultiAuthCardGroupInfo>& out, const std::string& device);
    void GetAuthGroups(std::vector<AuthGroupInfo>& out, const std::string& device);
    bool AddCardGroup(const MultiAuthCardGroupInfo& group);
    bool ModifyCardGroup(const MultiAuthCardGroupInfo& group);
    bool DeleteCardGroup(const std::string& device, int cardGroupId);
    bool AddAuthGroup(const AuthGroupInfo& group);
    bool SaveAuthGroup(const AuthGroupInfo& group);
    bool DeleteAuthGroup(const std::string& guid);

    bool LGCDownLoadMultiAuthConfigInfo(const std::string& device);
    // False, nothing built, when the card groups cannot be read, a group's counts do not
    // match its sequence, a number is not decimal or a validity time lies before 1970.
    bool BuildMultiAuthXml(std::string& xml, std::string device);
    // The swipe interval the device's document carries for each door that has groups, by door
    // number; false when the groups cannot be read.
    bool GetSentIntervals(const std::string& device, std::map<int, int>& intervals);
};

} // namespace Doorward
