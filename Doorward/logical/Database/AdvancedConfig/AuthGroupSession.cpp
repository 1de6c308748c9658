#include "logical/Database/AdvancedConfig/AuthGroupSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace AuthGroupSession {

using Rowvault::CSQLite3Recordset;

namespace {
CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}
} // namespace

bool AddAuthGroup(AuthGroupInfo& record)
{
    if (record.GUID.empty())
        record.GUID = Keel::GuidUtil::CreateGuid();
    return Conn().Execute("INSERT INTO AuthGroup(GUID, DeviceGUID, DoorNo, Internal, PlanTemplate, AuthType, Offline, "
                          "GroupNo, SwipCount)VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {record.GUID, record.DeviceGUID, record.DoorNo, record.Internal, record.PlanTemplate,
                           record.AuthType, record.Offline, record.GroupNo, record.SwipCount});
}

bool ReplaceAuthGroup(AuthGroupInfo& record)
{
    if (!Conn().Begin())
        return false;
    const bool done = DeleteAuthGroupByGUID(record.GUID) && AddAuthGroup(record);
    if (!done)
        Conn().Rollback();
    return Conn().Commit() && done;
}

bool QueryAuthGroupByDeviceGUID(std::vector<AuthGroupInfo>& records, const std::string& deviceGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM AuthGroup WHERE DeviceGUID = ?", {deviceGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        AuthGroupInfo info;
        info.GUID = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.DoorNo = rs.GetInt(2);
        info.Internal = rs.GetInt(3);
        info.PlanTemplate = rs.GetString(4);
        info.AuthType = rs.GetInt(5);
        info.Offline = rs.GetInt(6);
        info.GroupNo = rs.GetString(7);
        info.SwipCount = rs.GetString(8);
        records.push_back(std::move(info));
    }
    return true;
}

bool DeleteAuthGroupByGUID(const std::string& guid)
{
    return Conn().Execute("DELETE FROM AuthGroup WHERE GUID = ?", {guid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace AuthGroupSession
} // namespace Doorward
