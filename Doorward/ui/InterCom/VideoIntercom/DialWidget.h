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

class IRingSound;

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

    void BuildForm();
    void BuildOverlay();
    // Fills the record's time of day and who took part, at the moments that start a record.
    void RenewDialLog(int dialType);
    // Stores the call record: once per call, only when there is one.
    void AddDialLog();
    void StopMedia();
    void ShowDoorButtons();
    void StartEndDelay();
    // The call is over on this side: hang-ups are ignored and a close adds nothing.
    void MarkEnded() { m_bEnded = true; }
    void ShowTalkTime();
    void ShowDoorResult(bool ok, const QString& okText, const QString& failTitle);
    unsigned int MaxCallTime() const;

    // The form.
    QStackedWidget* m_pStackedWidget = nullptr;
    QWidget* m_pPageAfterConnect = nullptr;
    QWidget* m_pWidgetPreview = nullptr;
    QLabel* m_pPreview = nullptr;
    QWidget* m_pPageBeforeConnect = nullptr;
    QLabel* m_pLabelPicture = nullptr;
    QLabel* m_pLabelHead = nullptr;
    QMovie* m_pConnecting = nullptr;
    QLabel* m_pLabelHousehold = nullptr;
    QPushButton* m_pbtnAnswer = nullptr;
    QPushButton* m_pbtnHangUp = nullptr;

    int m_iDirection = 0;
    std::string m_strPersonID;
    std::string m_strDeviceID;
    int m_iDeviceType = -1;
    QTimer* m_pCallTimer = nullptr;
    QTimer* m_pTimeOutTimer = nullptr;
    QTimer* m_pDelayTimer = nullptr;
    uint32_t m_uCallSeconds = 0;
    uint32_t m_uRingSeconds = 0;
    bool m_bOutgoing = true;
    long m_lCallHandle = -1;
    long m_lVoiceHandle = -1;
    long m_lPlayHandle = -1;
    long m_lUserID = -1;
    QString m_strCallNumber;
    std::unique_ptr<IRingSound> m_pRingSound;
    bool m_bTalking = false;
    bool m_bAnswered = false;
    bool m_bInCall = false;
    CVolumeCtrl* m_pVolumeCtrl = nullptr;
    std::unique_ptr<DialLogInfo> m_pDialLog;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;

    // The overlay over the live video.
    QLabel* m_pCallIcon = nullptr;
    QLabel* m_pTimeLabel = nullptr;
    QToolButton* m_pOverlayHangUp = nullptr;
    TesselGUIToolkit::CVolumeButton* m_pSpeakerVolume = nullptr;
    TesselGUIToolkit::CVolumeButton* m_pMicrophoneVolume = nullptr;
    QToolButton* m_pOpenLock = nullptr;
    QToolButton* m_pAcsLock = nullptr;
    QToolButton* m_pCloseLock = nullptr;
    QToolButton* m_pRemainOpen = nullptr;
    QToolButton* m_pRemainClosed = nullptr;

    bool m_bHasWorkStatus = false;
    bool m_bCanClose = false;
    bool m_bCanRemainOpen = false;
    bool m_bCanRemainClosed = false;
    const int m_iMargin = 15;
    const int m_iGap = 48;
    const int m_iBigButton = 48;
    const int m_iDoorButton = 36;

    // Per call: prepared by SetDialInfo, over once it ended on either side; the record is
    // stored at most once.
    bool m_bPrepared = false;
    bool m_bEnded = false;
    bool m_bLogged = false;
};

} // namespace Doorward
