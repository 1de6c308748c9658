#include "logical/Database/UnlockLogSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/QueryRecords.h"

namespace Doorward {
namespace UnlockLogSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

UnlockLogInfo ReadUnlock(const CSQLite3Recordset& rs)
{
    UnlockLogInfo unlock;
    DBSessionUtil::CopyFixedText(unlock.GUIID, rs.GetString(0));
    unlock.UnlockType = rs.GetInt(1);
    DBSessionUtil::CopyFixedText(unlock.DeviceGUIID, rs.GetString(2));
    unlock.DeviceType = rs.GetInt(3);
    unlock.OccurTime = rs.GetInt64(4);
    unlock.ControlInfo = rs.GetString(5);
    unlock.PictureUrl = rs.GetString(6);
    unlock.AlarmID = rs.GetInt(7);
    DBSessionUtil::CopyFixedText(unlock.StorageServerGUIID, rs.GetString(8));
    unlock.ClearFlag = rs.GetInt(9) != 0;
    return unlock;
}

bool ReadUnlocks(const std::string& sql, const std::vector<CSQLite3Value>& values, std::vector<UnlockLogInfo>& unlocks)
{
    return DBSessionUtil::QueryRecords(sql, values, unlocks, ReadUnlock);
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

bool AddUnlockLog(const UnlockLogInfo& unlock)
{
    return Conn().Execute("INSERT INTO UnlockLog (GUIID, UnlockType, DeviceGUIID, DeviceType, OccurTime, ControlInfo, "
                          "PictureUrl, AlarmID, StorageServerGUIID, ClearFlag) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {unlock.GUIID, unlock.UnlockType, unlock.DeviceGUIID, unlock.DeviceType, unlock.OccurTime,
                           unlock.ControlInfo, unlock.PictureUrl, unlock.AlarmID, unlock.StorageServerGUIID,
                           unlock.ClearFlag});
}

bool QueryAllUnlockLog(std::vector<UnlockLogInfo>& unlocks)
{
    return ReadUnlocks("SELECT * FROM UnlockLog ORDER BY OccurTime Desc", {}, unlocks);
}

bool QueryUnlockLogByOccurTime(std::vector<UnlockLogInfo>& unlocks, int unlockType, int deviceType, int64_t begin,
                               int64_t end)
{
    if (unlockType == 0 && deviceType == 0)
        return ReadUnlocks("SELECT * FROM UnlockLog WHERE OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc",
                           {begin, end}, unlocks);
    if (unlockType == 0)
        return ReadUnlocks(
            "SELECT * FROM UnlockLog WHERE DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc",
            {deviceType, begin, end}, unlocks);
    if (deviceType == 0)
        return ReadUnlocks(
            "SELECT * FROM UnlockLog WHERE UnlockType = ? AND OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc",
            {unlockType, begin, end}, unlocks);
    return ReadUnlocks("SELECT * FROM UnlockLog WHERE UnlockType = ? AND DeviceType = ? AND OccurTime BETWEEN ? AND ? "
                       "ORDER BY OccurTime Desc",
                       {unlockType, deviceType, begin, end}, unlocks);
}

bool ModifyPictureUrl(int alarmId, std::string pictureUrl, int64_t occurTime)
{
    return Conn().Execute("UPDATE UnlockLog SET PictureUrl = ? WHERE AlarmID = ? AND OccurTime = ?",
                          {pictureUrl, alarmId, occurTime});
}

bool ModifyClearFlag(const std::string& guid)
{
    return Conn().Execute("UPDATE UnlockLog Set ClearFlag = ? WHERE GUIID = ? ", {1, guid});
}

bool DeleteUnlockLogByGUIID(const std::string& guid)
{
    return Conn().Execute("DELETE FROM UnlockLog WHERE GUIID = ?", {guid});
}

bool DeleteAllUnlockLog()
{
    return Conn().Execute("DELETE FROM UnlockLog", {});
}

} // namespace UnlockLogSession
} // namespace Doorward
