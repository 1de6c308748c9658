#pragma once

#include <string>
#include <vector>

namespace Doorward {

// One AccessGroup row. The ids are cut to their fields on a character boundary when read; the
// name and the remark are read whole, so a group is found again under the name it was given.
// DownloadStatus: 1 not downloaded, 2 succeeded, 3 failed, 4 modified, 5 deleted,
// 6 partly succeeded, 7 exception.
struct AccessGroupInfo {
    char AcessGroupID[65];
    std::string GroupName;
    char PlanTemplate[65]; // GUID of the schedule template the group's persons pass under
    std::string Remark;
    std::string OrgnizationGuid; // organisation GUIDs joined by '@'
    int DownloadStatus;

    AccessGroupInfo();
};

// What the status migration needs of a group.
struct AccessGroupStatusInfo {
    char AcessGroupID[65];
    int DownloadStatus;

    AccessGroupStatusInfo();
};

// The access groups. Writers return true when their statement ran (also when it matched no
// row); readers append to the caller's vector, return true also when nothing matched, and on
// failure append nothing.
namespace AccessGroupSession {

// A new group is always stored as not downloaded (status 1).
bool AddAccessGroup(const std::string& groupGuid, const std::string& groupName, const std::string& planTemplate,
                    const std::string& remark, const std::string& orgnizationGuid);
bool QueryAllAccessGroup(std::vector<AccessGroupInfo>& groups);
bool QueryAllAccessGroupDownloadStatus(std::vector<AccessGroupStatusInfo>& groups);
// The same read under the name the status migration uses.
bool QueryAllAccessGroupStatus(std::vector<AccessGroupStatusInfo>& groups);
bool DeleteAccessGroupByAcessGroupID(const std::string& groupGuid);
bool ModifyGroupName(const std::string& groupName, const std::string& groupGuid);
bool ModifyPlanTemplate(const std::string& planTemplate, const std::string& groupGuid);
bool ModifyRemark(const std::string& remark, const std::string& groupGuid);
bool ModifyDownloadStatus(int downloadStatus, const std::string& groupGuid);
// orgCount is the number of organisations in the list; the whole list is stored whatever it is.
bool ModifyOrgnizationGuid(const std::string& orgnizationGuid, const int& orgCount, const std::string& groupGuid);

bool BeginTransaction();
bool CommitTransaction();

} // namespace AccessGroupSession
} // namespace Doorward
