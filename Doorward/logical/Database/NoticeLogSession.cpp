#include "logical/Database/NoticeLogSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/QueryRecords.h"

namespace Doorward {
namespace NoticeLogSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

NoticeInfo ReadRow(const CSQLite3Recordset& rs)
{
    NoticeInfo notice;
    notice.GUIID = rs.GetString(0);
    notice.Receiver = rs.GetString(1);
    notice.Subject = rs.GetString(2);
    notice.Content = rs.GetString(3);
    notice.SendTime = rs.GetInt64(4);
    notice.InfoType = rs.GetInt(5);
    notice.SendState = rs.GetInt(6);
    notice.PicNum = rs.GetInt(7);
    notice.PicPath = rs.GetString(8);
    notice.FailedRecv = rs.GetString(9);
    notice.SucceedRecv = rs.GetString(10);
    notice.UnReader = rs.GetString(11);
    notice.ClearFlag = rs.GetInt(12) != 0;
    notice.VideoNum = rs.GetInt(13);
    notice.VideoPath = rs.GetString(14);
    return notice;
}

bool ReadNotices(const std::string& sql, const std::vector<CSQLite3Value>& values, std::vector<NoticeInfo>& notices)
{
    return DBSessionUtil::QueryRecords(sql, values, notices, ReadRow);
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

bool AddNoticeLog(const NoticeInfo& notice)
{
    return Conn().Execute(
        "INSERT INTO NoticeLog (GUIID, Receiver, Subject, Content, SendTime, InfoType, SendState, PicNum, PicPath, "
        "FailedRecv, SucceedRecv, UnReader, ClearFlag, VideoNum, VideoPath) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {notice.GUIID, notice.Receiver, notice.Subject, notice.Content, notice.SendTime, notice.InfoType,
         notice.SendState, notice.PicNum, notice.PicPath, notice.FailedRecv, notice.SucceedRecv, notice.UnReader,
         notice.ClearFlag, notice.VideoNum, notice.VideoPath});
}

bool QueryAllNoticeLog(std::vector<NoticeInfo>& notices)
{
    return ReadNotices("SELECT * FROM NoticeLog ORDER BY SendTime Desc", {}, notices);
}

bool QueryNoticeLogBySendTime(std::vector<NoticeInfo>& notices, int infoType, int64_t begin, int64_t end)
{
    if (infoType == 0)
        return ReadNotices("SELECT * FROM NoticeLog WHERE SendTime BETWEEN ? AND ? ORDER BY SendTime Desc",
                           {begin, end}, notices);
    return ReadNotices("SELECT * FROM NoticeLog WHERE InfoType = ? AND SendTime BETWEEN ? AND ? ORDER BY SendTime Desc",
                       {infoType, begin, end}, notices);
}

bool QueryNoticeLogByGUIID(NoticeInfo& notice, const std::string& guid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM NoticeLog WHERE GUIID = ?", {guid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        notice = ReadRow(rs);
    return true;
}

bool ModifyNoticeLogByGUIID(const std::string& receiver, const std::string& failedRecv, const std::string& succeedRecv,
                            const std::string& unReader, const std::string& guid)
{
    return Conn().Execute("UPDATE NoticeLog SET Receiver = ?, FailedRecv = ?, SucceedRecv = ?, UnReader = ? "
                          "WHERE GUIID = ?",
                          {receiver, failedRecv, succeedRecv, unReader, guid});
}

bool ModifyUnReader(const std::string& unReader, const std::string& guid)
{
    return Conn().Execute("UPDATE NoticeLog SET UnReader = ? WHERE GUIID = ?", {unReader, guid});
}

bool ModifyClearFlag(const std::string& guid)
{
    return Conn().Execute("UPDATE NoticeLog Set ClearFlag = ? WHERE GUIID = ? ", {1, guid});
}

bool DeleteNoticeLogByGUID(const std::string& guid)
{
    return Conn().Execute("DELETE FROM NoticeLog WHERE GUIID = ?", {guid});
}

bool DeleteAllNoticeLog()
{
    return Conn().Execute("DELETE FROM NoticeLog", {});
}

} // namespace NoticeLogSession
} // namespace Doorward
