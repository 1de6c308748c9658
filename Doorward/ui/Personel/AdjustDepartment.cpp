#include "ui/Personel/AdjustDepartment.h"

#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "Viewhub/OrgnizationExModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Doorward {

CAdjustDepartment::CAdjustDepartment(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("uiAdjustDepartment"));
    SetCloseBtnVisible(true);
    SetTitle(tr("Adjust Orgnization"));
    resize(307, 120);
    auto* row = new QHBoxLayout(GetSetUpUiWidget());
    auto* label = new QLabel(tr("Orgnization") + QLatin1Char(':'), GetSetUpUiWidget());
    label->setObjectName(QStringLiteral("label_3"));
    label->setMaximumWidth(80);
    m_pComboxDepartment = new TesselGUIToolkit::CMultilevelComboBox(GetSetUpUiWidget());
    m_pComboxDepartment->setObjectName(QStringLiteral("m_pComboxDepartment"));
    m_pComboxDepartment->setMinimumWidth(120);
    row->addWidget(label);
    row->addWidget(m_pComboxDepartment);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CAdjustDepartment::OnClickOk);
    m_pComboxDepartment->setFocus();
}

void CAdjustDepartment::SetModel(QAbstractItemModel* model)
{
    m_pComboxDepartment->SetModel(model);
}

void CAdjustDepartment::SetCurrentIndex(const QModelIndex& index)
{
    m_pComboxDepartment->SetCurrentIndex(index);
}

void CAdjustDepartment::OnClickOk()
{
    const QModelIndex current = m_pComboxDepartment->GetCurrentIndex();
    if (current.isValid())
        m_strOrgID = current.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString().toStdString();
    accept();
}

} // namespace Doorward
