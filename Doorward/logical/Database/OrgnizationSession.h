#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One organisation. The ids hold at most size - 1 bytes and a terminating zero; the name and
// the remark are held whole, so an organisation read back is found under the name it was given.
struct OrgnizationRecord {
    int32_t OrgIndex = 0;      // display order
    char OrgID[65] = {};       // the organisation's GUID
    char OrgParentID[65] = {}; // the parent's OrgID; empty for a root
    std::string OrgName;
    int32_t OrgLevel = 0; // depth in the tree
    std::string OrgRemark;
    int32_t ID = 0; // the organisation's number, carried by its persons as ORGID
};
// The name the entities know the record by.
using OrgnizationRowInfo = OrgnizationRecord;

// The organisation tree table. Readers append to the caller's vector without clearing it and
// change nothing when the statement fails.
namespace OrgnizationSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddOrgnization(const OrgnizationRecord& record);
bool QueryAllOrgnization(std::vector<OrgnizationRecord>& records);
bool QueryOrgnizationByOrgParentID(std::vector<OrgnizationRecord>& records, const std::string& parentId);

// The largest stored ID into maxId (0 for an empty table). False when the statement fails,
// and maxId is left alone: a new organisation must not be numbered from a failed read.
bool QueryMaxID(int& maxId);
// The same as a number: -1 when the statement fails, so that no caller mistakes a failure
// for an empty table.
int QueryMaxID();

// Rewrites every column but OrgID of the row named by orgId.
bool ModifyOrgnizationByOrgId(const OrgnizationRecord& record, const std::string& orgId);
bool ModifyOrgName(const std::string& orgName, const std::string& orgId);
bool ModifyOrgParentID(const std::string& parentId, const std::string& orgId);
bool ModifyOrgRemark(const std::string& remark, const std::string& orgId);
bool ModifyOrgLevel(int level, const std::string& orgId);
bool ModifyOrgIndex(int index, const std::string& orgId);

bool DeleteOrgnizationByOrgID(const std::string& orgId);
bool DeleteOrgnizationByOrgParentID(const std::string& parentId);
bool DeleteAllOrgnization();

} // namespace OrgnizationSession
} // namespace Doorward
