#include "ui/Personel/PersonelBasic.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Auxiliary/IDCardReadMgr.h"
#include "logical/Personel/FixedText.h"
#include "logical/PostToGui.h"
#include "ui/Personel/IdCardReadConfig.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Swipedesk/Swipedesk.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/PublicClientController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace Doorward {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CPersonelBasic", text);
}

// Names may hold any character but those that break file names and the person file.
const char kNamePattern[] = "^[^()\\\\/:*?\"<>|]{0,32}$";

// Credential types as they are stored.
const char* const kCredentialKinds[] = {"ID Card",
                                        "Student Card",
                                        "Officer Card",
                                        "Hong Kong and Macao Passport",
                                        "Driver's license",
                                        "Passport",
                                        "China Green Card ID",
                                        "Residence Permit of Hongkong Macao",
                                        "Residence Permit of Taiwan",
                                        "Other Card"};

// The credential type an ID card of a kind is: resident card, foreigner's permanent residence
// card, the two residence permits.
int CredentialsOfKind(int kind)
{
    switch (kind) {
    case 0:
        return 1;
    case 1:
        return 7;
    case 8:
        return 8;
    case 9:
        return 9;
    default:
        return 0;
    }
}

CIDCardReadMgr* ReaderSettings()
{
    return Keel::CSingleton<CIDCardReadMgr>::Instance();
}

} // namespace

CPersonelBasic::CPersonelBasic(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("m_pWidgetBasic"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 3, 0, 3);
    form->setHorizontalSpacing(4);
    form->setVerticalSpacing(4);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(23);
        return e;
    };
    m_pEditCode = edit("m_pEditCode");
    m_pEditCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,9}$")), this));
    m_pEditName = edit("m_pEditName");
    m_pEditName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kNamePattern)), this));
    m_pComboGender = new QComboBox(this);
    m_pComboGender->setObjectName(QStringLiteral("m_pComboGender"));
    m_pComboGender->addItem(Tr("Male"), 1);
    m_pComboGender->addItem(Tr("Female"), 2);
    m_pComboCredentials = new QComboBox(this);
    m_pComboCredentials->setObjectName(QStringLiteral("m_pComboCredentials"));
    for (int i = 0; i < 10; ++i)
        m_pComboCredentials->addItem(Tr(kCredentialKinds[i]), i + 1);
    m_pEditCredentialsNo = edit("m_pEditCredentialsNo");
    m_pEditCredentialsNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9a-zA-Z-]{0,32}$")), this));
    m_pEditBirthDate = new QDateEdit(this);
    m_pEditBirthDate->setObjectName(QStringLiteral("m_pEditBirthDate"));
    m_pEditBirthDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_pEditBirthDate->setCalendarPopup(true);
    m_pEditPhone = edit("m_pEditPhone");
    m_pEditPhone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,16}$")), this));
    const auto label = [](const char* text) { return Tr(text) + QLatin1Char(':'); };
    form->addRow(QStringLiteral("*") + label("Personel ID"), m_pEditCode);
    form->addRow(QStringLiteral("*") + label("Name"), m_pEditName);
    m_pButIDCardImport = new TesselGUIToolkit::CPushButton(this);
    m_pButIDCardImport->setObjectName(QStringLiteral("m_pButIDCardImport"));
    m_pButIDCardImport->setText(Tr("IDCardImport"));
    m_pButCardReadConfig = new TesselGUIToolkit::CPushButton(this);
    m_pButCardReadConfig->setObjectName(QStringLiteral("m_pButCardReadConfig"));
    m_pButCardReadConfig->setText(Tr("CardReadConfig"));
    // The two buttons take the whole row: the field column alone is too narrow for both.
    auto* idButtons = new QHBoxLayout;
    idButtons->setSpacing(3);
    idButtons->addWidget(m_pButIDCardImport);
    idButtons->addWidget(m_pButCardReadConfig);
    idButtons->addStretch();
    form->addRow(idButtons);
    // ID cards are read only where the client runs in the language that has them.
    const auto* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!host || host->GetClientLanguage() != 1) {
        m_pButIDCardImport->hide();
        m_pButCardReadConfig->hide();
    }
    connect(m_pButIDCardImport, &QPushButton::clicked, this, &CPersonelBasic::OnIDCardImportClicked);
    connect(m_pButCardReadConfig, &QPushButton::clicked, this, &CPersonelBasic::OnConfigBtnClicked);
    connect(this, &CPersonelBasic::SignalGetIDCardCallback, this, &CPersonelBasic::OnReceiveIDInfo);
    connect(this, &CPersonelBasic::SignalStopReadCardStartGetFingerResult, this,
            &CPersonelBasic::StopReadCardStartGetFingerResult);
    connect(this, &CPersonelBasic::SignalStopGetFingerResult, this, &CPersonelBasic::StopGetFingerResult);
    // The question comes after the comparison's prompt and the reader's stop, not inside them:
    // the signal is posted queued (PostToGui), so the connection is direct.
    connect(this, &CPersonelBasic::SignalPopuppromptwindow, this, &CPersonelBasic::OnSignalPopuppromptwindow);
    form->addRow(label("Gender"), m_pComboGender);
    form->addRow(label("Credential Type"), m_pComboCredentials);
    form->addRow(label("Credential No"), m_pEditCredentialsNo);
    form->addRow(label("Birth Date"), m_pEditBirthDate);
    form->addRow(label("Phone"), m_pEditPhone);
    // The labels keep their whole text; the fields take the width that is left.
    for (QWidget* field : std::initializer_list<QWidget*>{m_pEditCode, m_pEditName, m_pComboGender, m_pComboCredentials,
                                                          m_pEditCredentialsNo, m_pEditBirthDate, m_pEditPhone}) {
        field->setMinimumWidth(120);
        field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
    }
}

CPersonelBasic::~CPersonelBasic()
{
    if (m_bReading)
        UninitIDReader();
}

void CPersonelBasic::SetPersonelInfo(const PersonelInfo& info)
{
    m_pEditCode->setText(QString::fromStdString(FixedText(info.PersonelCode)));
    m_pEditName->setText(TesselGUIToolkit::ConvertToUnicode(FixedText(info.PersonelName)));
    m_pComboGender->setCurrentIndex(info.PersonelGender == 2 ? 1 : 0);
    // A type this list does not offer stays selected as nothing, and so stays stored as it is.
    m_pComboCredentials->setCurrentIndex(m_pComboCredentials->findData(info.Credentials));
    m_pEditCredentialsNo->setText(QString::fromStdString(FixedText(info.CredentialsNo)));
    const QDate birth =
        QDate::fromString(QString::fromStdString(FixedText(info.PersonelBirthDate)), QStringLiteral("yyyy-MM-dd"));
    m_pEditBirthDate->setDate(birth.isValid() ? birth : QDate::currentDate());
    m_pEditPhone->setText(QString::fromStdString(FixedText(info.PersonelPhone)));
}

void CPersonelBasic::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    DBSessionUtil::CopyFixedText(info->PersonelCode, m_pEditCode->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelName,
                                 TesselGUIToolkit::ConvertFromUnicode(m_pEditName->text().simplified()));
    info->PersonelGender = m_pComboGender->currentData().toInt();
    if (m_pComboCredentials->currentIndex() >= 0)
        info->Credentials = m_pComboCredentials->currentData().toInt();
    DBSessionUtil::CopyFixedText(info->CredentialsNo, m_pEditCredentialsNo->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelBirthDate,
                                 m_pEditBirthDate->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelPhone, m_pEditPhone->text().trimmed().toStdString());
}

void CPersonelBasic::HideExtraFields()
{
    m_pButIDCardImport->hide();
    m_pButCardReadConfig->hide();
    // The birthday row, label and field.
    if (auto* form = qobject_cast<QFormLayout*>(layout())) {
        if (QWidget* label = form->labelForField(m_pEditBirthDate))
            label->hide();
    }
    m_pEditBirthDate->hide();
}

void CPersonelBasic::OnConfigBtnClicked()
{
    CIdCardReadConfig dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CIdCardReadConfig::ConfigInfo info = dialog.GetConfigInfo();
    // A failed store is logged by the settings.
    Keel::CSingleton<CIDCardReadMgr>::Instance()->SetCollectDevConfig(
        info.fingerVerify, static_cast<Swipedesk::IdentificationReaderType>(info.readerType), info.contrastTimeout,
        info.contrastLevel);
}

bool CPersonelBasic::Refuse(QWidget* field, const QString& hint)
{
    field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), hint, nullptr);
    return false;
}

bool CPersonelBasic::CheckInput()
{
    if (m_pEditCode->text().trimmed().isEmpty())
        return Refuse(m_pEditCode, Tr("Personel ID can not be empty."));
    if (m_pEditName->text().simplified().isEmpty())
        return Refuse(m_pEditName, Tr("Name can not be empty."));
    return true;
}

} // namespace Doorward

namespace Doorward {

void CPersonelBasic::SetIDCardInfo(const IDCardInfo& card, const int& kind)
{
    const int credentials = CredentialsOfKind(kind);
    if (credentials == 0)
        return;
    // Residence permits carry the holder's name in the resident layout too.
    const QString name = kind == 1 && card.name.isEmpty() ? card.englishName : card.name;
    m_pEditName->setText(name.left(32));
    m_pComboGender->setCurrentIndex(card.sex.toInt() == 2 ? 1 : 0);
    const QDate birth = QDate::fromString(card.birthDate, QStringLiteral("yyyy-MM-dd"));
    if (!card.birthDate.isEmpty() && birth.isValid())
        m_pEditBirthDate->setDate(birth);
    m_pComboCredentials->setCurrentIndex(m_pComboCredentials->findData(credentials));
    m_pEditCredentialsNo->setText(card.number);
}

void CPersonelBasic::OnIDCardImportClicked()
{
    InitIDReader();
}

bool CPersonelBasic::InitIDReader()
{
    if (m_bReading) {
        emit SignalPromptString(Tr("Card Reader is Reading"));
        return false;
    }
    Swipedesk::struCardReaderInfo info;
    ReaderSettings()->FillReaderInfo(info);
    Swipedesk::CRUnInitCardReader();
    if (Swipedesk::CRInitCardReader(info) != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::CRInitCardReader InitIDReader] Error Code %d .",
                   Swipedesk::CRGetLastError());
        emit SignalPromptString(Tr("Card Reader Init Failed"));
        return false;
    }
    if (Swipedesk::CRStartAutoGetIDMode(&CPersonelBasic::GetIDCardCallback, this) != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::CRStartAutoGetIDMode] Error Code %d .", Swipedesk::CRGetLastError());
        emit SignalPromptString(Tr("ID Card Get Failed"));
        Swipedesk::CRStopAutoMode();
        Swipedesk::CRUnInitCardReader();
        return false;
    }
    emit SignalPromptString(Tr("Please brush ID card"));
    m_bReading = true;
    return true;
}

bool CPersonelBasic::UninitIDReader()
{
    if (!m_bReading)
        return false;
    if (Swipedesk::CRStopAutoMode() != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::UninitIDReader CRStopAutoMode] Error Code %d .",
                   Swipedesk::CRGetLastError());
        return false;
    }
    if (Swipedesk::CRUnInitCardReader() != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::UninitIDReader CRUnInitCardReader] Error Code %d .",
                   Swipedesk::CRGetLastError());
        return false;
    }
    m_bReading = false;
    return true;
}

namespace {

// A callback of the reader's thread: the library's own error is only logged; otherwise a copy
// of the record goes to the tab on the GUI thread. The tab stops the reader (and so waits for
// this thread) before it is destroyed.
template <class Record, class Handler> int HandOver(Record* record, void* user, const char* errorLog, Handler handler)
{
    if (!record || !user)
        return -1;
    if (const int error = Swipedesk::CRGetLastError()) {
        KLOG_DEBUG("ACC", errorLog, error);
        return 0;
    }
    auto* tab = static_cast<CPersonelBasic*>(user);
    const Record copy = *record;
    PostToGui(
        tab, [tab, copy, handler] { (tab->*handler)(copy); }, Qt::QueuedConnection);
    return 0;
}

} // namespace

int CPersonelBasic::GetIDCardCallback(tagTAMLIN_CERTIFICATE_INFO* record, void* user)
{
    return HandOver(record, user, "[CPersonelBasic::GetIDCardCallback] Error Code %d .",
                    &CPersonelBasic::HandleIDCardInfo);
}

void CPersonelBasic::HandleIDCardInfo(const TAMLIN_CERTIFICATE_INFO& record)
{
    if (record.wTextSize == 0 && record.wPhotoSize == 0 && record.wFingerSize == 0) {
        emit SignalGetIDCardCallback();
        emit SignalPromptString(Tr("Read Card Time Out"));
        return;
    }
    m_struLastRecord = record;
    const CIDCardReadMgr* settings = ReaderSettings();
    if (settings->m_eReaderType == Swipedesk::IDReaderFinger && settings->m_bFingerVerify) {
        if (record.wFingerSize != 0) {
            emit SignalStopReadCardStartGetFingerResult();
            return;
        }
        emit SignalGetIDCardCallback();
        emit SignalGetIDCardCallbackToWid(m_struLastRecord);
        emit SignalPromptString(Tr("No Finger In The Card"));
        return;
    }
    emit SignalGetIDCardCallback();
    emit SignalGetIDCardCallbackToWid(m_struLastRecord);
}

void CPersonelBasic::OnReceiveIDInfo()
{
    emit SignalPromptString(UninitIDReader() ? Tr("Input ID success") : Tr("IDReader uninit error!"));
}

void CPersonelBasic::StopReadCardStartGetFingerResult()
{
    if (Swipedesk::CRStopAutoMode() != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::UninitIDReader CRStopAutoMode] Error Code %d .",
                   Swipedesk::CRGetLastError());
        emit SignalPromptString(Tr("Stop Get ID Card Failed"));
        return;
    }
    emit SignalPromptString(Tr("Please enter the fingerprint"));
    if (Swipedesk::CRGetIDFingerResult(&CPersonelBasic::GetFingerContrastCallback, this) != 0) {
        KLOG_DEBUG("ACC", "[CPersonelBasic::CRGetIDFingerResult] Error Code %d .", Swipedesk::CRGetLastError());
        emit SignalPromptString(Tr("ID Finger Result Get Failed"));
    }
}

int CPersonelBasic::GetFingerContrastCallback(tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT* result, void* user)
{
    return HandOver(result, user, "[CPersonelBasic::GetFingerContrastCallback] Error Code %d .",
                    &CPersonelBasic::HandleFingerContrastResult);
}

void CPersonelBasic::HandleFingerContrastResult(const tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT& result)
{
    const QString quality = QString::number(result.byFingerQuality);
    if (result.byResult == 1) {
        emit SignalGetIDCardCallbackToWid(m_struLastRecord);
        emit SignalPromptString(Tr("Fingerprint Contrast Successed,Finger Quality %1").arg(quality));
    } else {
        static const char* const texts[] = {
            "Fingerprint Contrast Failed,Please Reacquire IDCardImport,Finger Quality %1",
            "Fingerprint Contrast Timeout,Please Reacquire IDCardImport,Finger Quality %1",
            "Fingerprint quality is poor,Please Reacquire IDCardImport,Finger Quality %1",
            "1:1 Fingerprint Picture Failed,Please Reacquire IDCardImport,Finger Quality %1",
            "Clear Fingerprint buffer Failed,Please Reacquire IDCardImport,Finger Quality %1",
            "Generate Fingerprint Feature Failed,Please Reacquire IDCardImport,Finger Quality %1",
            "Card Read Error %1",
        };
        PostToGui(
            this, [this] { emit SignalPopuppromptwindow(); }, Qt::QueuedConnection);
        if (result.byResult >= 2 && result.byResult <= 8)
            emit SignalPromptString(Tr(texts[result.byResult - 2]).arg(quality));
    }
    emit SignalStopGetFingerResult();
}

void CPersonelBasic::StopGetFingerResult()
{
    if (!UninitIDReader())
        emit SignalPromptString(Tr("IDReader uninit error!"));
}

void CPersonelBasic::OnSignalPopuppromptwindow()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            Tr(" Warning Information"),
            Tr("Fingerprint Contrast Failed Are you sure to enter your ID card information?"), this) == 1)
        emit SignalGetIDCardCallbackToWid(m_struLastRecord);
}

} // namespace Doorward
