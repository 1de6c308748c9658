#pragma once

#include "logical/Database/DialLogSession.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QMovie;
class QSound;
class QStackedWidget;
class QPushButton;
class QTimer;
class QToolButton;
class CVolumeCtrl;

namespace TesselGUIToolkit {
class CVolumeButton;
}
namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

// The content of the call dialog: one intercom call at a time between the operator and an
// intercom device, incoming or outgoing. It rings, answers and hangs up, shows the device's live
// video with two-way audio once connected, counts ring and talk seconds against the host's
// intercom limits, answers every video-call command the device sends, offers the door buttons
// and writes the call into the call log. GUI thread only.
class CDialWidget : public QWidget {
    Q_OBJECT

public:
    // Video-call command types, sent to and received from devices.
    enum CallCommand {
        kCmdRequest = 0,
        kCmdCancel = 1,
        kCmdAnswer = 2,
        kCmdReject = 3,
        kCmdRingTimeout = 4,
        kCmdHangUp = 5,
        kCmdDeviceBusy = 6,
        kCmdClientBusy = 7,
        kCmdOffline = 8,
    };

    explicit CDialWidget(QWidget* parent = nullptr);
    ~CDialWidget() override;

    // Prepares the window for one call. direction: 0 incoming, any other value outgoing (which
    // dials at once). userID and callHandle may be -1; callNumber is a room number text or empty.
    void SetDialInfo(const std::string& personID, long userID, long callHandle, const QString& callNumber,
                     int direction);

    // True from the moment a call is prepared until it has ended (ended calls ignore hang-ups).
    bool IsCallRunning() const;
    // The login and signalling handle of the current call (-1 when none).
    long GetUserID() const { return m_lUserID; }
    long GetCallHandle() const { return m_lCallHandle; }

    static QString GetDeviceTypeText(int deviceType);

public slots:
    void OnSlotReceiveDeviceResponse(int iCmdType);
    void OnSlotAnswer();
    void OnSlotHangUp();
    void OnSlotCall();
    void OnSlotCallTimer();
    void OnSlotTimeOutTimer();
    void OnSlotDelayTimer();
    void OnSlotUnlock();
    void OnSlotAcsUnlock();
    void OnSlotCloselock();
    void OnSlotRemainOpenlock();
    void OnSlotRemainlock();
    void OnSlotVolumeChanged(int iValue);
    void OnSlotMicrophoneChanged(int iValue);
    void OnSlotPlayRing();
    void OnSlotStopRing();

signals:
    void SignalClientHangUp();
    void SignalDeviceHangUp();
    void SignalTimeOut();
    void SignalSetTitle(QString strTitle);
    void SignalPlayRing();
    void SignalStopRing();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SendCallCommand(int iCmdType);
    void StartPreview();
    void StopPreview();
    bool StartVoice();
    void StopVoice();
    void RefreshVolume();
    void ControlDoor(unsigned long lockNo, unsigned int command);
    bool IsAcsDoorOnline(unsigned long& lockNo);

    long m_lCallHandle = -1;
    long m_lVoiceHandle = -1;
    long m_lPlayHandle = -1;
    long m_lUserID = -1;
};

} // namespace Doorward
