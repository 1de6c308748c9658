#include "ui/Personel/SmartCard/EditSmartCardDlg.h"

#include "logical/Personel/CardManager.h"
#include "ui/Personel/SmartCard/CollectPage.h"
#include "ui/Personel/SmartCard/SmartCardFrame.h"

#include "Keel/Singleton.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Doorward {

CEditSmartCardDlg::CEditSmartCardDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetTitle(tr("Modify Mafire Card"));
    setFixedSize(480, 420);
    SetCloseBtnVisible(true);
    QWidget* content = GetSetUpUiWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSmartCardFrame = new CSmartCardFrame(this);
    m_pSmartCardFrame->setObjectName(QStringLiteral("m_pSmartCardFrame"));
    layout->addWidget(m_pSmartCardFrame);
    m_pSmartCardFrame->CollectPage()->DiableAddButton();
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CEditSmartCardDlg::OnClickedOk, Qt::AutoConnection);
}

void CEditSmartCardDlg::SetCardNo(const std::string& cardNo)
{
    m_strCardNo = cardNo;
    m_pSmartCardFrame->SetCardNo(cardNo);
}

bool CEditSmartCardDlg::IsCardIssued()
{
    const std::string cardNo = m_pSmartCardFrame->GetCardNo();
    if (cardNo == m_strCardNo)
        return false;
    if (!Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo))
        return false;
    SetTipLabelVisible(true);
    GetTipLabel()->setText(tr("The card has been issued to other person already."));
    return true;
}

void CEditSmartCardDlg::OnClickedOk()
{
    if (m_pSmartCardFrame->Validate() && !IsCardIssued())
        accept();
}

} // namespace Doorward
