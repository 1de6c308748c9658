#include "ui/Personel/AddOrgnization.h"

#include "logical/Orgnization/OrgnizationManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace Doorward {

QValidator* NewOrgnizationNameValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^\\\\/:*?\"<>|]*$")), parent);
}

CAddOrgnization::CAddOrgnization(const std::string& strParentID, bool bModify, QWidget* parent)
    : TesselGUIToolkit::CBaseDialogWithBottom(parent), m_strParentID(strParentID), m_bModify(bModify)
{
    setObjectName(QStringLiteral("uiAddOrg"));
    SetCloseBtnVisible(true);
    resize(280, 110);
    SetTitle(bModify ? tr("Modify Orgnization") : tr("Add Orgnization"));
    auto* row = new QHBoxLayout(GetSetUpUiWidget());
    row->setSpacing(15);
    auto* label = new QLabel(tr("Orgnization Name") + QLatin1Char(':'), GetSetUpUiWidget());
    label->setObjectName(QStringLiteral("m_pLabelOrgName"));
    m_pEditOrgName = new QLineEdit(GetSetUpUiWidget());
    m_pEditOrgName->setObjectName(QStringLiteral("m_pEditOrgName"));
    m_pEditOrgName->setMinimumHeight(23);
    m_pEditOrgName->setMaxLength(32);
    m_pEditOrgName->setValidator(NewOrgnizationNameValidator(this));
    row->addWidget(label);
    row->addWidget(m_pEditOrgName);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAddOrgnization::OnClickedAdd);
    m_pEditOrgName->setFocus();
}

void CAddOrgnization::SetName(const QString& name)
{
    m_strName = name;
    m_pEditOrgName->setText(name);
}

void CAddOrgnization::OnClickedAdd()
{
    const QString name = m_pEditOrgName->text().simplified();
    const QPoint at = m_pEditOrgName->mapToGlobal(QPoint(0, 0));
    if (name.isEmpty()) {
        m_pEditOrgName->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(at, tr("Name can not be empty."), nullptr);
        return;
    }
    const CRefPtr<COrgnization> same =
        Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnizationByNameAndParent(
            m_strParentID, TesselGUIToolkit::ConvertFromUnicode(name));
    if (same && name != m_strName) {
        m_pEditOrgName->setFocus();
        TesselGUIToolkit::CToolTip::ShowText(at, tr("The name is exist."), nullptr);
        return;
    }
    m_strName = name;
    accept();
}

} // namespace Doorward
