/*
 * Runs one intercom call at a time, from ringing through talk to the stored record. SetDialInfo
 * resets the state and either waits for Answer or sends the request at once; from then on buttons,
 * timers and device commands drive the call. The flags for direction, answer and talk decide which
 * command ends the call and whether the counted seconds are stored as ringing or talking time.
 * Each way of ending marks the call as ended and tells the surrounding dialog by a signal, in some
 * cases after a two-second delay. Hiding the window ends a call that still runs, and the door
 * buttons act on the device found when the call was set up.
 */
#include "ui/InterCom/VideoIntercom/DialWidget.h"

#include "controller/InterCom/GatewayDoorController.h"
#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"
#include "ui/InterCom/VideoIntercom/RingSound.h"
#include "ui/InterCom/VideoIntercom/VolumeCtrl.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/VolumeButton.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";
const char kImages[] = ":/Orvane/Doorward/Images/Doorward/VideoIntercom/";

QString Image(const char* name)
{
    return QString::fromLatin1(kImages) + QLatin1String(name);
}

// The border image of a button with its hover variant ("_sel" before ".png").
QString ButtonStyle(const char* selector, const char* image)
{
    // The insertion point is four characters from the end, so the name needs an extension of three
    // letters: "answer_bg.png" has 13 characters, the text goes in at 9 and gives
    // "answer_bg_sel.png".
    QString hover = QString::fromLatin1(image);
    hover.insert(hover.size() - 4, QLatin1String("_sel"));
    return QStringLiteral("%1{border-image:url(%2);} %1:hover{border-image:url(%3);}")
        .arg(QLatin1String(selector), Image(image), Image(hover.toLatin1().constData()));
}

QString Tr(const char* text)
{
    // The context is fixed to the class name, so the free helpers and the widget share one set of
    // translations.
    return QCoreApplication::translate("CDialWidget", text);
}

CPublicClientController* Controller()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

void Notice(const QString& text, QWidget* parent)
{
    if (auto* info = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance())
        info->ShowInformationAtScreenRightBottom(text, parent, false, false, false);
}

void LastError(const QString& title, QWidget* parent)
{
    // The error text is read at this moment, so the call belongs directly after the operation that
    // failed.
    const QString error = Controller() ? Controller()->GetErrorInfo() : QString();
    if (auto* info = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance())
        info->ShowLastErrorInfo(error, QString(), title, parent);
}

// The device kinds a call window treats as indoor stations.
bool IsIndoor(int type)
{
    // In GetDeviceTypeText 3 is the indoor device and 7 the analog indoor device.
    return type == 3 || type == 7;
}
// Door commands of these go through the gateway, which only opens.
bool IsGatewayDoor(int type)
{
    // 8 is the access control device of GetDeviceTypeText, and -1 is what SetDialInfo sets before
    // it asks for the type.
    return type == 8 || type == -1;
}

QToolButton* OverlayButton(QWidget* parent, const char* image, int side, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(side, side);
    // The picture comes from the style sheet's border image, so the button's own icon is given no
    // room.
    button->setIconSize(QSize(0, 0));
    button->setStyleSheet(ButtonStyle("QToolButton", image));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CDialWidget::CDialWidget(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    BuildOverlay();
    m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!m_pDeviceManager) {
        // Leaving here means no record, no timers and no connected Answer button. The other
        // methods recognise this state by the null m_pDialLog or a null timer.
        KLOG_ERROR(kLogger, "No host device manager: the call window stays inert.");
        return;
    }
    // The record doubles as the sign that the window can work: calling, answering, logging and
    // handling device commands return early while it is null.
    m_pDialLog = std::make_unique<DialLogInfo>();
    m_pCallTimer = new QTimer(this);
    m_pCallTimer->setObjectName(QStringLiteral("m_pCallTimer"));
    m_pTimeOutTimer = new QTimer(this);
    m_pTimeOutTimer->setObjectName(QStringLiteral("m_pTimeOutTimer"));
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setObjectName(QStringLiteral("m_pDelayTimer"));
    connect(m_pCallTimer, &QTimer::timeout, this, &CDialWidget::OnSlotCallTimer);
    connect(m_pTimeOutTimer, &QTimer::timeout, this, &CDialWidget::OnSlotTimeOutTimer);
    connect(m_pDelayTimer, &QTimer::timeout, this, &CDialWidget::OnSlotDelayTimer);
    m_pVolumeCtrl = CreateVolumeCtrl();
    if (m_pVolumeCtrl)
        m_pVolumeCtrl->Init();
    connect(this, &CDialWidget::SignalPlayRing, this, &CDialWidget::OnSlotPlayRing);
    connect(this, &CDialWidget::SignalStopRing, this, &CDialWidget::OnSlotStopRing);
    connect(m_pbtnAnswer, &QPushButton::clicked, this, &CDialWidget::OnSlotAnswer);
    connect(m_pbtnHangUp, &QPushButton::clicked, this, &CDialWidget::OnSlotHangUp);
    m_pStackedWidget->setCurrentWidget(m_pPageBeforeConnect);
}

CDialWidget::~CDialWidget()
{
    // The preview and voice handles are not Qt children, so they are given back here. The preview
    // label still exists at this point, because child widgets are deleted after this body.
    StopPreview();
    StopVoice();
    if (m_pRingSound)
        m_pRingSound->Stop();
    // The volume control is not left to a Qt parent either: it is shut down first and then deleted
    // by hand.
    if (m_pVolumeCtrl) {
        m_pVolumeCtrl->UnInit();
        delete m_pVolumeCtrl;
    }
}

// Builds two stacked pages: the ringing page with portrait, caller and the two buttons, and the
// talking page with the video label.
void CDialWidget::BuildForm()
{
    setObjectName(QStringLiteral("CDialWidget"));
    resize(469, 355);
    setWindowTitle(Tr("CDialWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    outer->addWidget(m_pStackedWidget);

    m_pPageAfterConnect = new QWidget(m_pStackedWidget);
    m_pPageAfterConnect->setObjectName(QStringLiteral("m_pPageAfterConnect"));
    auto* after = new QVBoxLayout(m_pPageAfterConnect);
    after->setContentsMargins(0, 0, 0, 0);
    m_pWidgetPreview = new QWidget(m_pPageAfterConnect);
    m_pWidgetPreview->setObjectName(QStringLiteral("m_pWidgetPreview"));
    m_pWidgetPreview->setStyleSheet(QStringLiteral("#m_pWidgetPreview{border:none;background:transparent;}"));
    auto* preview = new QVBoxLayout(m_pWidgetPreview);
    preview->setContentsMargins(0, 0, 0, 0);
    m_pPreview = new QLabel(m_pWidgetPreview);
    m_pPreview->setObjectName(QStringLiteral("m_pPreview"));
    m_pPreview->setStyleSheet(QStringLiteral("background:transparent;"));
    preview->addWidget(m_pPreview);
    after->addWidget(m_pWidgetPreview);
    m_pStackedWidget->addWidget(m_pPageAfterConnect);

    m_pPageBeforeConnect = new QWidget(m_pStackedWidget);
    m_pPageBeforeConnect->setObjectName(QStringLiteral("m_pPageBeforeConnect"));
    auto* before = new QVBoxLayout(m_pPageBeforeConnect);
    before->addStretch(1);
    m_pLabelPicture = new QLabel(m_pPageBeforeConnect);
    m_pLabelPicture->setObjectName(QStringLiteral("m_pLabelPicture"));
    m_pLabelPicture->setFixedSize(196, 196);
    m_pLabelPicture->setAlignment(Qt::AlignCenter);
    before->addWidget(m_pLabelPicture, 0, Qt::AlignHCenter);
    // A child of the picture label with the same size, so the portrait lies over the animation
    // that SetDialInfo starts beneath it.
    m_pLabelHead = new QLabel(m_pLabelPicture);
    m_pLabelHead->setObjectName(QStringLiteral("m_pLabelHead"));
    m_pLabelHead->setGeometry(0, 0, 196, 196);
    m_pLabelHead->setAlignment(Qt::AlignCenter);
    m_pLabelHousehold = new QLabel(m_pPageBeforeConnect);
    m_pLabelHousehold->setObjectName(QStringLiteral("m_pLabelHousehold"));
    m_pLabelHousehold->setAlignment(Qt::AlignCenter);
    // Only a placeholder; SetDialInfo replaces it with the caller's name.
    m_pLabelHousehold->setText(QStringLiteral("HouseHoldName"));
    before->addWidget(m_pLabelHousehold);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_pbtnAnswer = new QPushButton(Tr("Answer"), m_pPageBeforeConnect);
    m_pbtnAnswer->setObjectName(QStringLiteral("m_pbtnAnswer"));
    m_pbtnAnswer->setMinimumSize(120, 30);
    m_pbtnAnswer->setStyleSheet(ButtonStyle("QPushButton", "answer_bg.png") +
                                QStringLiteral(" QPushButton{color:white;}"));
    row->addWidget(m_pbtnAnswer);
    m_pbtnHangUp = new QPushButton(Tr("HangUp"), m_pPageBeforeConnect);
    m_pbtnHangUp->setObjectName(QStringLiteral("m_pbtnHangUp"));
    m_pbtnHangUp->setMinimumSize(120, 30);
    m_pbtnHangUp->setStyleSheet(ButtonStyle("QPushButton", "hangup_bg.png") +
                                QStringLiteral(" QPushButton{color:white;}"));
    row->addWidget(m_pbtnHangUp);
    row->addStretch(1);
    before->addLayout(row);
    before->addStretch(1);
    m_pStackedWidget->addWidget(m_pPageBeforeConnect);
    m_pStackedWidget->setCurrentWidget(m_pPageAfterConnect);
}

// Creates the controls that float over the video. They are children of the preview widget but in
// no layout, so resizeEvent has to place each of them.
void CDialWidget::BuildOverlay()
{
    m_pCallIcon = new QLabel(m_pWidgetPreview);
    m_pCallIcon->setObjectName(QStringLiteral("CallIcon"));
    m_pCallIcon->setFixedSize(15, 15);
    m_pCallIcon->setPixmap(QPixmap(Image("oncalling.png")));
    m_pTimeLabel = new QLabel(m_pWidgetPreview);
    m_pTimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_pTimeLabel->setFixedSize(55, 17);
    m_pTimeLabel->setStyleSheet(QStringLiteral("background:transparent;border:none;font-size:11px;"));
    m_pTimeLabel->setText(QTime(0, 0, 0).toString(QStringLiteral("hh:mm:ss")));
    m_pOverlayHangUp = OverlayButton(m_pWidgetPreview, "hang-up.png", m_iBigButton, QString());
    m_pOverlayHangUp->setObjectName(QStringLiteral("OverlayHangUp"));
    connect(m_pOverlayHangUp, &QToolButton::clicked, this, &CDialWidget::OnSlotHangUp);

    // Both volume buttons take the range 0 to 100 and keep their slider closed until it is used.
    auto volume = [this](const char* image, const char* name) {
        auto* button = new TesselGUIToolkit::CVolumeButton(m_pWidgetPreview);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(m_iBigButton, m_iBigButton);
        button->setStyleSheet(ButtonStyle("QToolButton", image));
        button->SetVolumnRange(0, 100);
        button->SetVolumnVisible(false);
        button->OpenSound();
        button->SetSliderTipVisible(true);
        button->setIconSize(QSize(0, 0));
        return button;
    };
    m_pSpeakerVolume = volume("volume.png", "SpeakerVolume");
    m_pMicrophoneVolume = volume("microphone.png", "MicrophoneVolume");
    // RefreshVolume removes these two connections and makes them again, so it must name the same
    // signals and slots.
    connect(m_pSpeakerVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
            &CDialWidget::OnSlotVolumeChanged);
    connect(m_pMicrophoneVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
            &CDialWidget::OnSlotMicrophoneChanged);

    m_pOpenLock = OverlayButton(m_pWidgetPreview, "lock.png", m_iDoorButton, Tr("Open Lock"));
    m_pOpenLock->setObjectName(QStringLiteral("OpenLock"));
    // Shares its place with the close button. ShowDoorButtons sees to it that the two are not
    // shown together.
    m_pAcsLock = OverlayButton(m_pWidgetPreview, "Acslock.png", m_iDoorButton, QString());
    m_pAcsLock->setObjectName(QStringLiteral("AcsLock"));
    m_pCloseLock = OverlayButton(m_pWidgetPreview, "deblocking.png", m_iDoorButton, Tr("Close Lock"));
    m_pCloseLock->setObjectName(QStringLiteral("CloseLock"));
    m_pRemainOpen = OverlayButton(m_pWidgetPreview, "remainOpenLock.png", m_iDoorButton, Tr("Remain Open"));
    m_pRemainOpen->setObjectName(QStringLiteral("RemainOpen"));
    m_pRemainClosed = OverlayButton(m_pWidgetPreview, "remainLock.png", m_iDoorButton, Tr("Remain Closed"));
    m_pRemainClosed->setObjectName(QStringLiteral("RemainClosed"));
    connect(m_pOpenLock, &QToolButton::clicked, this, &CDialWidget::OnSlotUnlock);
    connect(m_pAcsLock, &QToolButton::clicked, this, &CDialWidget::OnSlotAcsUnlock);
    connect(m_pCloseLock, &QToolButton::clicked, this, &CDialWidget::OnSlotCloselock);
    connect(m_pRemainOpen, &QToolButton::clicked, this, &CDialWidget::OnSlotRemainOpenlock);
    connect(m_pRemainClosed, &QToolButton::clicked, this, &CDialWidget::OnSlotRemainlock);
}

bool CDialWidget::IsCallRunning() const
{
    // Between SetDialInfo and the end of the call. Answering, hanging up and hiding ask this, so
    // that the closing work is done once for a call.
    return m_bPrepared && !m_bEnded;
}

QString CDialWidget::GetDeviceTypeText(int deviceType)
{
    switch (deviceType) {
    case 0:
        return Tr("All Device");
    case 1:
        return Tr("Outdoor Device");
    case 2:
        return Tr("Management Device");
    case 3:
        return Tr("Indoor Device");
    case 4:
        return Tr("Wall Device");
    case 5:
        return Tr("Villa Outdoor Device");
    case 7:
        return Tr("Analog Indoor Device");
    case 8:
        return Tr("Acs Device");
    // Type 6 and unlisted numbers give an empty text.
    default:
        return QString();
    }
}

void CDialWidget::SetDialInfo(const std::string& personID, long userID, long callHandle, const QString& callNumber,
                              int direction)
{
    // Every call starts from nothing: flags, device and record of the last call would otherwise
    // decide how this one is logged and which door it opens.
    if (m_pDialLog)
        m_pDialLog = std::make_unique<DialLogInfo>();
    m_strPersonID = personID;
    m_lUserID = userID;
    m_lCallHandle = callHandle;
    m_iDirection = direction;
    m_strCallNumber = callNumber;
    m_strDeviceID.clear();
    m_iDeviceType = -1;
    // Direction 0 is a call that waits for the operator's answer; with any other value the request
    // goes out below without a click.
    m_bOutgoing = direction != 0;
    m_bTalking = m_bAnswered = m_bInCall = false;
    m_bHasWorkStatus = m_bCanClose = m_bCanRemainOpen = m_bCanRemainClosed = false;
    m_uCallSeconds = m_uRingSeconds = 0;
    m_bPrepared = true;
    m_bEnded = m_bLogged = false;
    // A delay still running from the previous call would stop this call's media and send
    // SignalTimeOut for it.
    if (m_pDelayTimer)
        m_pDelayTimer->stop();
    RefreshVolume();

    CVideoIntercomSDK* sdk = Keel::CSingleton<CVideoIntercomSDK>::Instance();
    m_iDeviceType = sdk->GetDeviceType(static_cast<unsigned int>(userID));
    // A call number together with type 1 means an analog indoor station behind that device. The
    // type becomes 7 and the number is converted here, before the caller text is built and before
    // any command is sent with it.
    if (!callNumber.isEmpty() && m_iDeviceType == 1) {
        m_iDeviceType = 7;
        m_strCallNumber = sdk->GetCallNumber(static_cast<unsigned int>(userID), callNumber);
    }

    QString caller;
    const QString typeText = GetDeviceTypeText(m_iDeviceType);
    // Without a person the device is found by the user ID. With a person it is the one bound to
    // that person, taken directly for bind type 2 and as the parent device for type 1. If nothing
    // fits, the device ID stays empty and ControlDoor does nothing.
    if (personID.empty()) {
        DeviceInfo info;
        if (m_pDeviceManager && m_pDeviceManager->GetDeviceInfoByUserID(info, static_cast<int>(userID))) {
            caller = typeText + QLatin1Char(' ') +
                     (m_iDeviceType == 7 ? m_strCallNumber : TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
            m_strDeviceID = info.strDeviceGUID;
        }
    } else if (CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(personID)) {
        caller = typeText + QLatin1Char(' ') + TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName());
        if (person->GetBindDeviceType() == 2)
            m_strDeviceID = person->GetBindDeviceID();
        else if (person->GetBindDeviceType() == 1)
            m_strDeviceID = person->GetDeviceParentID();
    }
    m_pLabelHousehold->setText(caller);

    if (direction == 0) {
        m_pbtnAnswer->show();
        emit SignalSetTitle(Tr("Incoming") + QLatin1Char(' ') + caller);
    } else {
        m_pbtnAnswer->hide();
        // Comes after the device and type are known, because OnSlotCall copies both into the new
        // record.
        OnSlotCall();
        emit SignalSetTitle(Tr("Dial") + QLatin1Char(' ') + caller);
    }

    // The animation is made for the first call and only restarted for later ones.
    if (!m_pConnecting) {
        m_pConnecting = new QMovie(Image("conneting.gif"), QByteArray(), this);
        m_pLabelPicture->setMovie(m_pConnecting);
        m_pLabelHead->setPixmap(QPixmap(Image("head-portrait.png")));
    }
    m_pConnecting->start();
    m_pLabelHead->raise();
    m_pStackedWidget->setCurrentWidget(m_pPageBeforeConnect);

    if (m_pDeviceManager && !m_strDeviceID.empty()) {
        if (orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(m_strDeviceID)) {
            AbilityOptions options;
            device->GetDoorControlAbility(options);
            // Options not named here are ignored. The three flags only decide which buttons
            // ShowDoorButtons offers for a device without a work status.
            for (const std::string& opt : options.opt) {
                if (opt == "close")
                    m_bCanClose = true;
                else if (opt == "normalOpen")
                    m_bCanRemainOpen = true;
                else if (opt == "resume")
                    m_bCanRemainClosed = true;
            }
            // Starts at 0, so a failed read that leaves it alone counts as a device without a work
            // status.
            int ability = 0;
            if (!device->GetIntercomDeviceWorkStatusAbility(ability))
                KLOG_DEBUG(kLogger, "The device's work-status ability could not be read.");
            m_bHasWorkStatus = ability != 0;
            // Every device taken with GetDevice is given back once its abilities have been read.
            m_pDeviceManager->ReleaseDevice(device);
        }
    }
}

void CDialWidget::SendCallCommand(int iCmdType)
{
    // A handle of -1 means there is no call to send a command for.
    if (m_lCallHandle == -1)
        return;
    Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendVideoCallCommand(static_cast<unsigned int>(m_lCallHandle),
                                                                          m_strCallNumber, iCmdType);
}

// Starts a fresh record for the current device and person. Type 1 is a call the operator places, 2
// an incoming call that was answered and 3 a device that rings. Answering replaces the ringing
// record, so a call that rings at 10:00:00 and is answered at 10:00:05 is stored once, as type 2
// from 10:00:05.
void CDialWidget::RenewDialLog(int dialType)
{
    if (!m_pDialLog)
        return;
    m_pDialLog = std::make_unique<DialLogInfo>();
    m_pDialLog->DialType = dialType;
    m_pDialLog->OccurTime = IntercomClock().Now();
    DBSessionUtil::CopyFixedText(m_pDialLog->DeviceGUIID, m_strDeviceID);
    m_pDialLog->DeviceType = m_iDeviceType;
    DBSessionUtil::CopyFixedText(m_pDialLog->PersonID, m_strPersonID);
}

void CDialWidget::AddDialLog()
{
    if (!m_pDialLog || m_bLogged)
        return;
    // Set before the store, so a refused record is logged as an error and not tried again.
    // SetDialInfo clears the flag for the next call.
    m_bLogged = true;
    if (!Keel::CSingleton<CDialLogManager>::Instance()->AddDialLog(*m_pDialLog))
        KLOG_ERROR(kLogger, "The call could not be stored in the call log.");
}

void CDialWidget::StopMedia()
{
    // StopPreview and StopVoice test the handles too; testing here also spares the repaint when no
    // video was running.
    if (m_lPlayHandle != -1)
        StopPreview();
    if (m_lVoiceHandle != -1)
        StopVoice();
}

void CDialWidget::StartEndDelay()
{
    // The call counts as ended before the wait begins, so a hang-up click during the 2000 ms has
    // no effect while the closing title is still shown.
    MarkEnded();
    if (m_pDelayTimer)
        m_pDelayTimer->start(2000);
}

void CDialWidget::ShowTalkTime()
{
    m_pTimeLabel->setText(
        QTime(0, 0, 0).addSecs(static_cast<int>(m_uCallSeconds)).toString(QStringLiteral("hh:mm:ss")));
}

void CDialWidget::OnSlotCall()
{
    if (m_lCallHandle == -1 || !m_pDialLog)
        return;
    m_bOutgoing = true;
    m_bTalking = false;
    SendCallCommand(kCmdRequest);
    m_pTimeOutTimer->stop();
    // For an outgoing call this timer counts the ringing as well. That is why its seconds are
    // stored as BellTime if nobody answers, and why they are set to 0 when the device does.
    m_pCallTimer->start(1000);
    emit SignalPlayRing();
    // The new record takes its start time here, at the moment of the request.
    RenewDialLog(1);
}

void CDialWidget::OnSlotAnswer()
{
    // Also stops an Answer click that arrives after the call has ended.
    if (m_lCallHandle == -1 || !m_pDialLog || !IsCallRunning())
        return;
    emit SignalStopRing();
    m_pTimeOutTimer->stop();
    m_uRingSeconds = 0;
    // Video and voice are opened before the answer command goes out. If voice fails, the device
    // can still be told that the call was rejected and does not believe itself connected.
    StartPreview();
    if (!StartVoice()) {
        SendCallCommand(m_iDirection == 0 ? kCmdReject : kCmdHangUp);
        StopPreview();
        MarkEnded();
        emit SignalClientHangUp();
        return;
    }
    SendCallCommand(kCmdAnswer);
    emit SignalSetTitle(Tr("In call"));
    m_bAnswered = true;
    m_bInCall = true;
    // Replaces the ringing record; the time spent ringing is not carried over.
    RenewDialLog(2);
    // The seconds are still 0 from SetDialInfo for an incoming call, so from here they measure
    // talking time alone.
    m_pCallTimer->start(1000);
    m_pStackedWidget->setCurrentWidget(m_pPageAfterConnect);
    ShowDoorButtons();
}

// Chooses the door buttons once a call is connected. Indoor stations get none, gateway devices
// only those that open, and the rest either the access control lock or the buttons their abilities
// allow.
void CDialWidget::ShowDoorButtons()
{
    if (IsIndoor(m_iDeviceType)) {
        for (QToolButton* b : {m_pOpenLock, m_pAcsLock, m_pCloseLock, m_pRemainOpen, m_pRemainClosed})
            b->hide();
        return;
    }
    m_pOpenLock->show();
    if (IsGatewayDoor(m_iDeviceType)) {
        // The gateway only opens: the other door buttons would open the door too.
        for (QToolButton* b : {m_pCloseLock, m_pRemainOpen, m_pRemainClosed})
            b->hide();
        // Required by the call, but its value is not used here; only whether the door is online
        // matters.
        unsigned long lockNo = 0;
        m_pAcsLock->setVisible(m_bHasWorkStatus && IsAcsDoorOnline(lockNo));
        return;
    }
    // A device with a work status offers the access control lock in place of the close and remain
    // buttons.
    if (m_bHasWorkStatus) {
        unsigned long lockNo = 0;
        m_pAcsLock->setVisible(IsAcsDoorOnline(lockNo));
        m_pCloseLock->hide();
        m_pRemainOpen->hide();
        m_pRemainClosed->hide();
    } else {
        m_pAcsLock->hide();
        m_pCloseLock->setVisible(m_bCanClose);
        m_pRemainOpen->setVisible(m_bCanRemainOpen);
        m_pRemainClosed->setVisible(m_bCanRemainClosed);
    }
}

// Stores the record and sends the command that fits the state of the call. The caller must have
// checked that there is a record, and must reset the counters only afterwards. An outgoing call
// hung up after 8 seconds of ringing gets BellTime 8 and a cancel; hung up after 90 seconds of
// talk it gets DurationTime 90 and a hang-up. An incoming call left unanswered for 5 seconds gets
// BellTime 5 and a reject.
void CDialWidget::EndByOperator()
{
    emit SignalStopRing();
    m_bInCall = false;
    m_pCallTimer->stop();
    m_pTimeOutTimer->stop();
    if (m_iDirection == 1) {
        if (m_bTalking)
            m_pDialLog->DurationTime = static_cast<int32_t>(m_uCallSeconds);
        else
            m_pDialLog->BellTime = static_cast<int32_t>(m_uCallSeconds);
    } else if (m_bAnswered) {
        m_pDialLog->DurationTime = static_cast<int32_t>(m_uCallSeconds);
    } else {
        m_pDialLog->BellTime = static_cast<int32_t>(m_uRingSeconds);
    }
    // The times have to be in the record by now, because AddDialLog accepts only one store per
    // call.
    AddDialLog();
    if (m_iDirection == 1)
        SendCallCommand(m_bTalking ? kCmdHangUp : kCmdCancel);
    else
        SendCallCommand(m_bAnswered ? kCmdHangUp : kCmdReject);
    // Cleared last, since both the stored time and the command above depend on it.
    m_bAnswered = false;
}

void CDialWidget::OnSlotHangUp()
{
    // Without a call handle there is nothing to store or send; only the media stop and the dialog
    // is told to close.
    if (m_lCallHandle == -1) {
        StopPreview();
        StopVoice();
        MarkEnded();
        emit SignalClientHangUp();
        return;
    }
    // After the end (the two-second delay, or a closed dialog) a hang-up would store the call a
    // second time and send the device a second command.
    if (!IsCallRunning() || !m_pDialLog)
        return;
    // Reads the second counters, so it runs before they are set to 0 below.
    EndByOperator();
    StopPreview();
    StopVoice();
    m_uCallSeconds = 0;
    m_uRingSeconds = 0;
    // Marked before the signal: its receiver may hide the window, and hideEvent would otherwise
    // end the same call again.
    MarkEnded();
    emit SignalClientHangUp();
}

// Moves the call on according to a command from the device. Most branches set the flags and title,
// put the time into the record, store it and report the end; m_bOutgoing decides whose action the
// title names and which counter is used.
void CDialWidget::OnSlotReceiveDeviceResponse(int iCmdType)
{
    KLOG_INFO(kLogger, "Receive SignalReceiveDeviceResponse = %d.", iCmdType);
    if (!m_pDialLog) {
        KLOG_DEBUG(kLogger, "No call window: command %d dropped.", iCmdType);
        return;
    }
    // After the end only the commands that close the dialog by the end delay are still shown;
    // nothing is stored or sent a second time for the same call.
    if (m_bEnded && iCmdType != kCmdReject && iCmdType != kCmdRingTimeout && iCmdType != kCmdDeviceBusy &&
        iCmdType != kCmdOffline) {
        KLOG_DEBUG(kLogger, "Command %d after the end of the call dropped.", iCmdType);
        return;
    }
    switch (iCmdType) {
    case kCmdRequest:
        KLOG_DEBUG(kLogger, "The device calls.");
        if (m_bInCall) {
            // The connected call goes on: clearing its flag would let the next request ring
            // over it.
            SendCallCommand(kCmdClientBusy);
            return;
        }
        emit SignalPlayRing();
        emit SignalSetTitle(Tr("Device call"));
        // The ringing of an incoming call has its own timer and counter, separate from the seconds
        // of talk.
        m_pTimeOutTimer->start(1000);
        m_bOutgoing = false;
        RenewDialLog(3);
        m_pStackedWidget->setCurrentWidget(m_pPageBeforeConnect);
        m_pbtnAnswer->show();
        break;
    case kCmdCancel:
        KLOG_DEBUG(kLogger, "The call was cancelled.");
        m_bInCall = false;
        StopMedia();
        if (m_bOutgoing) {
            SendCallCommand(kCmdCancel);
            emit SignalSetTitle(Tr("Client cancel call"));
        } else {
            emit SignalSetTitle(Tr("Device cancel call"));
            // An incoming call that the device gave up is stored with the time it rang, under the
            // record type 3 set by the request.
            m_pDialLog->BellTime = static_cast<int32_t>(m_uRingSeconds);
            AddDialLog();
        }
        m_bAnswered = false;
        MarkEnded();
        emit SignalStopRing();
        emit SignalDeviceHangUp();
        break;
    case kCmdAnswer:
        KLOG_DEBUG(kLogger, "The device answered.");
        m_pTimeOutTimer->stop();
        m_bInCall = true;
        m_bTalking = true;
        // The counter held ringing seconds until now. Starting again at 0 keeps, for example, 8
        // seconds of ringing out of the talking time and of the call limit.
        m_uCallSeconds = 0;
        ShowTalkTime();
        m_pCallTimer->start(1000);
        emit SignalSetTitle(Tr("In call"));
        StartPreview();
        // The state was set as connected above, so a failed voice channel takes the timer and both
        // flags back before it ends the call.
        if (!StartVoice()) {
            m_pCallTimer->stop();
            m_bInCall = false;
            m_bTalking = false;
            SendCallCommand(m_iDirection == 0 ? kCmdReject : kCmdHangUp);
            StopPreview();
            MarkEnded();
            emit SignalStopRing();
            emit SignalClientHangUp();
            return;
        }
        m_pStackedWidget->setCurrentWidget(m_pPageAfterConnect);
        ShowDoorButtons();
        emit SignalStopRing();
        break;
    case kCmdReject:
        KLOG_DEBUG(kLogger, "The call was rejected.");
        m_bAnswered = m_bInCall = m_bTalking = false;
        if (m_bOutgoing) {
            emit SignalSetTitle(Tr("Device reject call"));
            // An outgoing call rings on the call timer, so its ringing time is in m_uCallSeconds
            // and not in m_uRingSeconds.
            m_pDialLog->BellTime = static_cast<int32_t>(m_uCallSeconds);
            AddDialLog();
        } else {
            emit SignalSetTitle(Tr("Client reject call"));
        }
        // The dialog stays open for the delay so that the operator can read why the call ended.
        StartEndDelay();
        emit SignalStopRing();
        break;
    case kCmdRingTimeout:
        KLOG_DEBUG(kLogger, "The ring timed out.");
        m_bAnswered = m_bInCall = false;
        StopMedia();
        if (!m_bOutgoing) {
            emit SignalSetTitle(Tr("Client bell timeout"));
        } else {
            emit SignalSetTitle(Tr("Device bell timeout"));
            // As with a rejected call, the call timer's seconds are the ringing time here.
            m_pDialLog->BellTime = static_cast<int32_t>(m_uCallSeconds);
            AddDialLog();
        }
        StartEndDelay();
        emit SignalStopRing();
        break;
    case kCmdHangUp:
        KLOG_DEBUG(kLogger, "The device hung up.");
        m_pCallTimer->stop();
        m_bAnswered = m_bInCall = m_bTalking = false;
        StopMedia();
        emit SignalSetTitle(m_bOutgoing ? Tr("Device hang up") : Tr("Client hang up"));
        // The duration is taken and stored before the counter is cleared. This ending closes at
        // once, without the delay.
        m_pDialLog->DurationTime = static_cast<int32_t>(m_uCallSeconds);
        AddDialLog();
        m_uCallSeconds = 0;
        MarkEnded();
        emit SignalStopRing();
        emit SignalClientHangUp();
        break;
    case kCmdDeviceBusy:
        KLOG_DEBUG(kLogger, "The device is busy.");
        m_bAnswered = m_bInCall = m_bTalking = false;
        StopMedia();
        emit SignalSetTitle(Tr("Device in calling"));
        // No talk took place, so the record is stored with a duration of 0, and the title stays up
        // for the delay.
        m_pDialLog->DurationTime = 0;
        AddDialLog();
        StartEndDelay();
        emit SignalStopRing();
        break;
    case kCmdOffline:
        KLOG_DEBUG(kLogger, "The device is offline.");
        m_bInCall = m_bTalking = false;
        StopMedia();
        emit SignalSetTitle(Tr("Device is offline"));
        // Treated like a busy device: a stored record without duration and a delayed close.
        m_pDialLog->DurationTime = 0;
        AddDialLog();
        StartEndDelay();
        emit SignalStopRing();
        break;
    default:
        KLOG_DEBUG(kLogger, "Command %d is not handled.", iCmdType);
        break;
    }
}

// Gives the longest call in seconds for the kind of device. Types other than 8, 3 and 7 use the
// outdoor limit. Without a controller it is 0, which ends the call at the first tick.
unsigned int CDialWidget::MaxCallTime() const
{
    CPublicClientController* controller = Controller();
    if (!controller)
        return 0;
    if (m_iDeviceType == 8)
        return controller->GetVideoIntercomMaxCallTimeWithAcs();
    if (IsIndoor(m_iDeviceType))
        return controller->GetVideoIntercomMaxCallTimeWithIndoor();
    return controller->GetVideoIntercomMaxCallTimeWithOutdoor();
}

void CDialWidget::OnSlotCallTimer()
{
    ++m_uCallSeconds;
    ShowTalkTime();
    const unsigned int maximum = MaxCallTime();
    // With a limit of 60 the call goes on at 60 and ends at the tick that makes 61. The counter is
    // set back to 60 first, so the stored time does not exceed the limit.
    if (m_uCallSeconds > maximum) {
        m_uCallSeconds = maximum;
        OnSlotHangUp();
    }
}

// Counts the seconds an incoming call rings. With a limit of 30 the thirtieth tick tells the
// device, stores BellTime 30 and closes; without a controller the limit is 0 and the first tick
// does so.
void CDialWidget::OnSlotTimeOutTimer()
{
    ++m_uRingSeconds;
    CPublicClientController* controller = Controller();
    const unsigned int ringOut = controller ? controller->GetVideoIntercomRingOutTime() : 0;
    if (m_uRingSeconds < ringOut)
        return;
    SendCallCommand(kCmdRingTimeout);
    emit SignalStopRing();
    StopMedia();
    m_pTimeOutTimer->stop();
    // Cleared before the record is filled, which is why BellTime below takes the limit and not the
    // counter.
    m_uRingSeconds = 0;
    if (m_pDialLog)
        m_pDialLog->BellTime = static_cast<int32_t>(ringOut);
    AddDialLog();
    MarkEnded();
    emit SignalTimeOut();
}

void CDialWidget::OnSlotDelayTimer()
{
    StopMedia();
    // The timer would fire again every two seconds, so it is stopped after its first tick.
    m_pDelayTimer->stop();
    emit SignalTimeOut();
}

void CDialWidget::ShowDoorResult(bool ok, const QString& okText, const QString& failTitle)
{
    if (ok)
        Notice(okText, this);
    else
        LastError(failTitle, this);
}

// Sends one door command: 0 closes, 1 opens, 2 keeps open and 3 keeps closed, in the order of the
// texts below. Gateway devices are addressed by their device ID, the others by user ID and lock
// number.
void CDialWidget::ControlDoor(unsigned long lockNo, unsigned int command)
{
    // Without a device id the gateway would be asked for no device, or the last call's one.
    if (m_lUserID == -1 || m_strDeviceID.empty())
        return;
    if (!IsGatewayDoor(m_iDeviceType)) {
        const bool ok = Keel::CSingleton<CVideoIntercomSDK>::Instance()->SendUnlockCommand(
            static_cast<unsigned int>(m_lUserID), lockNo, command);
        static const char* const kDone[] = {"Close Success!", "Open Success!", "Remain Open Success!",
                                            "Remain Closed Success!"};
        // A command beyond the table falls back to the open text, so the array is not read past
        // its end.
        ShowDoorResult(ok, command < 4 ? Tr(kDone[command]) : Tr("Open Success!"), Tr("Operating failed!"));
        return;
    }
    // The gateway path opens the door whatever the command: only an open is sent there.
    if (command != 1)
        return;
    const CGatewayDoorController::Result result = CGatewayDoorController::OpenDoor(m_strDeviceID);
    // This case is told apart from an ordinary failure so that the length of the ID reaches the
    // log.
    if (result == CGatewayDoorController::Result::IdDoesNotFit) {
        KLOG_ERROR(kLogger, "A device id of %zu characters does not fit the door command.", m_strDeviceID.size());
        LastError(Tr("Failed to unlock the door"), this);
        return;
    }
    ShowDoorResult(result == CGatewayDoorController::Result::Opened, Tr("Open Success!"),
                   Tr("Failed to unlock the door"));
}

// Asks the device for its current state on every call and keeps nothing. lockNo stays untouched
// when the device cannot be found, but is written even when the status is not "online".
bool CDialWidget::IsAcsDoorOnline(unsigned long& lockNo)
{
    if (!m_pDeviceManager || m_strDeviceID.empty())
        return false;
    orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(m_strDeviceID);
    if (!device)
        return false;
    int lock = 0;
    std::string status;
    device->GetIntercomDeviceWorkStatus(lock, status);
    // Released before the status is compared; status is a local string and does not depend on the
    // device.
    m_pDeviceManager->ReleaseDevice(device);
    lockNo = static_cast<unsigned long>(lock);
    return status == "online";
}

void CDialWidget::OnSlotUnlock()
{
    if (m_lCallHandle != -1)
        ControlDoor(0, 1);
}

void CDialWidget::OnSlotAcsUnlock()
{
    unsigned long lockNo = 0;
    // The state is asked again at the click, because the door may have gone offline since the
    // button was shown, and this also delivers the lock number.
    if (m_lCallHandle != -1 && m_bHasWorkStatus && IsAcsDoorOnline(lockNo))
        ControlDoor(lockNo, 1);
}

void CDialWidget::OnSlotCloselock()
{
    if (m_lCallHandle != -1)
        ControlDoor(0, 0);
}

void CDialWidget::OnSlotRemainOpenlock()
{
    if (m_lCallHandle != -1)
        ControlDoor(0, 2);
}

void CDialWidget::OnSlotRemainlock()
{
    if (m_lCallHandle != -1)
        ControlDoor(0, 3);
}

void CDialWidget::StartPreview()
{
    if (m_lUserID == -1)
        return;
    // The handle is not checked: a call goes on without a picture, whereas a failed voice channel
    // ends it.
    m_lPlayHandle = Keel::CSingleton<CVideoIntercomSDK>::Instance()->StartRealPlay(static_cast<unsigned int>(m_lUserID),
                                                                                   m_pPreview);
    // The sliders are brought up to the system's current values now that the preview has been
    // started.
    RefreshVolume();
}

void CDialWidget::StopPreview()
{
    // The handle is forgotten only when the stop succeeded. After a refusal it is kept, so a later
    // stop, such as the one in hideEvent or the destructor, tries again.
    if (m_lPlayHandle != -1 &&
        Keel::CSingleton<CVideoIntercomSDK>::Instance()->StopRealPlay(static_cast<unsigned int>(m_lPlayHandle)))
        m_lPlayHandle = -1;
    m_pPreview->repaint();
}

bool CDialWidget::StartVoice()
{
    if (m_lUserID == -1)
        return false;
    unsigned long error = 0;
    m_lVoiceHandle =
        Keel::CSingleton<CVideoIntercomSDK>::Instance()->StartVoiceTalk(static_cast<unsigned int>(m_lUserID), error);
    // Success is judged by the error code, not by the returned handle.
    if (error == 0)
        return true;
    Notice(Tr("Start voice failed, error code %1.").arg(error), this);
    return false;
}

void CDialWidget::StopVoice()
{
    // As with the preview, a refused stop keeps the handle for another try.
    if (m_lVoiceHandle != -1 &&
        Keel::CSingleton<CVideoIntercomSDK>::Instance()->StopVoiceTalk(static_cast<unsigned int>(m_lVoiceHandle)))
        m_lVoiceHandle = -1;
}

void CDialWidget::RefreshVolume()
{
    if (!m_pVolumeCtrl)
        return;
    // Setting the sliders would fire their change signals and write the values straight back to
    // the volume control. Both connections are taken off meanwhile and made again below, so each
    // slot stays connected once.
    disconnect(m_pSpeakerVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
               &CDialWidget::OnSlotVolumeChanged);
    disconnect(m_pMicrophoneVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
               &CDialWidget::OnSlotMicrophoneChanged);
    int speaker = 0;
    int microphone = 0;
    m_pVolumeCtrl->GetSpeakerVolume(&speaker);
    m_pVolumeCtrl->GetMicrophoneVolume(&microphone);
    m_pSpeakerVolume->SetVolumeValue(speaker);
    m_pMicrophoneVolume->SetVolumeValue(microphone);
    connect(m_pSpeakerVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
            &CDialWidget::OnSlotVolumeChanged);
    connect(m_pMicrophoneVolume, &TesselGUIToolkit::CVolumeButton::SignalVolumeValueChanged, this,
            &CDialWidget::OnSlotMicrophoneChanged);
}

void CDialWidget::OnSlotVolumeChanged(int iValue)
{
    if (m_pVolumeCtrl)
        m_pVolumeCtrl->SetSpeakerVolume(iValue);
}

void CDialWidget::OnSlotMicrophoneChanged(int iValue)
{
    if (m_pVolumeCtrl)
        m_pVolumeCtrl->SetMicrophoneVolume(iValue);
}

void CDialWidget::OnSlotPlayRing()
{
    CPublicClientController* controller = Controller();
    const QString name =
        controller ? TesselGUIToolkit::ConvertToUnicode(controller->GetVideoIntercomCallRingSoundFile()) : QString();
    const QString path = TesselGUIToolkit::GetTargetPathFile(name);
    // An empty name is tested by itself, since the path built from it need not name a sound file.
    // The call goes on without a ring sound; the operator only sees a notice.
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(Tr("File does not exist."), this);
        return;
    }
    // A ring still playing is stopped before its object is replaced, so two rings do not sound
    // together.
    if (m_pRingSound && m_pRingSound->IsPlaying())
        m_pRingSound->Stop();
    m_pRingSound = MakeRingSound(path);
    if (m_pRingSound)
        m_pRingSound->Play();
}

void CDialWidget::OnSlotStopRing()
{
    if (m_pRingSound)
        m_pRingSound->Stop();
}

void CDialWidget::hideEvent(QHideEvent* event)
{
    // However the dialog closed (Escape, the host), a call still running ends as the operator's
    // hang-up; after a normal end only the leftovers stop.
    if (m_pDialLog && IsCallRunning() && m_lCallHandle != -1)
        EndByOperator();
    // Done for every hide, so that a device command arriving afterwards is not taken for part of a
    // running call.
    MarkEnded();
    OnSlotStopRing();
    StopPreview();
    StopVoice();
    // The three timers are created together in the constructor, so one test covers them all.
    if (m_pCallTimer) {
        m_pCallTimer->stop();
        m_pTimeOutTimer->stop();
        m_pDelayTimer->stop();
    }
    // EndByOperator above has already used the counters; they are cleared for the next call
    // together with the label.
    m_uCallSeconds = 0;
    m_uRingSeconds = 0;
    m_pTimeLabel->setText(QTime(0, 0, 0).toString(QStringLiteral("hh:mm:ss")));
    QWidget::hideEvent(event);
}

// Places the floating controls, which no layout does. Hang-up is centred at the bottom with the
// speaker on its left and the microphone on its right.
void CDialWidget::resizeEvent(QResizeEvent* event)
{
    const int m = m_iMargin, g = m_iGap, b = m_iBigButton, d = m_iDoorButton;
    const int w = width(), h = height();
    m_pCallIcon->move(m, m);
    m_pTimeLabel->move(2 * m + 3, m);
    const int x0 = w / 2 - b / 2;
    const int y0 = h - b - m;
    m_pOverlayHangUp->move(x0, y0);
    m_pSpeakerVolume->move(x0 - g - b, y0);
    m_pMicrophoneVolume->move(x0 + g + b, y0);
    // The door buttons form two columns at the right edge. With a margin of 10 and buttons of 40,
    // a width of 469 puts the right column at 419 and the left one at 369, which leaves one margin
    // between them. The remain buttons sit one row higher.
    m_pAcsLock->move(w - d - m, h / 2);
    m_pCloseLock->move(w - d - m, h / 2);
    m_pOpenLock->move(w - 2 * (d + m), h / 2);
    m_pRemainClosed->move(w - d - m, h / 2 - d - m);
    m_pRemainOpen->move(w - 2 * (d + m), h / 2 - d - m);
    QWidget::resizeEvent(event);
}

} // namespace Doorward
