#include "logical/Database/DialLogSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/QueryRecords.h"

namespace Doorward {
namespace DialLogSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

DialLogInfo ReadCall(const CSQLite3Recordset& rs)
{
    DialLogInfo call;
    DBSessionUtil::CopyFixedText(call.GUIID, rs.GetString(0));
    DBSessionUtil::CopyFixedText(call.DeviceGUIID, rs.GetString(1));
    call.DialType = rs.GetInt(2);
    call.OccurTime = rs.GetInt64(3);
    call.DurationTime = rs.GetInt(4);
    call.BellTime = rs.GetInt(5);
    call.DeviceType = rs.GetInt(6);
    DBSessionUtil::CopyFixedText(call.PersonID, rs.GetString(7));
    call.ClearFlag = rs.GetInt(8) != 0;
    return call;
}

bool ReadCalls(const std::string& sql, const std::vector<CSQLite3Value>& values, std::vector<DialLogInfo>& calls)
{
    return DBSessionUtil::QueryRecords(sql, values, calls, ReadCall);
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

bool AddDialLog(const DialLogInfo& call)
{
    return Conn().Execute("INSERT INTO DialLog (GUIID, DeviceGUIID, DialType, OccurTime, DurationTime, BellTime, "
                          "DeviceType, PersonID, ClearFlag) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {call.GUIID, call.DeviceGUIID, call.DialType, call.OccurTime, call.DurationTime,
                           call.BellTime, call.DeviceType, call.PersonID, call.ClearFlag});
}

bool QueryAllDialLog(std::vector<DialLogInfo>& calls)
{
    return ReadCalls("SELECT * FROM DialLog ORDER BY OccurTime Desc", {}, calls);
}

bool QueryDialLogByOccurTime(std::vector<DialLogInfo>& calls, int dialType, int deviceType, int64_t begin, int64_t end)
{
    if (dialType == 0 && deviceType == 0)
        return ReadCalls("SELECT * FROM DialLog WHERE OccurTime BETWEEN ? AND ? ORDER BY ID", {begin, end}, calls);
    if (dialType == 0)
        return ReadCalls("SELECT * FROM DialLog WHERE DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID",
                         {deviceType, begin, end}, calls);
    if (deviceType == 0)
        return ReadCalls("SELECT * FROM DialLog WHERE DialType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID",
                         {dialType, begin, end}, calls);
    return ReadCalls(
        "SELECT * FROM DialLog WHERE DialType = ? AND DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID",
        {dialType, deviceType, begin, end}, calls);
}

bool ModifyClearFlag(const std::string& guid)
{
    return Conn().Execute("UPDATE DialLog Set ClearFlag = ? WHERE GUIID = ? ", {1, guid});
}

bool DeleteDialLogByGUIID(std::string guid)
{
    return Conn().Execute("DELETE FROM DialLog WHERE GUIID = ?", {guid});
}

bool DeleteAllDialLog()
{
    return Conn().Execute("DELETE FROM DialLog", {});
}

} // namespace DialLogSession
} // namespace Doorward
