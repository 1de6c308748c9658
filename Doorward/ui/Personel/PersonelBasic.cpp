#include "ui/Personel/PersonelBasic.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Auxiliary/IDCardReadMgr.h"
#include "logical/Personel/FixedText.h"
#include "ui/Personel/IdCardReadConfig.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "Viewhub/PublicClientController.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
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
const char kNamePattern[] = "^[^()\\/:*?\"<>|]{0,32}$";

} // namespace

CPersonelBasic::CPersonelBasic(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("m_pWidgetBasic"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(3, 3, 3, 3);
    form->setVerticalSpacing(4);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(23);
        return e;
    };
    m_pEditCode = edit("m_pEditCode");
    m_pEditCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,9}$")), this));
    m_pEditName = edit("m_pEditName");
    m_pEditName->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kNamePattern)), this));
    m_pComboGender = new QComboBox(this);
    m_pComboGender->setObjectName(QStringLiteral("m_pComboGender"));
    m_pComboGender->addItem(Tr("Male"), 1);
    m_pComboGender->addItem(Tr("Female"), 2);
    m_pComboCredentials = new QComboBox(this);
    m_pComboCredentials->setObjectName(QStringLiteral("m_pComboCredentials"));
    const char* const kinds[] = {"ID Card", "Student Card", "Officer Card", "Hong Kong and Macao Passport",
                                 "Driver's license", "Passport", "Other"};
    for (int i = 0; i < 7; ++i)
        m_pComboCredentials->addItem(Tr(kinds[i]), i + 1);
    m_pEditCredentialsNo = edit("m_pEditCredentialsNo");
    m_pEditCredentialsNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9a-zA-Z-]{0,32}$")), this));
    m_pEditBirthDate = new QDateEdit(this);
    m_pEditBirthDate->setObjectName(QStringLiteral("m_pEditBirthDate"));
    m_pEditBirthDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_pEditBirthDate->setCalendarPopup(true);
    m_pEditPhone = edit("m_pEditPhone");
    m_pEditPhone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,16}$")), this));
    m_pEditHireStart = new QDateTimeEdit(this);
    m_pEditHireStart->setObjectName(QStringLiteral("m_pEditHireStart"));
    m_pEditHireEnd = new QDateTimeEdit(this);
    m_pEditHireEnd->setObjectName(QStringLiteral("m_pEditHireEnd"));
    for (QDateTimeEdit* e : {m_pEditHireStart, m_pEditHireEnd}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e->setCalendarPopup(true);
    }
    const auto label = [](const char* text) { return Tr(text) + QLatin1Char(':'); };
    form->addRow(QStringLiteral("*") + label("Personel ID"), m_pEditCode);
    form->addRow(QStringLiteral("*") + label("Name"), m_pEditName);
    m_pButIDCardImport = new TesselGUIToolkit::CPushButton(this);
    m_pButIDCardImport->setObjectName(QStringLiteral("m_pButIDCardImport"));
    m_pButIDCardImport->setText(Tr("IDCardImport"));
    m_pButCardReadConfig = new TesselGUIToolkit::CPushButton(this);
    m_pButCardReadConfig->setObjectName(QStringLiteral("m_pButCardReadConfig"));
    m_pButCardReadConfig->setText(Tr("CardReadConfig"));
    auto* idButtons = new QHBoxLayout;
    idButtons->addWidget(m_pButIDCardImport);
    idButtons->addWidget(m_pButCardReadConfig);
    idButtons->addStretch();
    form->addRow(QString(), idButtons);
    // ID cards are read only where the client runs in the language that has them.
    const auto* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!host || host->GetClientLanguage() != 1) {
        m_pButIDCardImport->hide();
        m_pButCardReadConfig->hide();
    }
    connect(m_pButCardReadConfig, &QPushButton::clicked, this, &CPersonelBasic::OnConfigBtnClicked);
    form->addRow(label("Gender"), m_pComboGender);
    form->addRow(label("Credential Type"), m_pComboCredentials);
    form->addRow(label("Credential No"), m_pEditCredentialsNo);
    form->addRow(label("Birth Date"), m_pEditBirthDate);
    form->addRow(label("Phone"), m_pEditPhone);
    form->addRow(label("Hire Start Date"), m_pEditHireStart);
    form->addRow(label("Hire End Date"), m_pEditHireEnd);
}

void CPersonelBasic::SetPersonelInfo(const PersonelInfo& info)
{
    m_pEditCode->setText(QString::fromStdString(FixedText(info.PersonelCode)));
    m_pEditName->setText(TesselGUIToolkit::ConvertToUnicode(FixedText(info.PersonelName)));
    m_pComboGender->setCurrentIndex(info.PersonelGender == 2 ? 1 : 0);
    const int kind = m_pComboCredentials->findData(info.Credentials);
    m_pComboCredentials->setCurrentIndex(kind >= 0 ? kind : 0);
    m_pEditCredentialsNo->setText(QString::fromStdString(FixedText(info.CredentialsNo)));
    const QDate birth = QDate::fromString(QString::fromStdString(FixedText(info.PersonelBirthDate)),
                                          QStringLiteral("yyyy-MM-dd"));
    m_pEditBirthDate->setDate(birth.isValid() ? birth : QDate::currentDate());
    m_pEditPhone->setText(QString::fromStdString(FixedText(info.PersonelPhone)));
    m_pEditHireStart->setDateTime(QDateTime::fromSecsSinceEpoch(info.HiredStartDate));
    m_pEditHireEnd->setDateTime(QDateTime::fromSecsSinceEpoch(info.HiredEndDate));
}

void CPersonelBasic::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    DBSessionUtil::CopyFixedText(info->PersonelCode, m_pEditCode->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelName,
                                 TesselGUIToolkit::ConvertFromUnicode(m_pEditName->text().simplified()));
    info->PersonelGender = m_pComboGender->currentData().toInt();
    info->Credentials = m_pComboCredentials->currentData().toInt();
    DBSessionUtil::CopyFixedText(info->CredentialsNo, m_pEditCredentialsNo->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelBirthDate,
                                 m_pEditBirthDate->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelPhone, m_pEditPhone->text().trimmed().toStdString());
    info->HiredStartDate = m_pEditHireStart->dateTime().toSecsSinceEpoch();
    info->HiredEndDate = m_pEditHireEnd->dateTime().toSecsSinceEpoch();
}

void CPersonelBasic::HideExtraFields()
{
    m_pButIDCardImport->hide();
    m_pButCardReadConfig->hide();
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
