#include "ui/MainFrame/GetherFaceDialog.h"

#include "ui/Personel/Face/FaceTabWidget.h"

#include <QPushButton>

namespace Doorward {

CGetherFaceDialog::CGetherFaceDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetCloseBtnVisible(true);
    // The tab is the whole content, edge to edge.
    m_wgt_face = new CFaceTabWidget(this);
    m_wgt_face->setObjectName(QStringLiteral("m_wgt_face"));
    SetContentWnd(m_wgt_face);
    SetTitle(tr("Gether Face"));
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CGetherFaceDialog::OnClickedOk);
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
