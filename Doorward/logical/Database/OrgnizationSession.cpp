#include "logical/Database/OrgnizationSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include <cstring>

namespace Doorward {
namespace OrgnizationSession {

namespace {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

template <size_t N> std::string Text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

const std::string& Text(const std::string& field)
{
    return field;
}

bool ReadOrgnizations(const std::string& sql, const std::vector<CSQLite3Value>& values,
                      std::vector<OrgnizationRecord>& records)
{
    CSQLite3Recordset rs;
    if (!Conn().Query(sql, values, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        OrgnizationRecord record;
        DBSessionUtil::CopyFixedText(record.OrgID, rs.GetString(0));
        DBSessionUtil::CopyFixedText(record.OrgParentID, rs.GetString(1));
        DBSessionUtil::CopyFixedText(record.OrgName, rs.GetString(2));
        record.OrgLevel = rs.GetInt(3);
        DBSessionUtil::CopyFixedText(record.OrgRemark, rs.GetString(4));
        record.OrgIndex = rs.GetInt(5);
        record.ID = rs.GetInt(6);
        records.push_back(record);
    }
    return true;
}

} // namespace

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

bool AddOrgnization(const OrgnizationRecord& record)
{
    return Conn().Execute("INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, OrgRemark, OrgIndex,ID) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?) ",
                          {Text(record.OrgID), Text(record.OrgParentID), Text(record.OrgName), record.OrgLevel,
                           Text(record.OrgRemark), record.OrgIndex, record.ID});
}

bool QueryAllOrgnization(std::vector<OrgnizationRecord>& records)
{
    return ReadOrgnizations("SELECT * FROM Orgnization", {}, records);
}

bool QueryOrgnizationByOrgParentID(std::vector<OrgnizationRecord>& records, const std::string& parentId)
{
    return ReadOrgnizations("SELECT * FROM Orgnization WHERE OrgParentID = ? ", {parentId}, records);
}

bool QueryMaxID(int& maxId)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT MAX(ID) FROM Orgnization;", rs))
        return false;
    // MAX over no row is one NULL row, which reads as 0.
    maxId = rs.GetInt(0);
    return true;
}

int QueryMaxID()
{
    int maxId = 0;
    return QueryMaxID(maxId) ? maxId : -1;
}

bool ModifyOrgnizationByOrgId(const OrgnizationRecord& record, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgParentID = ?,  OrgName = ?, OrgLevel = ?, OrgRemark = ?, "
                          "OrgIndex = ?, ID = ? WHERE OrgId = ?",
                          {Text(record.OrgParentID), Text(record.OrgName), record.OrgLevel, Text(record.OrgRemark),
                           record.OrgIndex, record.ID, orgId});
}

bool ModifyOrgName(const std::string& orgName, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgName = ? WHERE OrgId = ?", {orgName, orgId});
}

bool ModifyOrgParentID(const std::string& parentId, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgParentID = ? WHERE OrgId = ?", {parentId, orgId});
}

bool ModifyOrgRemark(const std::string& remark, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgRemark = ? WHERE OrgId = ?", {remark, orgId});
}

bool ModifyOrgLevel(int level, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgLevel = ? WHERE OrgId = ?", {level, orgId});
}

bool ModifyOrgIndex(int index, const std::string& orgId)
{
    return Conn().Execute("UPDATE Orgnization SET OrgIndex = ? WHERE OrgId = ?", {index, orgId});
}

bool DeleteOrgnizationByOrgID(const std::string& orgId)
{
    return Conn().Execute("DELETE FROM Orgnization WHERE OrgID = ?", {orgId});
}

bool DeleteOrgnizationByOrgParentID(const std::string& parentId)
{
    return Conn().Execute("DELETE FROM Orgnization WHERE OrgParentID = ?", {parentId});
}

bool DeleteAllOrgnization()
{
    return Conn().Execute("DELETE FROM Orgnization ", {});
}

} // namespace OrgnizationSession
} // namespace Doorward
