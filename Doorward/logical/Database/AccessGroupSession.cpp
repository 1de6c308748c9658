/*
 * Reads and writes the access group rows: an insert of the whole row, two readers of the whole
 * table and updates that each set one column. Every call goes to the process-wide connection and
 * nothing is cached here. The insert and the readers work by column position (id, name, template,
 * remark, status, organisations), while the updates and the delete go by column name. The id
 * column is spelled AcessGroupID in this table, unlike AccessGroupID in the object and person
 * tables, so statements cannot be copied between them unchanged.
 */
#include "logical/Database/AccessGroupSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include <cstring>

namespace Doorward {

using Rowvault::CSQLite3Recordset;

AccessGroupInfo::AccessGroupInfo() : DownloadStatus(0)
{
    std::memset(AcessGroupID, 0, sizeof(AcessGroupID));
    std::memset(PlanTemplate, 0, sizeof(PlanTemplate));
}

AccessGroupStatusInfo::AccessGroupStatusInfo() : DownloadStatus(0)
{
    std::memset(AcessGroupID, 0, sizeof(AcessGroupID));
}

namespace AccessGroupSession {

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

const int kNotDownloaded = 1;

} // namespace

bool AddAccessGroup(const std::string& groupGuid, const std::string& groupName, const std::string& planTemplate,
                    const std::string& remark, const std::string& orgnizationGuid)
{
    // The status goes in fifth, before the organisations, which is the table's order and not that
    // of the parameters or of AccessGroupInfo.
    return Conn().Execute("INSERT INTO AccessGroup VALUES(?, ?, ?, ?, ?, ?)",
                          {groupGuid, groupName, planTemplate, remark, kNotDownloaded, orgnizationGuid});
}

bool QueryAllAccessGroup(std::vector<AccessGroupInfo>& groups)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM AccessGroup", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        AccessGroupInfo info;
        DBSessionUtil::CopyFixedText(info.AcessGroupID, rs.GetString(0));
        info.GroupName = rs.GetString(1);
        DBSessionUtil::CopyFixedText(info.PlanTemplate, rs.GetString(2));
        info.Remark = rs.GetString(3);
        info.DownloadStatus = rs.GetInt(4);
        info.OrgnizationGuid = rs.GetString(5);
        // Moving is fine because info is built anew for each row and not read again after this.
        groups.push_back(std::move(info));
    }
    return true;
}

bool QueryAllAccessGroupDownloadStatus(std::vector<AccessGroupStatusInfo>& groups)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM AccessGroup", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        AccessGroupStatusInfo info;
        DBSessionUtil::CopyFixedText(info.AcessGroupID, rs.GetString(0));
        // Index 4 holds only while the query selects every column. If it were narrowed to the id
        // and the status, the status would move to index 1.
        info.DownloadStatus = rs.GetInt(4);
        groups.push_back(info);
    }
    return true;
}

bool QueryAllAccessGroupStatus(std::vector<AccessGroupStatusInfo>& groups)
{
    return QueryAllAccessGroupDownloadStatus(groups);
}

bool DeleteAccessGroupByAcessGroupID(const std::string& groupGuid)
{
    // The statement names only the group's own row. Its objects and persons have their own
    // deletes, which can run in the same transaction as this one.
    return Conn().Execute("DELETE FROM AccessGroup WHERE AcessGroupID = ?", {groupGuid});
}

bool ModifyGroupName(const std::string& groupName, const std::string& groupGuid)
{
    // Only the name changes. DownloadStatus stays as it was, here and in the other single-column
    // updates, so a caller that wants the group marked as modified also calls ModifyDownloadStatus
    // with 4.
    return Conn().Execute("UPDATE AccessGroup SET GroupName = ? WHERE AcessGroupID = ?", {groupName, groupGuid});
}

bool ModifyPlanTemplate(const std::string& planTemplate, const std::string& groupGuid)
{
    return Conn().Execute("UPDATE AccessGroup SET PlanTemplate = ? WHERE AcessGroupID = ?", {planTemplate, groupGuid});
}

bool ModifyRemark(const std::string& remark, const std::string& groupGuid)
{
    return Conn().Execute("UPDATE AccessGroup SET Remark = ? WHERE AcessGroupID = ?", {remark, groupGuid});
}

bool ModifyDownloadStatus(int downloadStatus, const std::string& groupGuid)
{
    // The value is stored as given, with no check that it lies in 1 to 7.
    return Conn().Execute("UPDATE AccessGroup SET DownloadStatus = ? WHERE AcessGroupID = ?",
                          {downloadStatus, groupGuid});
}

bool ModifyOrgnizationGuid(const std::string& orgnizationGuid, const int& /*orgCount*/, const std::string& groupGuid)
{
    // The count only ever sized a text buffer; with a bound value the list goes in whole.
    return Conn().Execute("UPDATE AccessGroup SET OrgnizationGuid = ? WHERE AcessGroupID = ?",
                          {orgnizationGuid, groupGuid});
}

bool BeginTransaction()
{
    // The object and person sessions use this same connection, so their begins nest in this one.
    // After a begin here and one there the depth is 2: the first commit only reports whether the
    // batch is still sound, and the second writes it. Every successful begin therefore needs its
    // commit, or other threads keep waiting for the connection.
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace AccessGroupSession
} // namespace Doorward
