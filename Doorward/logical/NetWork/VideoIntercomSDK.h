#pragma once

#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"
#include "Quillon/QuillonIntercom.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace orvane {
class IAbstractZebDeviceManager;
}
struct DeviceInfo;

namespace Doorward {

// The service through which the video-intercom code reaches intercom devices.
class CVideoIntercomSDK : public Keel::CSingleton<CVideoIntercomSDK> {
    friend class Keel::CSingleton<CVideoIntercomSDK>;

public:
    // Notice pictures: at most this many, each at most this large; a picture beyond either is
    // left out as one that cannot be read.
    static constexpr int kMaxNoticePictures = 6;
    static constexpr qint64 kMaxNoticePictureBytes = 512 * 1024;
    static constexpr size_t kSubjectBytes = 64;
    static constexpr size_t kContentBytes = 1024;
    static constexpr int kUploadPollMs = 50;

    // The device's intercom kind (1 to 6), -1 when unknown or not readable.
    int GetDeviceType(unsigned int userID);
    // "a-b-c-room" from the device's own numbering: only for a kind-1 device whose sub-index
    // is 0; else empty.
    QString GetCallNumber(unsigned int userID, QString roomNumber);
    // Sends the notice to the indoor station of every receiver (a station contacted once per
    // send) with its pictures and, to stations that take one, its video. succeeded and failed
    // list the receivers; a receiver that cannot be served (unknown, no station of its kind,
    // the station not logged in or refusing) is failed. False when a send or upload failed,
    // or the subject is empty.
    bool SendNoticeData(const QString& subject, const QString& content, int infoType,
                        const QMap<int, QString>& pictures, const QMap<int, QString>& videos,
                        const std::vector<std::string>& receivers, std::vector<std::string>& succeeded,
                        std::vector<std::string>& failed, std::string& noticeGUID, QString& receiverText,
                        QString& pictureText, QString& videoText, int64_t& sendTime);
    bool SendUnlockCommand(unsigned int userID, unsigned long lockNo, unsigned int command);
    bool SendVideoCallCommand(unsigned int handle, const QString& callNumber, int command);
    int StartRealPlay(unsigned int userID, QWidget* window);
    bool StopRealPlay(unsigned int handle);
    int StartVoiceTalk(unsigned int userID, unsigned long& errorCode);
    bool StopVoiceTalk(unsigned int handle);

    // How long a notice video upload may stay running before it is given up (a setting).
    void SetUploadWaitLimitMs(int ms) { m_nUploadWaitLimitMs = ms; }
    int GetUploadWaitLimitMs() const { return m_nUploadWaitLimitMs; }

    // The records, filled as they are sent; exposed so their bytes can be checked.
    static QUIL_GATEWAY_CONTROL MakeGatewayControl(unsigned long lockNo, unsigned int command);
    static QUIL_VIDEO_CALL_RECORD MakeVideoCall(const QString& callNumber, int command);
    static QUIL_NOTICE_VIDEO_UPLOAD MakeVideoUpload(uint32_t length);

    // Writes a call number "a-b-c-r" into the command: the three location numbers, then floor
    // r / 100 and room r % 100. An empty text is valid and writes nothing (calls to a person's
    // own device carry none). False, with nothing written, for any other text that is not four
    // decimal numbers each fitting its 16-bit field.
    bool ParseCallNumber(const QString& callNumber, QUIL_VIDEO_CALL_RECORD& command) const;

    // The host's device manager as it is now; null until the host has handed it over (or after
    // it took it back), so every user tests it.
    orvane::IAbstractZebDeviceManager* GetDeviceManager();

private:
    CVideoIntercomSDK();
    // One notice video to a station: polled every kUploadPollMs up to the wait limit, then
    // closed whatever the outcome.
    bool UploadVideo(int login, const QString& path, uint32_t length, const DeviceInfo& info);
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    int m_nUploadWaitLimitMs = 10 * 60 * 1000;
};

} // namespace Doorward
