#include "ui/MainFrame/GetherFaceDialog.h"

#include "ui/Personel/Face/FaceTabWidget.h"

#include <QGridLayout>
#include <QPushButton>

namespace Doorward {

CGetherFaceDialog::CGetherFaceDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    QWidget* form = GetSetUpUiWidget();
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_wgt_face = new CFaceTabWidget(form);
    m_wgt_face->setObjectName(QStringLiteral("m_wgt_face"));
    grid->addWidget(m_wgt_face, 0, 0);
    SetTitle(tr("Gether Face"));
    ReConnect(GetConfirmBtn(), SIGNAL(clicked()), this, SLOT(OnClickedOk()));
    setFixedSize(584, 480);
}

void CGetherFaceDialog::OnClickedOk()
{
    // A running face collection is left to the tab.
    accept();
}

void CGetherFaceDialog::GetFaceInfo(FaceTableRecord& face) const
{
    m_wgt_face->GetFaceInfo(face);
}

bool CGetherFaceDialog::HasFace() const
{
    return m_wgt_face->HasPicture();
}

QPixmap CGetherFaceDialog::GetFacePicture() const
{
    return m_wgt_face->GetFacePicture();
}

} // namespace Doorward
