#include "logical/Database/CardStatusTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusPlanner.h"
#include "logical/Database/IntArrayText.h"

namespace Doorward {
namespace CardStatusTableSession {

using Rowvault::CSQLite3Recordset;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

const char kMarkRemoval[] =
    "UPDATE CardStatusTable SET RemoveFlag = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?";

bool MarkRemoval(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid)
{
    return Conn().Execute(kMarkRemoval, {kRemoveRight, cardGuid, deviceGuid, groupGuid});
}

// The rows of a device query, read by column name. withMedia clear leaves the finger and
// face states 0, as the full plan wants them.
std::vector<CardStatusRow> ReadRows(CSQLite3Recordset& rs, bool withMedia)
{
    // Names are resolved once; a device can hold tens of thousands of rows.
    const int cardGuid = rs.GetFieldIndex("CardGuid");
    const int cardNo = rs.GetFieldIndex("CardNo");
    const int doorRight = rs.GetFieldIndex("DoorRight");
    const int planIndex = rs.GetFieldIndex("PlanIndex");
    const int downStatus = rs.GetFieldIndex("DownStatus");
    const int fingerDownStatus = rs.GetFieldIndex("FingerDownStatus");
    const int faceDownStatus = rs.GetFieldIndex("FaceDownStatus");
    const int groupGuid = rs.GetFieldIndex("GroupGuid");
    const int removeFlag = rs.GetFieldIndex("RemoveFlag");

    std::vector<CardStatusRow> rows;
    rows.reserve(rs.GetRowCount());
    for (; !rs.IsEOF(); rs.Next()) {
        CardStatusRow row;
        row.Info.CardGuid = rs.GetString(cardGuid);
        row.Info.CardNo = rs.GetString(cardNo);
        SplitIntArray(rs.GetString(doorRight), row.Info.DoorRight, 4);
        row.Info.PlanIndex = rs.GetInt(planIndex);
        row.Info.DownStatus = rs.GetInt(downStatus);
        if (withMedia) {
            row.Info.FingerDownStatus = rs.GetInt(fingerDownStatus);
            row.Info.FaceDownStatus = rs.GetInt(faceDownStatus);
        }
        row.GroupGuid = rs.GetString(groupGuid);
        row.RemoveFlag = rs.GetInt(removeFlag);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool QueryDeviceRows(const std::string& deviceGuid, std::vector<CardStatusRow>& rows, bool withMedia)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM CardStatusTable WHERE DeviceGuid = ?", {deviceGuid}, rs))
        return false;
    rows = ReadRows(rs, withMedia);
    return true;
}

} // namespace

bool AddCardStatus(const std::string& groupGuid, const std::string& deviceGuid, const CardStatusInfo& info)
{
    const int removeFlag = info.DownStatus == kCardRemove ? kRemoveRight
                           : info.CardState == kCardLost  ? kRemoveLostCard
                                                          : kKeepRight;
    return Conn().Execute("INSERT INTO CardStatusTable(CardGuid, GroupGuid,DeviceGuid,CardNo,DoorRight,PlanIndex,"
                          "DownStatus,FingerDownStatus,FaceDownStatus,RemoveFlag) VALUES(?,?,?,?,?,?,?,?,?,?)",
                          {info.CardGuid, groupGuid, deviceGuid, info.CardNo, JoinIntArray(info.DoorRight, 4),
                           info.PlanIndex, info.DownStatus, info.FingerDownStatus, info.FaceDownStatus, removeFlag});
}

bool ModifyDoorRightAndDownStatus(const std::string& groupGuid, const std::string& deviceGuid,
                                  const std::string& cardGuid, const std::string& doorRight)
{
    return Conn().Execute("UPDATE CardStatusTable SET DoorRight = ?, DownStatus = ? WHERE CardGuid = ? AND "
                          "DeviceGuid = ? AND GroupGuid = ?",
                          {doorRight, kCardChanged, cardGuid, deviceGuid, groupGuid});
}

bool ModifyCardNoAndDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                               const std::string& cardNo)
{
    return Conn().Execute("UPDATE CardStatusTable SET CardNo = ?,DownStatus = ? WHERE CardGuid = ? AND "
                          "DeviceGuid = ? AND GroupGuid = ?",
                          {cardNo, kCardChanged, cardGuid, deviceGuid, groupGuid});
}

bool ModifyRemoveFlag(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                      int status)
{
    if (status == kCardRemove)
        return MarkRemoval(groupGuid, deviceGuid, cardGuid);
    const int removeFlag = status == kCardLost ? kRemoveLostCard : kKeepRight;
    return Conn().Execute("UPDATE CardStatusTable SET DownStatus = ?, RemoveFlag = ? WHERE CardGuid = ? AND "
                          "DeviceGuid = ? AND GroupGuid = ?",
                          {status, removeFlag, cardGuid, deviceGuid, groupGuid});
}

bool ModifyFaceDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                          int status)
{
    if (status == kCardRemove)
        return MarkRemoval(groupGuid, deviceGuid, cardGuid);
    return Conn().Execute(
        "UPDATE CardStatusTable SET FaceDownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
        {status, cardGuid, deviceGuid, groupGuid});
}

bool ModifyFingerDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                            int status)
{
    if (status == kCardRemove)
        return MarkRemoval(groupGuid, deviceGuid, cardGuid);
    return Conn().Execute(
        "UPDATE CardStatusTable SET FingerDownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
        {status, cardGuid, deviceGuid, groupGuid});
}

bool ModifyDownStatus(const std::string& groupGuid, const std::string& deviceGuid,
                      const std::vector<CardDownStatusItem>& items)
{
    // One failing card must not keep the others' results from being written.
    bool all = true;
    for (const CardDownStatusItem& item : items) {
        const bool ok =
            item.DownStatus == kCardRemove
                ? MarkRemoval(groupGuid, deviceGuid, item.CardGuid)
                : Conn().Execute("UPDATE CardStatusTable SET DownStatus = ?,FingerDownStatus = ?, FaceDownStatus = ? "
                                 "WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
                                 {item.DownStatus, item.FingerDownStatus, item.FaceDownStatus, item.CardGuid,
                                  deviceGuid, groupGuid});
        all = all && ok;
    }
    return all;
}

bool ModifyRemoveFlagByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid, int status)
{
    if (status != kCardRemove)
        return false;
    return Conn().Execute("UPDATE CardStatusTable SET RemoveFlag = ? WHERE DeviceGuid = ? AND GroupGuid = ?",
                          {kRemoveRight, deviceGuid, groupGuid});
}

bool ModifyGroupStatus(const std::string& groupGuid, int status)
{
    if (status == kCardRemove)
        return Conn().Execute("UPDATE CardStatusTable SET RemoveFlag = ? WHERE GroupGuid = ?",
                              {kRemoveRight, groupGuid});
    return Conn().Execute("UPDATE CardStatusTable SET DownStatus = ? WHERE GroupGuid = ?", {status, groupGuid});
}

bool ModifyDownStatusAndPlanIndexByGroupGuid(const std::string& groupGuid, int planIndex)
{
    return Conn().Execute("UPDATE CardStatusTable SET DownStatus = ?, PlanIndex = ? WHERE GroupGuid = ?",
                          {kCardChanged, planIndex, groupGuid});
}

bool DeleteCardStatusByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid)
{
    return Conn().Execute("DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ?",
                          {deviceGuid, groupGuid});
}

bool DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag(const std::string& groupGuid,
                                                                      const std::string& deviceGuid,
                                                                      const std::vector<std::string>& cardGuids)
{
    bool all = true;
    for (const std::string& cardGuid : cardGuids) {
        const bool ok = Conn().Execute("DELETE FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND "
                                       "GroupGuid = ? AND RemoveFlag = ?",
                                       {cardGuid, deviceGuid, groupGuid, kRemoveRight});
        all = all && ok;
    }
    return all;
}

bool DeleteCardStatusByDeviceGuidAndGroupGuidAndFlag(const std::string& groupGuid, const std::string& deviceGuid,
                                                     int status)
{
    if (status == kCardRemove)
        return Conn().Execute("DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ? AND RemoveFlag = ?",
                              {deviceGuid, groupGuid, kRemoveRight});
    return Conn().Execute("DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ? AND DownStatus = ?",
                          {deviceGuid, groupGuid, status});
}

bool DeleteCardStatusByGroupGuid(const std::string& groupGuid)
{
    return Conn().Execute("DELETE FROM CardStatusTable WHERE GroupGuid = ?", {groupGuid});
}

bool DeleteCardStatusByDeviceGuid(const std::string& deviceGuid)
{
    return Conn().Execute("DELETE FROM CardStatusTable WHERE DeviceGuid = ?", {deviceGuid});
}

bool QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid,
                                                        const std::string& cardGuid)
{
    CSQLite3Recordset rs;
    return Conn().Query("SELECT * FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
                        {cardGuid, deviceGuid, groupGuid}, rs) &&
           !rs.IsEOF();
}

bool QueryDevicesByGroupGuid(const std::string& groupGuid, std::vector<std::string>& deviceGuids, bool* readFailed)
{
    CSQLite3Recordset rs;
    const bool read =
        Conn().Query("SELECT * FROM CardStatusTable WHERE GroupGuid = ? GROUP BY DeviceGuid", {groupGuid}, rs);
    if (readFailed)
        *readFailed = !read;
    if (!read)
        return false;
    for (; !rs.IsEOF(); rs.Next())
        deviceGuids.push_back(rs.GetString("DeviceGuid"));
    return !deviceGuids.empty();
}

bool QueryCardStatusByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid,
                                             std::vector<CardStatusInfo>& download,
                                             std::vector<CardStatusInfo>& removal, bool all)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ?", {deviceGuid, groupGuid},
                      rs))
        return false;
    const std::vector<CardStatusRow> rows = ReadRows(rs, true);
    CardStatusPlanner::SelectGroupRows(rows, all, download, removal);
    return true;
}

bool QueryCardStatusByDeviceGuid(const std::vector<std::string>& groupGuids, const std::string& deviceGuid,
                                 std::vector<CardStatusInfo>& download, std::vector<CardStatusInfo>& removal)
{
    std::vector<CardStatusRow> rows;
    if (!QueryDeviceRows(deviceGuid, rows, true))
        return false;
    CardStatusPlanner::PlanIncremental(groupGuids, rows, download, removal);
    return !download.empty() || !removal.empty();
}

bool QueryFullCardStatusByDeviceGuid(const std::vector<std::string>& groupGuids, const std::string& deviceGuid,
                                     std::vector<CardStatusInfo>& download)
{
    // The removals of the groups being sent in full are moot: the full set replaces them. A
    // failed delete leaves rows the plan skips anyway.
    for (const std::string& groupGuid : groupGuids)
        Conn().Execute("DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ? AND RemoveFlag = ?",
                       {deviceGuid, groupGuid, kRemoveRight});
    std::vector<CardStatusRow> rows;
    if (!QueryDeviceRows(deviceGuid, rows, false))
        return false;
    CardStatusPlanner::PlanFull(groupGuids, rows, download);
    return !download.empty();
}

bool QueryFullCardStatusByDeviceGuidKeepingRemovals(const std::vector<std::string>& groupGuids,
                                                    const std::string& deviceGuid,
                                                    std::vector<CardStatusInfo>& download)
{
    std::vector<CardStatusRow> rows;
    if (!QueryDeviceRows(deviceGuid, rows, false))
        return false;
    CardStatusPlanner::PlanFull(groupGuids, rows, download);
    return !download.empty();
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace CardStatusTableSession
} // namespace Doorward
