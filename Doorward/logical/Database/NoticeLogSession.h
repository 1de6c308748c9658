#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The notices sent to intercom households (table NoticeLog), with per notice its receivers
// and who failed, got and has not yet read it. Rows are never pruned: clearing a notice from
// the list only sets its ClearFlag. Every operation answers whether its statement ran.
namespace Doorward {

// One row of NoticeLog. The texts are held whole, whatever their length: a notice to a large
// site has receiver lists far longer than any fixed field would hold.
struct NoticeInfo {
    std::string GUIID;
    std::string Receiver; // receivers' identifiers separated by ";"
    std::string Subject;
    std::string Content;
    int64_t SendTime = 0;  // seconds since 1970
    int32_t InfoType = 0;  // 1 advertising, 2 property, 3 alarm, 4 notice information
    int32_t SendState = 0; // 0 sent, 1 sending failed
    int32_t PicNum = 0;
    std::string PicPath;
    std::string FailedRecv; // the receiver lists below have Receiver's form
    std::string SucceedRecv;
    std::string UnReader;
    bool ClearFlag = false;
    int32_t VideoNum = 0;
    std::string VideoPath;
};

namespace NoticeLogSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddNoticeLog(const NoticeInfo& notice);
// Appends every notice, newest first.
bool QueryAllNoticeLog(std::vector<NoticeInfo>& notices);
// Appends the notices sent from begin to end (both included), newest first; an information
// type of 0 matches any.
bool QueryNoticeLogBySendTime(std::vector<NoticeInfo>& notices, int infoType, int64_t begin, int64_t end);
// Fills notice from the notice's row; left as it was (and true) when there is none.
bool QueryNoticeLogByGUIID(NoticeInfo& notice, const std::string& guid);
// Rewrites the four receiver lists of the notice.
bool ModifyNoticeLogByGUIID(const std::string& receiver, const std::string& failedRecv, const std::string& succeedRecv,
                            const std::string& unReader, const std::string& guid);
bool ModifyUnReader(const std::string& unReader, const std::string& guid);
// Marks the notice as cleared from the list; the row stays.
bool ModifyClearFlag(const std::string& guid);
bool DeleteNoticeLogByGUID(const std::string& guid);
bool DeleteAllNoticeLog();

} // namespace NoticeLogSession
} // namespace Doorward
