#include "ui/InterCom/VideoIntercom/NoticeSender.h"

#include "logical/NetWork/VideoIntercomSDK.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"

#include <ctime>
#include <unordered_set>

namespace Doorward {
namespace NoticeSender {

namespace {

const char kLogger[] = "ACC";

} // namespace

std::string JoinList(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += id + ";";
    return text;
}

Outcome SendAndRecord(const QString& subject, const QString& content, int infoType, const QMap<int, QString>& pictures,
                      const QMap<int, QString>& videos, const std::vector<std::string>& receivers)
{
    Outcome out;
    std::string guid;
    QString receiverText;
    QString pictureText;
    QString videoText;
    int64_t sendTime = 0;
    Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendNoticeData(subject, content, infoType, pictures, videos,
                                                                    receivers, out.succeeded, out.failed, guid,
                                                                    receiverText, pictureText, videoText, sendTime);
    std::unordered_set<std::string> reported(out.succeeded.begin(), out.succeeded.end());
    reported.insert(out.failed.begin(), out.failed.end());
    for (const std::string& id : receivers) {
        if (reported.insert(id).second)
            out.failed.push_back(id);
    }
    NoticeInfo& notice = out.notice;
    notice.GUIID = guid;
    notice.Receiver = TesselGUIToolkit::ConvertFromUnicode(receiverText, nullptr);
    notice.Subject = TesselGUIToolkit::ConvertFromUnicode(subject, nullptr);
    notice.Content = TesselGUIToolkit::ConvertFromUnicode(content, nullptr);
    notice.SendTime = static_cast<int64_t>(std::time(nullptr));
    notice.InfoType = infoType;
    notice.SendState = out.failed.empty() ? 0 : 1;
    // What went out, not what was attached: a picture that could no longer be read is not in it.
    notice.PicNum = pictureText.count(QLatin1Char(';'));
    notice.PicPath = TesselGUIToolkit::ConvertFromUnicode(pictureText, nullptr);
    notice.FailedRecv = JoinList(out.failed);
    notice.SucceedRecv = JoinList(out.succeeded);
    notice.UnReader = notice.SucceedRecv;
    notice.VideoNum = videoText.count(QLatin1Char(';'));
    notice.VideoPath = TesselGUIToolkit::ConvertFromUnicode(videoText, nullptr);
    if (guid.empty()) {
        // Nothing was sent (an empty subject): nothing to record.
        return out;
    }
    CNoticeLogManager* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
    out.stored = notices && notices->AddNotice(notice);
    if (!out.stored)
        KLOG_ERROR(kLogger, "The notice %s could not be stored in the notice log.", guid.c_str());
    return out;
}

} // namespace NoticeSender
} // namespace Doorward
