#include "logical/Database/OrgnizationBindDevTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace OrgnizationBindDevTableSession {

namespace {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

bool ReadDevices(const std::string& sql, const std::vector<CSQLite3Value>& values, std::vector<std::string>& devices)
{
    CSQLite3Recordset rs;
    if (!Conn().Query(sql, values, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        devices.push_back(rs.GetString(1));
    return true;
}

} // namespace

bool AddOrgnizationBindDev(const std::string& orgnizationGuid, const std::string& outDoorDevGuid)
{
    return Conn().Execute("INSERT INTO OrgnizationBindDevTable (OrgnizationGuid, OutDoorDevGuid) VALUES (?, ?) ",
                          {orgnizationGuid, outDoorDevGuid});
}

bool QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(const std::string& orgnizationGuid,
                                                               const std::string& outDoorDevGuid)
{
    CSQLite3Recordset rs;
    return Conn().Query("SELECT * FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? AND OutDoorDevGuid = ?",
                        {orgnizationGuid, outDoorDevGuid}, rs) &&
           !rs.IsEOF();
}

bool QueryOrgnizationBindDevByOrgnizationGuid(const std::string& orgnizationGuid, std::vector<std::string>& devices)
{
    return ReadDevices("SELECT * FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? ", {orgnizationGuid}, devices);
}

bool QueryAllOrgnizationBindDevPairs(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT OrgnizationGuid, OutDoorDevGuid FROM OrgnizationBindDevTable", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        pairs.emplace_back(rs.GetString(0), rs.GetString(1));
    return true;
}

bool QueryAllOrgnizationBindDev(std::vector<std::string>& devices)
{
    return ReadDevices("SELECT * FROM OrgnizationBindDevTable GROUP BY  OutDoorDevGuid", {}, devices);
}

bool DeleteOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(const std::string& orgnizationGuid,
                                                                const std::string& outDoorDevGuid)
{
    return Conn().Execute("DELETE FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? AND OutDoorDevGuid = ?",
                          {orgnizationGuid, outDoorDevGuid});
}

bool DeleteOrgnizationBindDevByOrgnizationGuid(const std::string& orgnizationGuid)
{
    return Conn().Execute("DELETE FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ?", {orgnizationGuid});
}

} // namespace OrgnizationBindDevTableSession
} // namespace Doorward
