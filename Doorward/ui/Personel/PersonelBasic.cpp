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
#include "TesselGUIToolkit/RadioButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"
#include "Viewhub/PublicClientController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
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
    auto* form = new QGridLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(4);
    form->setVerticalSpacing(3);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(23);
        return e;
    };
    // The code is the next free one (or the stored one): codes stay unique, so the import and
    // the batch add, which find persons by code, never change the wrong person.
    m_pEditCode = edit("m_pEditCode");
    m_pEditCode->setReadOnly(true);
    m_pEditName = edit("m_pEditName");
    m_pEditName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kNamePattern)), this));
    m_pRadioMale = new TesselGUIToolkit::CRadioButton(Tr("Male"), this);
    m_pRadioMale->setObjectName(QStringLiteral("m_pRadioMale"));
    m_pRadioFemale = new TesselGUIToolkit::CRadioButton(Tr("Female"), this);
    m_pRadioFemale->setObjectName(QStringLiteral("m_pRadioFemale"));
    m_pComboCredentials = new QComboBox(this);
    m_pComboCredentials->setObjectName(QStringLiteral("m_pComboCredentials"));
    for (int i = 0; i < 10; ++i)
        m_pComboCredentials->addItem(Tr(kCredentialKinds[i]), i + 1);
    m_pEditCredentialsNo = edit("m_pEditCredentialsNo");
    m_pEditCredentialsNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9a-zA-Z-]{0,32}$")), this));
    m_pBirthDate = new TesselGUIToolkit::CYearMonthDayEdit(QDate::currentDate(), this);
    m_pBirthDate->setObjectName(QStringLiteral("m_pBirthDate"));
    m_pEditPhone = edit("m_pEditPhone");
    m_pEditPhone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,14}$")), this));
    m_pEditBirthPlace = edit("m_pEditBirthPlace");
    m_pEditBirthPlace->setValidator(new TesselGUIToolkit::CRegExpValidator(PersonelTextLimit::kOrigin, this));
    m_pEditEmail = edit("m_pEditEmail");
    m_pEditEmail->setValidator(new TesselGUIToolkit::CRegExpValidator(PersonelTextLimit::kEmail, this));
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(Tr(text) + QLatin1Char(':'), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto star = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("*"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        return l;
    };
    int row = 0;
    const auto add = [form, &row](QLabel* l, QWidget* field, QLabel* mark = nullptr) {
        if (l)
            form->addWidget(l, row, 0);
        form->addWidget(field, row, 1);
        if (mark)
            form->addWidget(mark, row, 2);
        ++row;
    };
    add(label("label_4", "Personel ID"), m_pEditCode, star("label_13"));
    add(label("label1", "Name"), m_pEditName, star("label_9"));
    m_pButIDCardImport = new TesselGUIToolkit::CPushButton(this);
    m_pButIDCardImport->setObjectName(QStringLiteral("m_pButIDCardImport"));
    m_pButIDCardImport->setText(Tr("IDCardImport"));
    m_pButCardReadConfig = new TesselGUIToolkit::CPushButton(this);
    m_pButCardReadConfig->setObjectName(QStringLiteral("m_pButCardReadConfig"));
    m_pButCardReadConfig->setText(Tr("CardReadConfig"));
    // The two buttons stand in the field column under the name, with no label; shown, they
    // keep the column at least as wide as both need.
    auto* idButtons = new QHBoxLayout;
    idButtons->setSpacing(3);
    idButtons->addWidget(m_pButIDCardImport);
    idButtons->addWidget(m_pButCardReadConfig);
    idButtons->addStretch();
    form->addLayout(idButtons, row++, 1);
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
    auto* gender = new QWidget(this);
    gender->setObjectName(QStringLiteral("m_pWidgetGender"));
    auto* genderRow = new QHBoxLayout(gender);
    genderRow->setContentsMargins(0, 0, 0, 0);
    genderRow->addWidget(m_pRadioMale);
    genderRow->addWidget(m_pRadioFemale);
    genderRow->addStretch();
    add(label("label_2", "Gender"), gender, star("label_10"));
    add(label("label_credential_type", "Credential Type"), m_pComboCredentials);
    add(label("label_credential_no", "Credential No"), m_pEditCredentialsNo);
    add(label("label_7", "Mobile Phone"), m_pEditPhone);
    m_pLabelBirthDate = label("label_8", "Birthday");
    add(m_pLabelBirthDate, m_pBirthDate);
    m_pLabelBirthPlace = label("label_19", "Birth Place");
    add(m_pLabelBirthPlace, m_pEditBirthPlace);
    m_pLabelEmail = label("label_5", "Email");
    add(m_pLabelEmail, m_pEditEmail);
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    // The labels keep their whole text; the fields take the width that is left.
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_pEditCode, m_pEditName, gender, m_pComboCredentials, m_pEditCredentialsNo,
                                         m_pEditPhone, m_pBirthDate, m_pEditBirthPlace, m_pEditEmail}) {
        field->setMinimumWidth(120);
        field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
    }
    QWidget* order[] = {m_pEditCode,          m_pEditName,  m_pRadioMale, m_pRadioFemale,    m_pComboCredentials,
                        m_pEditCredentialsNo, m_pEditPhone, m_pBirthDate, m_pEditBirthPlace, m_pEditEmail};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);
    m_pEditName->setFocus();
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
    (info.PersonelGender == 2 ? m_pRadioFemale : m_pRadioMale)->setChecked(true);
    // A type this list does not offer stays selected as nothing, and so stays stored as it is.
    m_pComboCredentials->setCurrentIndex(m_pComboCredentials->findData(info.Credentials));
    m_pEditCredentialsNo->setText(QString::fromStdString(FixedText(info.CredentialsNo)));
    const QDate birth =
        QDate::fromString(QString::fromStdString(FixedText(info.PersonelBirthDate)), QStringLiteral("yyyy-MM-dd"));
    if (birth.isValid())
        m_pBirthDate->setDate(birth);
    m_pEditPhone->setText(QString::fromStdString(FixedText(info.PersonelPhone)));
    m_pEditBirthPlace->setText(TesselGUIToolkit::ConvertToUnicode(FixedText(info.OriginPlace)));
    m_pEditEmail->setText(QString::fromStdString(FixedText(info.PersonelEmail)));
}

void CPersonelBasic::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    DBSessionUtil::CopyFixedText(info->PersonelCode, m_pEditCode->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelName,
                                 TesselGUIToolkit::ConvertFromUnicode(m_pEditName->text().simplified()));
    info->PersonelGender = m_pRadioFemale->isChecked() ? 2 : 1;
    if (m_pComboCredentials->currentIndex() >= 0)
        info->Credentials = m_pComboCredentials->currentData().toInt();
    DBSessionUtil::CopyFixedText(info->CredentialsNo, m_pEditCredentialsNo->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelBirthDate,
                                 m_pBirthDate->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelPhone, m_pEditPhone->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->OriginPlace, TesselGUIToolkit::ConvertFromUnicode(m_pEditBirthPlace->text()));
    DBSessionUtil::CopyFixedText(info->PersonelEmail, m_pEditEmail->text().trimmed().toStdString());
}

void CPersonelBasic::HideExtraFields()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pButIDCardImport, m_pButCardReadConfig, m_pLabelBirthDate, m_pBirthDate,
                                         m_pLabelBirthPlace, m_pEditBirthPlace, m_pLabelEmail, m_pEditEmail})
        w->hide();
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
    if (m_pEditName->text().simplified().isEmpty())
        return Refuse(m_pEditName, Tr("Name can not be empty."));
    if (m_pBirthDate->date() > QDate::currentDate())
        return Refuse(m_pBirthDate, Tr("Birthday can not later than today."));
    const QString mail = m_pEditEmail->text().trimmed();
    if (!mail.isEmpty() && !QRegularExpression(QStringLiteral("^[^@\\s]+@[^@\\s]+$")).match(mail).hasMatch())
        return Refuse(m_pEditEmail, Tr("Illegal mail."));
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
    (card.sex.toInt() == 2 ? m_pRadioFemale : m_pRadioMale)->setChecked(true);
    const QDate birth = QDate::fromString(card.birthDate, QStringLiteral("yyyy-MM-dd"));
    if (!card.birthDate.isEmpty() && birth.isValid())
        m_pBirthDate->setDate(birth);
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
