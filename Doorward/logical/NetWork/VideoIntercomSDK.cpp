#include "logical/NetWork/VideoIntercomSDK.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Error.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <cstdarg>
#include <cstring>
#include <map>
#include <memory>

namespace Doorward {

CVideoIntercomSDK::CVideoIntercomSDK() : m_pDeviceManager(CHostPointerHolder::Instance()->GetDeviceManager()) {}

orvane::IAbstractZebDeviceManager* CVideoIntercomSDK::GetDeviceManager()
{
    // Asked on every use: the host may hand over, or take back, its manager after construction.
    m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    return m_pDeviceManager;
}

namespace {

const char kLogger[] = "ACC";
constexpr int kSourceNetworkLibrary = 1;

// The library's error becomes the last error, and the failure is logged.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...)
{
    Keel::Error::SetLastError(kSourceNetworkLibrary, static_cast<int>(QUIL_GetLastError()));
    char text[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    KLOG_ERROR(kLogger, "%s", text);
}

bool ReadIdentity(unsigned int userID, QUIL_VIDEO_INTERCOM_DEVICEID_CFG& record)
{
    std::memset(&record, 0, sizeof(record));
    unsigned returned = 0;
    return QUIL_GetDVRConfig(static_cast<int>(userID), QUIL_GET_VIDEO_INTERCOM_DEVICEID_CFG, 0, &record, sizeof(record),
                             &returned) != 0;
}

// A text into a fixed device field, cut on a character boundary; no terminator when full.
template <size_t N> void PutDeviceText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    const size_t n = DBSessionUtil::CutLength(text, N);
    std::memcpy(field, text.data(), n);
}

// What the device is called in log lines: its name and address.
std::string DeviceText(const DeviceInfo& info)
{
    return info.mainInfo.strName + "(" + info.block.strIP + ")";
}

} // namespace

int CVideoIntercomSDK::GetDeviceType(unsigned int userID)
{
    if (userID == static_cast<unsigned int>(-1))
        return -1;
    QUIL_VIDEO_INTERCOM_DEVICEID_CFG record;
    if (!ReadIdentity(userID, record)) {
        Report("QUIL_GET_VIDEO_INTERCOM_DEVICEID_CFG failed, ErrorCode is %d", static_cast<int>(QUIL_GetLastError()));
        return -1;
    }
    return record.deviceKind >= 1 && record.deviceKind <= 6 ? record.deviceKind : -1;
}

QString CVideoIntercomSDK::GetCallNumber(unsigned int userID, QString roomNumber)
{
    if (userID == static_cast<unsigned int>(-1))
        return QString();
    QUIL_VIDEO_INTERCOM_DEVICEID_CFG record;
    if (!ReadIdentity(userID, record) || record.deviceKind != 1 || record.subIndex != 0)
        return QString();
    return QStringLiteral("%1-%2-%3-%4").arg(record.number1).arg(record.number2).arg(record.number3).arg(roomNumber);
}

QUIL_GATEWAY_CONTROL CVideoIntercomSDK::MakeGatewayControl(unsigned long lockNo, unsigned int command)
{
    QUIL_GATEWAY_CONTROL record;
    std::memset(&record, 0, sizeof(record));
    record.size = sizeof(record);
    record.gatewayIndex = 1;
    record.command = static_cast<uint8_t>(command);
    record.lockNo = static_cast<uint16_t>(lockNo);
    PutDeviceText(record.controlSource, "10000000100");
    return record;
}

QUIL_VIDEO_CALL_RECORD CVideoIntercomSDK::MakeVideoCall(const QString& callNumber, int command)
{
    QUIL_VIDEO_CALL_RECORD record;
    std::memset(&record, 0, sizeof(record));
    record.size = sizeof(record);
    record.command = static_cast<uint32_t>(command);
    const QStringList parts = callNumber.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (!callNumber.isEmpty() && parts.size() == 4) {
        const uint32_t fourth = parts[3].toUInt();
        record.location1 = static_cast<uint16_t>(parts[0].toUInt());
        record.location2 = static_cast<uint16_t>(parts[1].toUInt());
        record.location3 = static_cast<uint16_t>(parts[2].toUInt());
        record.floorNo = static_cast<uint16_t>(fourth / 100);
        record.roomNo = static_cast<uint16_t>(fourth % 100);
    }
    return record;
}

QUIL_NOTICE_VIDEO_UPLOAD CVideoIntercomSDK::MakeVideoUpload(uint32_t length)
{
    QUIL_NOTICE_VIDEO_UPLOAD record;
    std::memset(&record, 0, sizeof(record));
    record.size = sizeof(record);
    record.videoLength = length;
    return record;
}

bool CVideoIntercomSDK::SendUnlockCommand(unsigned int userID, unsigned long lockNo, unsigned int command)
{
    if (userID == static_cast<unsigned int>(-1))
        return false;
    QUIL_GATEWAY_CONTROL record = MakeGatewayControl(lockNo, command);
    if (!QUIL_RemoteControl(static_cast<int>(userID), QUIL_REMOTECONTROL_GATEWAY, &record, sizeof(record))) {
        Report("QUIL_REMOTECONTROL_GATEWAY failed, ErrorCode is %d", static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    return true;
}

bool CVideoIntercomSDK::SendVideoCallCommand(unsigned int handle, const QString& callNumber, int command)
{
    if (handle == static_cast<unsigned int>(-1))
        return false;
    QUIL_VIDEO_CALL_RECORD record = MakeVideoCall(callNumber, command);
    if (!QUIL_SendRemoteConfig(static_cast<int>(handle), 0, &record, sizeof(record))) {
        Report("QUIL_SendRemoteConfig failed. Command = %d, ErrorCode is %d", command,
               static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    return true;
}

int CVideoIntercomSDK::StartRealPlay(unsigned int userID, QWidget* window)
{
    if (userID == static_cast<unsigned int>(-1) || !window)
        return -1;
    static const char kNoMulticast[] = "";
    QUIL_PREVIEW_INFO preview;
    std::memset(&preview, 0, sizeof(preview));
    preview.channel = 1;
    preview.linkMode = 0;
    preview.window = static_cast<uintptr_t>(window->winId());
    preview.multicastAddress = kNoMulticast;
    preview.protocol = 0;
    const int handle = QUIL_RealPlay_V30(static_cast<int>(userID), &preview, nullptr, nullptr, 1);
    if (handle == -1)
        Report("QUIL_RealPlay_V30 failed. ErrorCode is %d", static_cast<int>(QUIL_GetLastError()));
    return handle;
}

bool CVideoIntercomSDK::StopRealPlay(unsigned int handle)
{
    if (handle == static_cast<unsigned int>(-1))
        return false;
    if (!QUIL_StopRealPlay(static_cast<int>(handle))) {
        Report("QUIL_StopRealPlay failed. ErrorCode is %d", static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    return true;
}

int CVideoIntercomSDK::StartVoiceTalk(unsigned int userID, unsigned long& errorCode)
{
    if (userID == static_cast<unsigned int>(-1))
        return -1;
    const int handle = QUIL_StartVoiceCom_V30(static_cast<int>(userID), 1, 0, nullptr, nullptr);
    if (handle == -1) {
        errorCode = QUIL_GetLastError();
        Report("QUIL_StartVoiceCom_V30 failed. ErrorCode is %d", static_cast<int>(errorCode));
        return -1;
    }
    return handle;
}

bool CVideoIntercomSDK::StopVoiceTalk(unsigned int handle)
{
    if (handle == static_cast<unsigned int>(-1))
        return false;
    if (!QUIL_StopVoiceCom(static_cast<int>(handle))) {
        Report("QUIL_StopVoiceCom failed. ErrorCode is %d", static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    return true;
}

bool CVideoIntercomSDK::SendNoticeData(const QString& subject, const QString& content, int infoType,
                                       const QMap<int, QString>& pictures, const QMap<int, QString>& videos,
                                       const std::vector<std::string>& receivers, std::vector<std::string>& succeeded,
                                       std::vector<std::string>& failed, std::string& noticeGUID, QString& receiverText,
                                       QString& pictureText, QString& videoText, int64_t& sendTime)
{
    succeeded.clear();
    failed.clear();
    if (subject.isEmpty())
        return false;
    orvane::IAbstractZebDeviceManager* devices = GetDeviceManager();

    const QDateTime now = QDateTime::currentDateTime();
    sendTime = now.toSecsSinceEpoch();
    auto full = std::make_unique<QUIL_NOTICE_DATA>();
    std::memset(full.get(), 0, sizeof(QUIL_NOTICE_DATA));
    full->size = QUIL_NOTICE_DATA_SIZE;
    full->year = static_cast<uint16_t>(now.date().year());
    full->month = static_cast<uint8_t>(now.date().month());
    full->day = static_cast<uint8_t>(now.date().day());
    full->hour = static_cast<uint8_t>(now.time().hour());
    full->minute = static_cast<uint8_t>(now.time().minute());
    full->second = static_cast<uint8_t>(now.time().second());
    noticeGUID = Keel::GuidUtil::CreateGuid();
    PutDeviceText(full->noticeNumber, noticeGUID.substr(0, 24));
    PutDeviceText(full->subject, TesselGUIToolkit::ConvertFromUnicode(subject));
    PutDeviceText(full->content, TesselGUIToolkit::ConvertFromUnicode(content));
    full->infoType = static_cast<uint8_t>(infoType);
    // Stations of rooms behind a door station get the notice without pictures.
    auto bare = std::make_unique<QUIL_NOTICE_DATA>(*full);

    QString videoPath;
    qint64 videoLength = 0;
    for (auto it = videos.cbegin(); it != videos.cend(); ++it) {
        videoText = it.value() + QLatin1Char(';');
        videoPath = it.value();
        QFile file(videoPath);
        videoLength = file.open(QIODevice::ReadOnly) ? file.size() : 0;
    }

    std::vector<QByteArray> pictureBytes; // alive until every send of this call has finished
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        if (static_cast<int>(pictureBytes.size()) >= kMaxNoticePictures) {
            KLOG_WARN(kLogger, "A notice takes at most %d pictures; the others are left out.", kMaxNoticePictures);
            break;
        }
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (file.size() <= 0 || file.size() > kMaxNoticePictureBytes) {
            KLOG_WARN(kLogger, "A notice picture of %lld bytes is left out.", static_cast<long long>(file.size()));
            continue;
        }
        QByteArray bytes = file.readAll();
        if (bytes.size() != file.size())
            continue;
        pictureBytes.push_back(std::move(bytes));
        pictureText += it.value() + QLatin1Char(';');
    }
    for (size_t i = 0; i < pictureBytes.size(); ++i) {
        full->pictures[i].data = reinterpret_cast<uint8_t*>(pictureBytes[i].data());
        full->pictures[i].length = static_cast<uint32_t>(pictureBytes[i].size());
    }
    full->pictureCount = static_cast<uint8_t>(pictureBytes.size());

    for (const std::string& receiver : receivers)
        receiverText += QString::fromStdString(receiver) + QLatin1Char(';');

    bool result = true;
    std::map<int, bool> sentTo; // results of the door stations of rooms, by login
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    for (const std::string& receiver : receivers) {
        CRefPtr<CPersonel> person = persons->GetPersonelByID(receiver);
        if (!person) {
            KLOG_WARN(kLogger, "The notice receiver %s is no person; not sent.", receiver.c_str());
            failed.push_back(receiver);
            continue;
        }
        const int bindType = person->GetBindDeviceType();
        std::string target;
        QUIL_NOTICE_DATA* record = nullptr;
        if (bindType == 1) {
            target = person->GetDeviceParentID();
            record = bare.get();
        } else if (bindType == 2) {
            target = person->GetBindDeviceID();
            record = full.get();
        } else {
            KLOG_WARN(kLogger, "The notice receiver %s has no indoor station of a served kind (%d); not sent.",
                      receiver.c_str(), bindType);
            failed.push_back(receiver);
            continue;
        }
        DeviceInfo info;
        if (!devices || target.empty() || !devices->GetDeviceInfo(info, target) || info.iLoginID == -1) {
            KLOG_WARN(kLogger, "The station of notice receiver %s is not logged in; not sent.", receiver.c_str());
            failed.push_back(receiver);
            continue;
        }
        const int login = info.iLoginID;
        auto known = sentTo.find(login);
        if (known != sentTo.end()) {
            (known->second ? succeeded : failed).push_back(receiver);
            continue;
        }
        const bool sent = QUIL_RemoteControl(login, QUIL_REMOTECONTROL_NOTICE_DATA, record, QUIL_NOTICE_DATA_SIZE) != 0;
        if (bindType == 1)
            sentTo[login] = sent;
        if (!sent) {
            failed.push_back(receiver);
            Report("QUIL_REMOTECONTROL_NOTICE_DATA failed. Device is %s.ErrorCode is %d", DeviceText(info).c_str(),
                   static_cast<int>(QUIL_GetLastError()));
            result = false;
            continue;
        }
        bool videoFailed = false;
        if (!videoPath.isEmpty() && videoLength > 0) {
            bool takesVideo = false;
            if (orvane::IAbstractZebDevice* device = devices->GetDevice(person->GetBindDeviceID())) {
                const DeviceCapabilities& caps = device->GetCapabilities();
                takesVideo = caps.struNoticeVideoAbility.bSupport;
                devices->ReleaseDevice(device);
            }
            if (takesVideo)
                videoFailed = !UploadVideo(login, videoPath, static_cast<uint32_t>(videoLength), info);
        }
        if (videoFailed) {
            failed.push_back(receiver);
            result = false;
        } else {
            succeeded.push_back(receiver);
        }
    }
    return result;
}

bool CVideoIntercomSDK::UploadVideo(int login, const QString& path, uint32_t length, const DeviceInfo& info)
{
    QUIL_NOTICE_VIDEO_UPLOAD record = MakeVideoUpload(length);
    char output[4] = {};
    const QByteArray filePath = QFile::encodeName(path);
    const int upload = QUIL_UploadFile_V40(login, UPLOAD_NOTICE_VIDEO_DATA, &record, sizeof(record),
                                           filePath.constData(), output, sizeof(output));
    if (upload == -1) {
        Report("UPLOAD_NOTICE_VIDEO_DATA failed. Device is %s.ErrorCode is %d", DeviceText(info).c_str(),
               static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    int state = QUIL_UPLOAD_RUNNING;
    for (;;) {
        unsigned progress = 0;
        state = QUIL_GetUploadState(upload, &progress);
        if (state != QUIL_UPLOAD_RUNNING)
            break;
        if (waited.elapsed() >= m_nUploadWaitLimitMs) {
            KLOG_ERROR(kLogger, "A notice video upload ran past %d ms and was given up.", m_nUploadWaitLimitMs);
            break;
        }
        QThread::msleep(kUploadPollMs);
    }
    QUIL_UploadClose(upload);
    if (state != QUIL_UPLOAD_DONE) {
        Report("UPLOAD_NOTICE_VIDEO_DATA failed. Device is %s.ErrorCode is %d", DeviceText(info).c_str(),
               static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    return true;
}

bool CVideoIntercomSDK::ParseCallNumber(const QString& callNumber, QUIL_VIDEO_CALL_RECORD& command) const
{
    if (callNumber.isEmpty())
        return true;
    const QStringList parts = callNumber.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    uint32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        values[i] = part.toUInt(&ok, 10);
        if (!ok)
            return false;
    }
    if (values[0] > 0xFFFF || values[1] > 0xFFFF || values[2] > 0xFFFF || values[3] / 100 > 0xFFFF)
        return false;
    command.location1 = static_cast<uint16_t>(values[0]);
    command.location2 = static_cast<uint16_t>(values[1]);
    command.location3 = static_cast<uint16_t>(values[2]);
    command.floorNo = static_cast<uint16_t>(values[3] / 100);
    command.roomNo = static_cast<uint16_t>(values[3] % 100);
    return true;
}

} // namespace Doorward
