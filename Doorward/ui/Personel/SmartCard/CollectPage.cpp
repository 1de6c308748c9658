#include "ui/Personel/SmartCard/CollectPage.h"

#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Auxiliary/SendSmartCardMgr.h"
#include "logical/PostToGui.h"
#include "ui/Personel/Card/CardMode.h"
#include "ui/Personel/Card/FieldTip.h"
#include "ui/Personel/Finger/FingerTab.h"
#include "ui/Personel/SmartCard/StepWidget.h"
#include "ui/Personel/SmartCard/SwingCardWidget.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Swipedesk/Swipedesk.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace Doorward {
namespace {

// Decodes pairs of hex digits into the field; stops at its end, a last odd digit or a pair
// that is not hex. Gives the bytes decoded.
size_t DecodeHex(const std::string& text, uint8_t* field, size_t width)
{
    size_t n = 0;
    for (; n < width && 2 * n + 1 < text.size(); ++n) {
        const int high = Keel::StringUtil::HexDigitValue(text[2 * n]);
        const int low = Keel::StringUtil::HexDigitValue(text[2 * n + 1]);
        if (high < 0 || low < 0)
            break;
        field[n] = static_cast<uint8_t>(high << 4 | low);
    }
    return n;
}

bool HasFinger(int mode)
{
    return mode == CardAndFinger || mode == CardAndFingerAndIdentification;
}

bool HasIDCard(int mode)
{
    return mode == CardAndIdentification || mode == CardAndFingerAndIdentification;
}

Swipedesk::struCardReaderInfo ReaderOfType(int type)
{
    Swipedesk::struCardReaderInfo info;
    info.nReaderType = static_cast<uint32_t>(type);
    return info;
}

CSmartCardMgr& Settings()
{
    return *Keel::CSingleton<CSmartCardMgr>::Instance();
}

} // namespace

bool IsFingerTemplateText(const std::string& fingerHex)
{
    uint8_t first = 0;
    return DecodeHex(fingerHex, &first, 1) == 1;
}

SmartCardBlock BuildSmartCardBlock(int mode, const std::string& fingerHex, const TAMLIN_CERTIFICATE_INFO& idInfo)
{
    SmartCardBlock block{};
    const uint32_t size = static_cast<uint32_t>(block.size());
    std::memcpy(block.data(), &size, sizeof size);
    if (HasIDCard(mode)) {
        const uint16_t idSize = 1024;
        std::memcpy(block.data() + 4, &idSize, sizeof idSize);
        // Bytes 268 to 1291 of the record: the start of its data area.
        std::memcpy(block.data() + 8, reinterpret_cast<const uint8_t*>(&idInfo) + 268, 1024);
    }
    if (HasFinger(mode)) {
        const uint16_t fingerSize = 512;
        std::memcpy(block.data() + 6, &fingerSize, sizeof fingerSize);
        DecodeHex(fingerHex, block.data() + 1032, 512);
    }
    return block;
}

CCollectPage::CCollectPage(QWidget* parent) : QWidget(parent)
{
    std::memset(&m_struIDInfo, 0, sizeof m_struIDInfo);
    setWindowTitle(QStringLiteral("CCollectPage"));
    resize(465, 342);

    // Tight: the page must fit the fixed-size dialogs that embed it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* form = new QFormLayout();
    form->setVerticalSpacing(2);
    outer->addLayout(form);
    auto label = [this](const QString& text) { return new QLabel(FormLabel(text), this); };
    m_pComboxCardType = new TesselGUIToolkit::CComboBox(this);
    m_pComboxCardType->setObjectName(QStringLiteral("m_pComboxCardType"));
    CCardMode::AddCardTypeItems(m_pComboxCardType);
    form->addRow(label(tr("Card Type")), m_pComboxCardType);
    auto* identifier = new TesselGUIToolkit::CValidateLineEdit(this);
    identifier->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_pEditCardIdentifier = identifier;
    m_pEditCardIdentifier->setObjectName(QStringLiteral("m_pEditCardIdentifier"));
    form->addRow(label(tr("Card Identifier")), m_pEditCardIdentifier);
    m_pEditCardPwd = new TesselGUIToolkit::CPasswordLineEdit(this);
    m_pEditCardPwd->setObjectName(QStringLiteral("m_pEditCardPwd"));
    m_pEditCardPwd->setEchoMode(QLineEdit::Password);
    m_pEditCardPwd->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{1,8}$")), this));
    QLabel* passwordLabel = label(tr("Card Password"));
    passwordLabel->setMinimumWidth(100);
    form->addRow(passwordLabel, m_pEditCardPwd);
    auto* period = new QHBoxLayout();
    period->addWidget(new QLabel(tr("From"), this));
    m_pDateEditStart = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pDateEditStart->setObjectName(QStringLiteral("m_pDateEditStart"));
    m_pDateEditStart->setMinimumWidth(142);
    period->addWidget(m_pDateEditStart);
    period->addWidget(new QLabel(tr("To"), this));
    m_pDateEditEnd = new TesselGUIToolkit::CDateTimeEdit(this);
    m_pDateEditEnd->setObjectName(QStringLiteral("m_pDateEditEnd"));
    m_pDateEditEnd->setMinimumWidth(142);
    period->addWidget(m_pDateEditEnd);
    form->addRow(label(tr("Valid Period")), period);
    const QDateTime now = QDateTime::currentDateTime();
    m_pDateEditStart->setDateTime(now);
    m_pDateEditEnd->setDateTime(now.addYears(10));

    auto* bottom = new QHBoxLayout();
    outer->addLayout(bottom, 1);
    m_pStepWidget = new CStepWidget(this);
    m_pStepWidget->setObjectName(QStringLiteral("m_pStepWidget"));
    bottom->addWidget(m_pStepWidget);
    m_pProcessWgt = new QWidget(this);
    m_pProcessWgt->setObjectName(QStringLiteral("m_pProcessWgt"));
    bottom->addWidget(m_pProcessWgt, 1);
    auto* process = new QVBoxLayout(m_pProcessWgt);
    process->setContentsMargins(0, 0, 0, 0);
    process->setSpacing(2);
    m_pSwingWidget = new CSwingCardWidget(m_pProcessWgt);
    m_pSwingWidget->setObjectName(QStringLiteral("m_pSwingWidget"));
    m_pSwingWidget->setFixedSize(200, 160);
    process->addWidget(m_pSwingWidget, 0, Qt::AlignHCenter);
    m_pTipLabel = new QLabel(m_pProcessWgt);
    m_pTipLabel->setObjectName(QStringLiteral("m_pTipLabel"));
    m_pTipLabel->setAlignment(Qt::AlignCenter);
    m_pTipLabel->setWordWrap(true);
    process->addWidget(m_pTipLabel);
    auto* buttons = new QHBoxLayout();
    process->addLayout(buttons);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, m_pProcessWgt);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    m_pNextBtn = button("m_pNextBtn", tr("Next"));
    m_pPrevBtn = button("m_pPrevBtn", tr("Prev"));
    m_pRetryBtn = button("m_pRetryBtn", tr("Retry"));
    m_pAddBtn = button("m_pAddBtn", tr("Add"));
    buttons->addStretch(1);
    m_pNextBtn->hide();
    m_pPrevBtn->hide();
    m_pAddBtn->hide();

    m_pCardTimer = new QTimer(this);
    m_pCardTimer->setObjectName(QStringLiteral("m_pCardTimer"));
    m_pCardTimer->setSingleShot(true);
    m_pCardTimer->setInterval(kCardStepTimeoutMs);
    connect(m_pCardTimer, &QTimer::timeout, this, &CCollectPage::OnCardTimeOut);

    connect(m_pNextBtn, &QPushButton::clicked, this, &CCollectPage::OnNextStep);
    connect(m_pPrevBtn, &QPushButton::clicked, this, &CCollectPage::OnPrevStep);
    connect(m_pRetryBtn, &QPushButton::clicked, this, &CCollectPage::OnRetryClicked);
    connect(m_pAddBtn, &QPushButton::clicked, this, &CCollectPage::onAddClicked);
    connect(this, &CCollectPage::SignalButtonVisible, this, &CCollectPage::OnButtonVisible);
    connect(this, &CCollectPage::SignalErrorString, m_pTipLabel, &QLabel::setText);
    // The library relays are posted from the readers' threads to this page's thread and emitted
    // there: direct connections.
    connect(this, qOverload<string, int>(&CCollectPage::SignalRecvFingerFingerPrint), this,
            qOverload<string, int>(&CCollectPage::OnReceiveFingerPrintData));
    connect(this, qOverload<int, int>(&CCollectPage::SignalRecvFingerFingerPrint), this,
            qOverload<int, int>(&CCollectPage::OnReceiveFingerPrintData));
    connect(this, &CCollectPage::SignalGetIDCardCallback, this, &CCollectPage::OnReceiveIDInfo);
    connect(this, &CCollectPage::SignalGetSenderCardCallback, this, &CCollectPage::OnReceiveCardNo);
}

CCollectPage::~CCollectPage()
{
    m_pCardTimer->stop();
    if (m_bFingerInit) {
        if (Ridgescan::FPIsCollectingFingerprint())
            Ridgescan::FPStopCollectFingerprint();
        Ridgescan::FPUnInitFingerprint();
    }
    if (m_bIDReaderInit || m_bSendCardInit) {
        Swipedesk::CRStopAutoMode();
        Swipedesk::CRUnInitCardReader();
    }
    ReleaseSendSmartCardMgr();
    std::fill(m_strFingerData.begin(), m_strFingerData.end(), '\0');
    std::memset(&m_struIDInfo, 0, sizeof m_struIDInfo);
}

// Library callbacks: on the readers' threads; they only relay, always queued to the page's thread.
int CCollectPage::GetIDCardCallback(TAMLIN_CERTIFICATE_INFO* pInfo, void* pUser)
{
    if (!pUser)
        return -1;
    if (const int error = Swipedesk::CRGetLastError()) {
        KLOG_DEBUG("ACC", "[CCollectPage::GetIDCardCallback] Error Code %d .", error);
        return 0;
    }
    if (pInfo) {
        auto* page = static_cast<CCollectPage*>(pUser);
        PostToGui(
            page, [page, info = *pInfo] { emit page->SignalGetIDCardCallback(info); }, Qt::QueuedConnection);
    }
    return 0;
}

int CCollectPage::GetSenderCardCallback(unsigned int uiCardNo, void* pUser)
{
    if (!pUser)
        return -1;
    if (const int error = Swipedesk::CRGetLastError()) {
        KLOG_DEBUG("ACC", "[CCollectPage::GetSenderCardCallback] Error Code %d .", error);
        return 0;
    }
    auto* page = static_cast<CCollectPage*>(pUser);
    PostToGui(
        page, [page, uiCardNo] { emit page->SignalGetSenderCardCallback(uiCardNo); }, Qt::QueuedConnection);
    return 0;
}

int CCollectPage::RecvFingerprint(Ridgescan::MESSAGE_TYPE type, void* pData, int iLength, void* pUser)
{
    if (!pUser)
        return -1;
    if (const unsigned int error = Ridgescan::FPGetLastError()) {
        KLOG_DEBUG("ACC", "[CCollectPage::RecvFingerprint]Error Code %d .", static_cast<int>(error));
        return 0;
    }
    auto* page = static_cast<CCollectPage*>(pUser);
    string templ;
    int32_t word = 0;
    if (!CFingerTab::ReadFingerMessage(type, pData, iLength, templ, word))
        return 0;
    if (type == Ridgescan::MESSAGE_FINGER_DATA)
        PostToGui(
            page, [page, templ, word] { emit page->SignalRecvFingerFingerPrint(templ, word); }, Qt::QueuedConnection);
    else
        PostToGui(
            page, [page, kind = static_cast<int>(type), word] { emit page->SignalRecvFingerFingerPrint(kind, word); },
            Qt::QueuedConnection);
    return 0;
}

void CCollectPage::SetCardType(orvane::CardType enType)
{
    const int index = m_pComboxCardType->findData(static_cast<int>(enType), Qt::UserRole);
    if (index >= 0)
        m_pComboxCardType->setCurrentIndex(index);
}

int CCollectPage::GetCardType() const
{
    return m_pComboxCardType->currentData(Qt::UserRole).toInt();
}

void CCollectPage::SetCardPassWord(QString strPassword)
{
    m_pEditCardPwd->setText(strPassword);
}

QString CCollectPage::GetCardPassword() const
{
    return m_pEditCardPwd->text();
}

void CCollectPage::SetValidPeriod(QDateTime fromDate, QDateTime toDate)
{
    m_pDateEditStart->setDateTime(fromDate);
    m_pDateEditEnd->setDateTime(toDate);
}

void CCollectPage::GetValidPeriod(QDateTime& fromDate, QDateTime& toDate) const
{
    fromDate = m_pDateEditStart->dateTime();
    toDate = m_pDateEditEnd->dateTime();
}

void CCollectPage::SetCardIdentifier(QString strCardIdentifier)
{
    m_pEditCardIdentifier->setText(strCardIdentifier);
}

QString CCollectPage::GetCardIdentifier() const
{
    return m_pEditCardIdentifier->text();
}

bool CCollectPage::Validate()
{
    if (m_pDateEditStart->dateTime() > m_pDateEditEnd->dateTime()) {
        ShowFieldTip(m_pDateEditStart, tr("End date can not early than start date."));
        return false;
    }
    const QString password = m_pEditCardPwd->text();
    if (!password.isEmpty() && password.size() < 4) {
        ShowFieldTip(m_pEditCardPwd, tr("The password must be 4 t0 8 numbers."));
        return false;
    }
    if (m_strMafireCardNo.isEmpty()) {
        m_pTipLabel->setText(tr("Mafire card is empty"));
        return false;
    }
    return true;
}

void CCollectPage::DiableAddButton()
{
    m_bShowAddBtn = false;
    m_pAddBtn->hide();
}

void CCollectPage::ShowButtons(bool next, bool add, bool retry)
{
    emit SignalButtonVisible(m_pNextBtn, next);
    emit SignalButtonVisible(m_pAddBtn, add);
    emit SignalButtonVisible(m_pRetryBtn, retry);
}

void CCollectPage::OnButtonVisible(QPushButton* pButton, bool bVisible)
{
    if (!pButton)
        return;
    pButton->setVisible(bVisible);
    if (pButton == m_pAddBtn && !m_bShowAddBtn)
        pButton->hide();
}

void CCollectPage::setCurrrentCardMode(CardMode enMode)
{
    m_strMafireCardNo.clear();
    m_strFingerData.clear();
    std::memset(&m_struIDInfo, 0, sizeof m_struIDInfo);
    m_listSteps.clear();
    m_eCardMode = enMode;
    m_nCurStep = 0;
    m_pStepWidget->SetMode(enMode);
    switch (enMode) {
    case CardAndFinger:
        m_listSteps << StepFinger << StepCard;
        break;
    case CardAndIdentification:
        m_listSteps << StepIDCard << StepCard;
        break;
    case CardAndFingerAndIdentification:
        m_listSteps << StepFinger << StepIDCard << StepCard;
        break;
    default:
        m_pSwingWidget->SetState(StepFinger, StepWaiting);
        return;
    }
    const int first = m_listSteps.front();
    m_pStepWidget->SetStepState(first, StepWaiting);
    emit SignalErrorString(first == StepFinger ? tr("Please input fingerprinter")
                                               : tr("Please input identification card"));
    StartStep(first);
    m_pSwingWidget->SetState(first, StepWaiting);
}

void CCollectPage::StartStep(int kind)
{
    emit SignalButtonVisible(m_pNextBtn, false);
    emit SignalButtonVisible(m_pAddBtn, false);
    emit SignalButtonVisible(m_pRetryBtn, false);
    bool started = false;
    QString failure;
    switch (kind) {
    case StepFinger:
        m_strFingerData.clear();
        started = StartFingerReader();
        failure = tr("Fingerprint init error!");
        break;
    case StepIDCard:
        started = InitIDReader();
        failure = tr("IDReader init error!");
        break;
    case StepCard:
        m_strMafireCardNo.clear();
        started = InitSendCardReader();
        if (started)
            m_pCardTimer->start(); // a restart drops an earlier step's time-out
        failure = tr("Sendcard init error!");
        break;
    default:
        return;
    }
    if (!started) {
        emit SignalErrorString(failure);
        emit SignalButtonVisible(m_pRetryBtn, true);
    }
}

bool CCollectPage::StartFingerReader()
{
    if (m_bFingerInit)
        return false;
    Ridgescan::struRidgescanInfo info; // starts from 1, 1, 19200, 0, 20000
    CFingerprintMgr& fingers = *Keel::CSingleton<CFingerprintMgr>::Instance();
    if (!fingers.GetFingerprintInfo(info))
        return false;
    info.nDeviceType = static_cast<uint32_t>(Settings().GetFingerReaderType());
    if (!fingers.SetFingerprintInfo(info))
        return false;
    Ridgescan::FPUnInitFingerprint();
    Ridgescan::FPInitFingerprint(info, &CCollectPage::RecvFingerprint, this);
    const unsigned int error = Ridgescan::FPGetLastError();
    if (error != 0 && error != 1)
        return false;
    if (!Ridgescan::FPIsCollectingFingerprint() && Ridgescan::FPStartCollectFingerprint() != 0)
        return false;
    m_bFingerInit = true;
    return true;
}

bool CCollectPage::StopFingerReader()
{
    if (m_bFingerInit) {
        if (Ridgescan::FPIsCollectingFingerprint())
            Ridgescan::FPStopCollectFingerprint();
        Ridgescan::FPUnInitFingerprint();
        m_bFingerInit = false;
    }
    emit SignalButtonVisible(m_pNextBtn, false);
    emit SignalButtonVisible(m_pAddBtn, false);
    return true;
}

bool CCollectPage::InitIDReader()
{
    if (m_bIDReaderInit)
        return false;
    const Swipedesk::struCardReaderInfo info = ReaderOfType(Settings().GetIdentificationReaderType());
    Swipedesk::CRUnInitCardReader();
    if (Swipedesk::CRInitCardReader(info) != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::CRInitCardReader InitIDReader] Error Code %d .", Swipedesk::CRGetLastError());
        return false;
    }
    if (Swipedesk::CRStartAutoGetIDMode(&CCollectPage::GetIDCardCallback, this) != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::CRStartAutoMode] Error Code %d .", Swipedesk::CRGetLastError());
        return false;
    }
    m_bIDReaderInit = true;
    return true;
}

bool CCollectPage::InitSendCardReader()
{
    if (m_bSendCardInit)
        return false;
    const Swipedesk::struCardReaderInfo info = ReaderOfType(Settings().GetCardSenderType());
    Swipedesk::CRUnInitCardReader();
    if (Swipedesk::CRInitCardReader(info) != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::CRInitCardReader] Error Code %d .", Swipedesk::CRGetLastError());
        return false;
    }
    if (Swipedesk::CRStartAutoMode(&CCollectPage::GetSenderCardCallback, this) != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::CRStartAutoMode] Error Code %d .", Swipedesk::CRGetLastError());
        return false;
    }
    m_bSendCardInit = true;
    return true;
}

bool CCollectPage::UninitIDReader()
{
    if (!m_bIDReaderInit)
        return false;
    if (Swipedesk::CRStopAutoMode() != 0 || Swipedesk::CRUnInitCardReader() != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::UninitSendCardReader UninitIDReader] Error Code %d .",
                   Swipedesk::CRGetLastError());
        emit SignalErrorString(tr("IDReader uninit error!"));
        return false;
    }
    m_bIDReaderInit = false;
    return true;
}

bool CCollectPage::UninitSendCardReader()
{
    m_pCardTimer->stop();
    if (!m_bSendCardInit)
        return false;
    if (Swipedesk::CRStopAutoMode() != 0 || Swipedesk::CRUnInitCardReader() != 0) {
        KLOG_DEBUG("ACC", "[CCollectPage::UninitSendCardReader] Error Code %d .", Swipedesk::CRGetLastError());
        emit SignalErrorString(tr("Sendcard uninit error!"));
        return false;
    }
    m_bSendCardInit = false;
    return true;
}

void CCollectPage::ShowStepWaiting(int kind)
{
    switch (kind) {
    case StepFinger:
        emit SignalErrorString(tr("Please input fingerprinter"));
        break;
    case StepIDCard:
        emit SignalErrorString(tr("Please input identification card"));
        break;
    case StepCard:
        emit SignalErrorString(tr("Please input Mafire"));
        break;
    default:
        return;
    }
    StartStep(kind);
    m_pStepWidget->SetStepState(kind, StepWaiting);
    m_pSwingWidget->SetState(kind, StepWaiting);
}

void CCollectPage::OnNextStep()
{
    if (m_nCurStep < 0 || m_nCurStep >= m_listSteps.size())
        return;
    ShowStepWaiting(m_listSteps.at(m_nCurStep));
}

void CCollectPage::OnPrevStep() {}

void CCollectPage::OnRetryClicked()
{
    if (m_nCurStep < 0 || m_nCurStep >= m_listSteps.size())
        return;
    ShowStepWaiting(m_listSteps.at(m_nCurStep));
}

void CCollectPage::onAddClicked()
{
    emit SignalAddCard(m_strMafireCardNo.toStdString());
}

void CCollectPage::OnReceiveFingerPrintData(int iMarjorType, int iSubType)
{
    if (!m_bFingerInit)
        return; // queued before the reader stopped: it would blank the step's outcome
    QString text;
    if (iMarjorType == Ridgescan::MESSAGE_COLLECT_RESULT)
        text = CFingerTab::GetCollectStatusText(iSubType);
    else if (iMarjorType == Ridgescan::MESSAGE_PROMPT)
        text = CFingerTab::GetPressPromptText(iSubType);
    emit SignalErrorString(text);
}

void CCollectPage::OnReceiveFingerPrintData(string strFingerPrint, int)
{
    if (!m_bFingerInit)
        return; // a message queued before the reader stopped
    m_strFingerData = strFingerPrint;
    // A template that is not hex text cannot be written to the card: as an empty reading.
    if (!IsFingerTemplateText(m_strFingerData)) {
        m_strFingerData.clear();
        emit SignalButtonVisible(m_pNextBtn, false);
        emit SignalButtonVisible(m_pAddBtn, false);
        emit SignalErrorString(tr("Input fingerprint error!"));
        emit SignalButtonVisible(m_pRetryBtn, true);
        StopFingerReader();
        m_pSwingWidget->SetState(StepFinger, StepFailed);
        return;
    }
    if (!StopFingerReader())
        return;
    ++m_nCurStep;
    emit SignalButtonVisible(m_pNextBtn, true);
    m_pStepWidget->SetStepState(StepFinger, StepSucceeded);
    m_pSwingWidget->SetState(StepFinger, StepSucceeded);
    emit SignalErrorString(tr("Input fingerprint success"));
}

void CCollectPage::OnReceiveIDInfo(TAMLIN_CERTIFICATE_INFO struIDInfo)
{
    if (!m_bIDReaderInit)
        return; // a reading queued before the reader stopped
    if (struIDInfo.wTextSize == 0 && struIDInfo.wPhotoSize == 0 && struIDInfo.wFingerSize == 0) {
        // Nothing read in time: read again.
        if (UninitIDReader())
            InitIDReader();
        return;
    }
    if (!UninitIDReader())
        return;
    m_struIDInfo = struIDInfo;
    std::memset(&struIDInfo, 0, sizeof struIDInfo);
    ++m_nCurStep;
    emit SignalButtonVisible(m_pNextBtn, true);
    emit SignalButtonVisible(m_pAddBtn, false);
    m_pStepWidget->SetStepState(StepIDCard, StepSucceeded);
    m_pSwingWidget->SetState(StepIDCard, StepSucceeded);
    emit SignalErrorString(tr("Input ID success"));
}

void CCollectPage::OnReceiveCardNo(uint uiCardNo)
{
    if (!m_strMafireCardNo.isEmpty() || !m_bSendCardInit)
        return; // a second card of the step, or one queued before the issuer stopped
    const QString cardNo = QStringLiteral("%1").arg(uiCardNo, 10, 10, QLatin1Char('0'));
    if (!UninitSendCardReader())
        return;
    // A number someone holds is refused before anything is written to the card.
    const QString refusal = m_fnRefuseCardNo ? m_fnRefuseCardNo(cardNo.toStdString()) : QString();
    if (!refusal.isEmpty()) {
        emit SignalErrorString(refusal);
        m_pSwingWidget->SetState(StepCard, StepFailed);
        emit SignalButtonVisible(m_pRetryBtn, true);
        return;
    }
    m_strMafireCardNo = cardNo;
    emit SignalButtonVisible(m_pNextBtn, false);
    emit SignalButtonVisible(m_pAddBtn, true);
    m_pStepWidget->SetStepState(StepCard, StepSucceeded);
    m_pSwingWidget->SetState(StepCard, StepSucceeded);
    emit SignalErrorString(tr("Input Mafire success"));
    if (!m_pSendSmartCardMgr) {
        m_pSendSmartCardMgr = new CSendSmartCardMgr(this);
        connect(m_pSendSmartCardMgr, &CSendSmartCardMgr::SignalLogined, this, &CCollectPage::OnDownLoadConfig);
    }
    if (!m_pSendSmartCardMgr->IsLogined()) {
        m_bWriteFailed = false;
        if (!m_pSendSmartCardMgr->Init(ReaderOfType(Settings().GetCardSenderType()))) {
            ReleaseSendSmartCardMgr();
            m_strMafireCardNo.clear(); // nothing was written: no card to hand over
            emit SignalErrorString(tr("Download config error"));
            m_pSwingWidget->SetState(StepCard, StepFailed);
            emit SignalButtonVisible(m_pRetryBtn, true);
        }
    }
}

void CCollectPage::OnDownLoadConfig()
{
    bool failed = true;
    if (m_pSendSmartCardMgr && m_pSendSmartCardMgr->IsLogined()) {
        SmartCardBlock block = BuildSmartCardBlock(m_eCardMode, m_strFingerData, m_struIDInfo);
        failed = !m_pSendSmartCardMgr->DownloadConfig(block.data());
        block.fill(0);
        if (failed) {
            m_strMafireCardNo.clear(); // the card was not written: no card to hand over
            emit SignalErrorString(tr("Download config error"));
            emit SignalButtonVisible(m_pRetryBtn, true);
            m_pSwingWidget->SetState(StepCard, StepFailed);
        }
        m_pSendSmartCardMgr->UnInit();
        // The manager's own signal is still running: delete it once it returned.
        m_pSendSmartCardMgr->deleteLater();
        m_pSendSmartCardMgr = nullptr;
    }
    m_bWriteFailed = failed;
    if (!failed && m_pAddBtn->isHidden())
        emit SignalAddCard(m_strMafireCardNo.toStdString());
}

void CCollectPage::ReleaseSendSmartCardMgr()
{
    if (!m_pSendSmartCardMgr)
        return;
    delete m_pSendSmartCardMgr; // logs out when still logged in
    m_pSendSmartCardMgr = nullptr;
}

void CCollectPage::OnCardTimeOut()
{
    if (!m_strMafireCardNo.isEmpty() || !m_bSendCardInit)
        return;
    emit SignalErrorString(tr("Send card timeout!"));
    emit SignalButtonVisible(m_pRetryBtn, true);
    m_pSwingWidget->SetState(StepCard, StepFailed);
    UninitSendCardReader();
}

} // namespace Doorward
