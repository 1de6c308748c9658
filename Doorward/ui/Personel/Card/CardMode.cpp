#include "ui/Personel/Card/CardMode.h"

#include "controller/Auxiliary/CardSenderController.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/BatchCard.h"
#include "ui/Personel/Card/CardSenderDlg.h"
#include "ui/Personel/Card/FieldTip.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Doorward {

namespace {

// The alarm a device in card-issuing mode reports a swiped card with (its notice id the number).
constexpr int kCardIssueAlarm = 100618;

orvane::IAbstractZebDeviceManager* DeviceManager()
{
    return Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
}

// A device of the host's manager for the time of one step, given back when it ends.
class CHeldDevice {
public:
    explicit CHeldDevice(const std::string& guid)
        : m_pManager(DeviceManager()), m_pDevice(m_pManager && !guid.empty() ? m_pManager->GetDevice(guid) : nullptr)
    {
    }
    ~CHeldDevice()
    {
        if (m_pDevice)
            m_pManager->ReleaseDevice(m_pDevice);
    }
    CHeldDevice(const CHeldDevice&) = delete;
    CHeldDevice& operator=(const CHeldDevice&) = delete;
    orvane::IAbstractZebDevice* operator->() const { return m_pDevice; }
    explicit operator bool() const { return m_pDevice != nullptr; }

private:
    orvane::IAbstractZebDeviceManager* m_pManager;
    orvane::IAbstractZebDevice* m_pDevice;
};

CPublicClientController* Host()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

} // namespace

CCardMode::CCardMode(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiIssueCardMode"));
    resize(475, 457);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(4);
    // Ten rows fit the add-card dialog's fixed height.
    grid->setVerticalSpacing(4);
    outer->addLayout(grid);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(FormLabel(text), this);
        l->setObjectName(QString::fromLatin1(name));
        // Labels keep their whole text; the fields take what is left.
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        return l;
    };
    grid->addWidget(label("label", tr("Card Type")), 0, 0);
    m_pComboxCardType = new TesselGUIToolkit::CComboBox(this);
    m_pComboxCardType->setObjectName(QStringLiteral("m_pComboxCardType"));
    grid->addWidget(m_pComboxCardType, 0, 1, 1, 4);
    m_pLabelCardSwing = label("m_pLabelCardSwing", tr("Max. Swipe Times"));
    grid->addWidget(m_pLabelCardSwing, 1, 0);
    m_pEditMaxCardTimes = new TesselGUIToolkit::CLineEdit(this);
    m_pEditMaxCardTimes->setObjectName(QStringLiteral("m_pEditMaxCardTimes"));
    grid->addWidget(m_pEditMaxCardTimes, 1, 1, 1, 4);
    m_pLabelCardIdentifier = label("m_pLabelCardIdentifier", tr("Card Identifier"));
    grid->addWidget(m_pLabelCardIdentifier, 2, 0);
    m_pEditCardIdentifier = new TesselGUIToolkit::CValidateLineEdit(this);
    m_pEditCardIdentifier->setObjectName(QStringLiteral("m_pEditCardIdentifier"));
    grid->addWidget(m_pEditCardIdentifier, 2, 1, 1, 4);
    grid->addWidget(label("label_3", tr("Card Password")), 3, 0);
    m_pEditCardPwd = new TesselGUIToolkit::CPasswordLineEdit(this);
    m_pEditCardPwd->setObjectName(QStringLiteral("m_pEditCardPwd"));
    m_pEditCardPwd->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_pEditCardPwd, 3, 1, 1, 4);
    m_pLabelCardNum = label("m_pLabelCardNum", tr("Card Number"));
    grid->addWidget(m_pLabelCardNum, 4, 0);
    m_pSpinBoxCardNumber = new QSpinBox(this);
    m_pSpinBoxCardNumber->setObjectName(QStringLiteral("m_pSpinBoxCardNumber"));
    m_pSpinBoxCardNumber->setRange(1, 5);
    m_pSpinBoxCardNumber->setValue(1);
    grid->addWidget(m_pSpinBoxCardNumber, 4, 1, 1, 4);
    grid->addWidget(label("label_5", tr("Valid Period")), 5, 0);
    // The period has a row of its own: two whole dates with their labels do not fit the columns
    // of the issue modes below in the dialog's fixed width.
    auto* period = new QHBoxLayout;
    period->setSpacing(4);
    auto* from = new QLabel(tr("From"), this);
    period->addWidget(from);
    m_pDateEditStart = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pDateEditStart->setObjectName(QStringLiteral("m_pDateEditStart"));
    period->addWidget(m_pDateEditStart, 1);
    period->addWidget(new QLabel(tr("To"), this));
    m_pDateEditEnd = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pDateEditEnd->setObjectName(QStringLiteral("m_pDateEditEnd"));
    period->addWidget(m_pDateEditEnd, 1);
    for (QWidget* edit : {static_cast<QWidget*>(m_pDateEditStart), static_cast<QWidget*>(m_pDateEditEnd)})
        edit->setMinimumWidth(edit->sizeHint().width());
    grid->addLayout(period, 5, 1, 1, 4);
    // "Card Issue Mode " keeps its trailing blank before the colon.
    grid->addWidget(label("label_6", tr("Card Issue Mode ")), 6, 0, 4, 1, Qt::AlignTop);
    m_pRadioController = new QRadioButton(tr("Assess Controller"), this);
    m_pRadioController->setObjectName(QStringLiteral("m_pRadioController"));
    grid->addWidget(m_pRadioController, 6, 1);
    m_pComboxDoor = new TesselGUIToolkit::CMultilevelComboBox(this);
    m_pComboxDoor->setObjectName(QStringLiteral("m_pComboxDoor"));
    grid->addWidget(m_pComboxDoor, 6, 2, 1, 2);
    m_pBtnRead = new QPushButton(tr("Start Read"), this);
    m_pBtnRead->setObjectName(QStringLiteral("m_pBtnRead"));
    grid->addWidget(m_pBtnRead, 6, 4, 3, 1);
    m_pRadioUSB = new QRadioButton(tr("Card Issuer"), this);
    m_pRadioUSB->setObjectName(QStringLiteral("m_pRadioUSB"));
    grid->addWidget(m_pRadioUSB, 7, 1, 2, 1);
    m_pBtnSetting = new QPushButton(tr(" Card Issuer Setting"), this);
    m_pBtnSetting->setObjectName(QStringLiteral("m_pBtnSetting"));
    grid->addWidget(m_pBtnSetting, 7, 2, 2, 2);
    m_pRadioManual = new QRadioButton(tr("Manual"), this);
    m_pRadioManual->setObjectName(QStringLiteral("m_pRadioManual"));
    grid->addWidget(m_pRadioManual, 9, 1);
    m_pEditCardNo = new TesselGUIToolkit::CLineEdit(this);
    m_pEditCardNo->setObjectName(QStringLiteral("m_pEditCardNo"));
    grid->addWidget(m_pEditCardNo, 9, 2, 1, 2);
    m_pBtnIinput = new QPushButton(tr("Enter"), this);
    m_pBtnIinput->setObjectName(QStringLiteral("m_pBtnIinput"));
    grid->addWidget(m_pBtnIinput, 9, 4);
    line_2 = new QFrame(this);
    line_2->setObjectName(QStringLiteral("line_2"));
    line_2->setFrameShape(QFrame::HLine);
    line_2->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line_2);
    outer->addStretch(1);

    InitUI();

    connect(m_pRadioController, &QRadioButton::toggled, this, &CCardMode::OnToggledController);
    connect(m_pRadioUSB, &QRadioButton::toggled, this, &CCardMode::OnToggledUSB);
    connect(m_pRadioManual, &QRadioButton::toggled, this, &CCardMode::OnToggledManual);
    connect(m_pBtnRead, &QPushButton::clicked, this, &CCardMode::OnClickRead);
    connect(m_pBtnIinput, &QPushButton::clicked, this, &CCardMode::OnClickInput);
    connect(m_pBtnSetting, &QPushButton::clicked, this, &CCardMode::OnUsbDevSetting);
    connect(m_pComboxCardType, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &CCardMode::OnCardTypeChaned);
    connect(m_pSpinBoxCardNumber, static_cast<void (QSpinBox::*)(int)>(&QSpinBox::valueChanged), this,
            &CCardMode::SignalCardQuanlityChanged);
    m_pEditMaxCardTimes->setValidator(new QIntValidator(0, 255, this));
    m_pEditCardIdentifier->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pEditCardPwd->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{1,8}$")), this));
    m_pEditCardNo->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z]{1,20}$")), this));
}

CCardMode::~CCardMode()
{
    if (m_bReading)
        StopReading();
}

void CCardMode::InitUI()
{
    Viewhub::ZebDeviceNodeParam filter;
    filter.abNodes[Viewhub::ZebDeviceNodeParam::CardReaderFlag] = true;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(),
        Viewhub::ControllerDeviceAbilityParam(), this);
    m_pComboxDoor->SetModel(m_pDeviceModel);
    AddCardTypeItems(m_pComboxCardType);
    m_pRadioController->setChecked(true);
    m_nIssueMode = ModeController;
    m_pComboxDoor->setEnabled(true);
    m_pEditCardNo->setEnabled(false);
    m_pBtnIinput->setEnabled(false);
    m_pLabelCardNum->hide();
    m_pSpinBoxCardNumber->hide();
    m_pLabelCardSwing->hide();
    m_pEditMaxCardTimes->hide();
    const QDateTime now = QDateTime::currentDateTime();
    m_pDateEditStart->setDateTime(now);
    m_pDateEditEnd->setDateTime(now.addYears(10));
    m_pComboxCardType->setFocus();
}

void CCardMode::AddCardTypeItems(TesselGUIToolkit::CComboBox* box)
{
    const struct {
        int type;
        const char* text;
    } types[] = {{1, "Normal Card"}, {2, "Disabled Card"}, {3, "Blacklist Card"}, {4, "Patrol Card"},
                 {5, "Threat Card"}, {6, "Super Card"},    {7, "Guest Card"},     {8, "Relieve Card"}};
    for (const auto& t : types)
        box->AddItem(tr(t.text), tr(t.text), t.type);
}

int CCardMode::GetCardType() const
{
    return m_pComboxCardType->currentData(Qt::UserRole).toInt();
}

QString CCardMode::GetCardPassword() const
{
    return m_pEditCardPwd->text();
}

int CCardMode::GetMaxSwipeTimes() const
{
    return m_pEditMaxCardTimes->text().toInt();
}

QString CCardMode::GetCardIdentifier() const
{
    return m_pEditCardIdentifier->text();
}

void CCardMode::GetValidPeriod(time_t& start, time_t& end) const
{
    // 64-bit seconds, so validity beyond 2106 and before 1970 keeps its date.
    start = static_cast<time_t>(m_pDateEditStart->dateTime().toSecsSinceEpoch());
    end = static_cast<time_t>(m_pDateEditEnd->dateTime().toSecsSinceEpoch());
}

int CCardMode::GetCardQuantity() const
{
    return m_pSpinBoxCardNumber->value();
}

void CCardMode::FillCardInfo(CardInfo& card) const
{
    card.CardType = GetCardType();
    card.MaxCardTimes = card.CardType == 7 ? GetMaxSwipeTimes() : 0;
    time_t start = 0;
    time_t end = 0;
    GetValidPeriod(start, end);
    card.EffectiveDate = start;
    card.ExpireDate = end;
    SetFixedText(card.CardPassword, TesselGUIToolkit::ConvertFromUnicode(GetCardPassword()));
    card.CardIdentifier = TesselGUIToolkit::ConvertFromUnicode(GetCardIdentifier());
}

void CCardMode::SetBatchMode(bool batch)
{
    m_bBatchMode = batch;
    if (batch) {
        m_pLabelCardNum->show();
        m_pSpinBoxCardNumber->show();
    }
}

void CCardMode::HideSeparatorLine()
{
    line_2->hide();
}

bool CCardMode::IsCardIssued(const std::string& cardNo) const
{
    if (m_bBatchMode) {
        if (m_pBatchCard && m_pBatchCard->IsCardNoExist(cardNo))
            return true;
    } else if (m_pAddCard && m_pAddCard->IsCardNoExist(cardNo)) {
        return true;
    }
    return static_cast<bool>(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo));
}

void CCardMode::OnToggledController(bool bChecked)
{
    m_pComboxDoor->setEnabled(bChecked);
    if (bChecked)
        m_nIssueMode = ModeController;
}

void CCardMode::OnToggledUSB(bool bChecked)
{
    if (bChecked)
        m_nIssueMode = ModeCardIssuer;
}

void CCardMode::OnToggledManual(bool bChecked)
{
    m_pEditCardNo->setEnabled(bChecked);
    m_pBtnIinput->setEnabled(bChecked);
    m_pBtnRead->setEnabled(!bChecked);
    if (bChecked)
        m_nIssueMode = ModeManual;
}

void CCardMode::OnCardTypeChaned(int nIndex)
{
    const bool guest = m_pComboxCardType->itemData(nIndex, Qt::UserRole).toInt() == 7;
    m_pLabelCardSwing->setVisible(guest);
    m_pEditMaxCardTimes->setVisible(guest);
}

bool CCardMode::CheckInput()
{
    if (m_pDateEditStart->dateTime() >= m_pDateEditEnd->dateTime()) {
        ShowFieldTip(m_pDateEditStart, tr("The start date should be earlier than the end date."));
        return false;
    }
    if (GetCardType() == 7 && GetMaxSwipeTimes() < 1) {
        ShowFieldTip(m_pEditMaxCardTimes, tr("The max swipe times for card can not be 0."));
        return false;
    }
    const QString password = m_pEditCardPwd->text();
    if (!password.isEmpty() && password.size() < 4) {
        ShowFieldTip(m_pEditCardPwd, tr("The password must be 4 t0 8 numbers."));
        return false;
    }
    return true;
}

void CCardMode::Accept(const std::string& cardNo)
{
    if (IsCardIssued(cardNo)) {
        const QString text = tr("The card has been issued to other person already.");
        if (m_nIssueMode == ModeManual)
            ShowFieldTip(m_pEditCardNo, text, false);
        else
            emit SignalErrorString(text);
        return;
    }
    if (!m_bBatchMode && m_pAddCard && m_pAddCard->GetCardCount() >= 5) {
        emit SignalErrorString(tr("No more card can be added."));
        return;
    }
    emit SignalCardNo(cardNo);
}

void CCardMode::OnClickInput()
{
    if (!CheckInput())
        return;
    const std::string cardNo = TesselGUIToolkit::ConvertFromUnicode(m_pEditCardNo->text());
    if (cardNo.empty()) {
        ShowFieldTip(m_pEditCardNo, tr("Card No. cannot be empty."), false);
        return;
    }
    Accept(cardNo);
}

void CCardMode::SetIdle()
{
    m_pBtnRead->setText(tr("Start Read"));
    m_pSpinBoxCardNumber->setEnabled(true);
    m_pRadioController->setEnabled(true);
    m_pRadioUSB->setEnabled(true);
    m_pRadioManual->setEnabled(true);
    m_pBtnSetting->setEnabled(true);
    if (m_nIssueMode == ModeController)
        m_pComboxDoor->setEnabled(true);
}

void CCardMode::SetReading()
{
    m_pBtnRead->setText(tr("Stop Read"));
    m_pSpinBoxCardNumber->setEnabled(false);
    m_pRadioController->setEnabled(false);
    m_pRadioUSB->setEnabled(false);
    m_pRadioManual->setEnabled(false);
    m_bReading = true;
}

std::string CCardMode::CurrentDeviceGUID() const
{
    return m_pComboxDoor->GetCurrentIndex().data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
}

bool CCardMode::SetDeviceCardIssueMode(bool bEnable, bool& bSupported)
{
    bSupported = false;
    CHeldDevice device(CurrentDeviceGUID());
    if (!device)
        return false;
    const DeviceCapabilities* caps = device->GetDeviceCapabilities();
    if (!caps || !caps->struVideoIntercomCap.bSupportCardIssue || !caps->struVideoIntercomCap.bSupportCardIssueSwitch)
        return false;
    bSupported = true;
    int reply = 0;
    return device->SetCardIssueMode(reply, bEnable);
}

void CCardMode::ListenToAlarms(bool listen)
{
    CPublicClientController* host = Host();
    if (!host)
        return;
    // One subscription per read, whatever was left of an earlier one.
    disconnect(host, &CPublicClientController::SignalClientAlarmEvent, this, &CCardMode::OnAcsAlarmEvent);
    if (listen)
        connect(host, &CPublicClientController::SignalClientAlarmEvent, this, &CCardMode::OnAcsAlarmEvent);
}

void CCardMode::StartControllerRead()
{
    {
        CHeldDevice device(CurrentDeviceGUID());
        if (device && !device->IsAvailable()) {
            emit SignalErrorString(QString::fromStdString(device->GetDeviceName()) + tr("The device is offline."));
            return;
        }
    }
    bool supported = false;
    if (SetDeviceCardIssueMode(true, supported)) {
        // The device reports each swipe as its own notice, carrying the device's GUID.
        m_strReaderGUID = CurrentDeviceGUID();
    } else if (supported) {
        emit SignalErrorString(tr("Set send card failed."));
        return;
    } else {
        const QModelIndex item = m_pComboxDoor->GetCurrentIndex();
        const QString reader = item.isValid() ? item.data(Viewhub::CardReaderGuidRole).toString() : QString();
        if (reader.isEmpty()) {
            emit SignalErrorString(tr("Please select the card reader from device."));
            SetIdle();
            return;
        }
        m_strReaderGUID = reader.toStdString();
    }
    ListenToAlarms(true);
    m_pComboxDoor->setEnabled(false);
    SetReading();
}

void CCardMode::OnAcsAlarmEvent(QObject* pEvent)
{
    const auto* alarm = qobject_cast<const Viewhub::CClientAlarmEventPool*>(pEvent);
    if (!alarm || !alarm->IsAlarmPulse())
        return;
    std::string cardNo;
    if (!alarm->GetNoticeID().empty() && alarm->GetAlarmType() == kCardIssueAlarm &&
        alarm->GetObjectGUID() == m_strReaderGUID) {
        cardNo = alarm->GetNoticeID();
    } else {
        const std::string& number = alarm->GetACSAlarmData().strCardNo;
        if (number.empty() || alarm->GetObjectType() != Viewhub::CClientAlarmEventPool::kCardReader ||
            alarm->GetObjectGUID() != m_strReaderGUID)
            return;
        cardNo = number;
    }
    Accept(cardNo);
}

void CCardMode::StopReading()
{
    if (m_nIssueMode == ModeController) {
        bool supported = false;
        if (!SetDeviceCardIssueMode(false, supported) && supported)
            emit SignalErrorString(tr("Set send card failed."));
        ListenToAlarms(false);
        m_pComboxDoor->setEnabled(true);
    }
    if (m_nIssueMode == ModeCardIssuer) {
        if (CCardSenderController* sender = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::Instance()) {
            sender->UnInitCardSender();
            disconnect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this,
                       &CCardMode::OnReceiveCardNo);
        }
        m_pBtnSetting->setEnabled(true);
    }
    m_bReading = false;
}

void CCardMode::OnClickRead()
{
    if (!CheckInput())
        return;
    if (m_bReading) {
        StopReading();
        SetIdle();
        emit SignalEndIssueCard();
        return;
    }
    if (m_nIssueMode == ModeController) {
        StartControllerRead();
        return;
    }
    if (m_nIssueMode != ModeCardIssuer)
        return;
    CCardSenderController* sender = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::Instance();
    if (sender)
        sender->InitCardSender();
    if (!sender || !sender->m_bInit) {
        emit SignalErrorString(tr("Card dispatcher initialization failed."));
        SetIdle();
        return;
    }
    // One subscription per read, whatever was left of an earlier one.
    disconnect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this, &CCardMode::OnReceiveCardNo);
    connect(sender, qOverload<std::string>(&CCardSenderController::SignalCardNo), this, &CCardMode::OnReceiveCardNo);
    SetReading();
    m_pBtnSetting->setEnabled(false);
    emit SignalStartIssueCard();
}

void CCardMode::OnReceiveCardNo(std::string strCardNO)
{
    if (strCardNO.empty())
        return;
    Accept(strCardNO);
}

void CCardMode::OnUsbDevSetting()
{
    CCardSenderDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    emit SignalErrorString(dialog.m_bSaveResult ? tr("Card dispatcher configuration is saved.")
                                                : tr("Failed to save card dispatcher configuration."));
}

} // namespace Doorward
