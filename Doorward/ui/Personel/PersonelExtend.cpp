#include "ui/Personel/PersonelExtend.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/FixedText.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace Doorward {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CPersonelExtend", text);
}

// The private-data line this tab edits.
constexpr int kRemarkIndex = 0;

} // namespace

CPersonelExtend::CPersonelExtend(const std::string& /*orgId*/, bool /*resident*/, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CPersonelExtend"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 6, 6, 6);
    const auto edit = [this](const char* name, int maxBytes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxBytes);
        return e;
    };
    m_pEditEmail = edit("m_pEditEmail", 128);
    m_pEditPost = edit("m_pEditPost", 31);
    m_pEditAddress = edit("m_pEditAddress", 128);
    m_pEditOrigin = edit("m_pEditOrigin", 64);
    m_pEditNation = edit("m_pEditNation", 31);
    m_pEditCountry = edit("m_pEditCountry", 31);
    m_pEditCity = edit("m_pEditCity", 31);
    m_pEditRemark = edit("m_pEditRemark", 128);
    m_pComboEducation = new QComboBox(this);
    m_pComboEducation->setObjectName(QStringLiteral("m_pComboEducation"));
    const char* const levels[] = {"Senior Middle School", "Junior College Education", "Regular College Course",
                                  "Master", "Doctor"};
    for (int i = 0; i < 5; ++i)
        m_pComboEducation->addItem(Tr(levels[i]), i + 1);
    const auto label = [](const char* text) { return Tr(text) + QLatin1Char(':'); };
    form->addRow(label("Mail"), m_pEditEmail);
    form->addRow(label("Job Title"), m_pEditPost);
    form->addRow(label("Address"), m_pEditAddress);
    form->addRow(label("Birth Place"), m_pEditOrigin);
    form->addRow(label("Nation"), m_pEditNation);
    form->addRow(label("Country"), m_pEditCountry);
    form->addRow(label("City"), m_pEditCity);
    form->addRow(label("Education"), m_pComboEducation);
    form->addRow(label("Remark"), m_pEditRemark);
}

void CPersonelExtend::SetPersonelInfo(const PersonelInfo& info)
{
    const auto text = [](const std::string& s) { return TesselGUIToolkit::ConvertToUnicode(s); };
    m_pEditEmail->setText(QString::fromStdString(FixedText(info.PersonelEmail)));
    m_pEditPost->setText(text(FixedText(info.PersonelPost)));
    m_pEditAddress->setText(text(FixedText(info.HomeAddress)));
    m_pEditOrigin->setText(text(FixedText(info.OriginPlace)));
    m_pEditNation->setText(text(FixedText(info.Nation)));
    m_pEditCountry->setText(text(FixedText(info.Country)));
    m_pEditCity->setText(text(FixedText(info.City)));
    const int level = m_pComboEducation->findData(info.Education);
    m_pComboEducation->setCurrentIndex(level >= 0 ? level : 0);
}

void CPersonelExtend::GetPersonelInfo(PersonelInfo* info) const
{
    if (!info)
        return;
    const auto local = [](const QLineEdit* e) { return TesselGUIToolkit::ConvertFromUnicode(e->text().trimmed()); };
    DBSessionUtil::CopyFixedText(info->PersonelEmail, m_pEditEmail->text().trimmed().toStdString());
    DBSessionUtil::CopyFixedText(info->PersonelPost, local(m_pEditPost));
    DBSessionUtil::CopyFixedText(info->HomeAddress, local(m_pEditAddress));
    DBSessionUtil::CopyFixedText(info->OriginPlace, local(m_pEditOrigin));
    DBSessionUtil::CopyFixedText(info->Nation, local(m_pEditNation));
    DBSessionUtil::CopyFixedText(info->Country, local(m_pEditCountry));
    DBSessionUtil::CopyFixedText(info->City, local(m_pEditCity));
    info->Education = m_pComboEducation->currentData().toInt();
}

void CPersonelExtend::SetPrivateData(const std::map<int, std::string>& data)
{
    m_mapPrivate = data;
    auto it = data.find(kRemarkIndex);
    m_pEditRemark->setText(it == data.end() ? QString() : TesselGUIToolkit::ConvertToUnicode(it->second));
}

void CPersonelExtend::GetPrivateData(std::map<int, std::string>* data) const
{
    if (!data)
        return;
    *data = m_mapPrivate;
    const QString remark = m_pEditRemark->text().trimmed();
    if (remark.isEmpty())
        data->erase(kRemarkIndex);
    else
        (*data)[kRemarkIndex] = TesselGUIToolkit::ConvertFromUnicode(remark);
}

bool CPersonelExtend::CheckInput()
{
    const QString mail = m_pEditEmail->text().trimmed();
    if (!mail.isEmpty() &&
        !QRegularExpression(QStringLiteral("^[^@\\s]+@[^@\\s]+$")).match(mail).hasMatch()) {
        m_pEditEmail->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(m_pEditEmail->mapToGlobal(QPoint(0, 0)), Tr("Illegal mail."), nullptr);
        return false;
    }
    return true;
}

} // namespace Doorward
