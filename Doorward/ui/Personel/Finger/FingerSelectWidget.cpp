#include "ui/Personel/Finger/FingerSelectWidget.h"

#include "ui/Personel/Finger/FingerGatherWidget.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace Doorward {

CFingerSelectWidget::CFingerSelectWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("uiFingerSelect"));
    auto* grid = new QGridLayout(content);
    // The fixed picture (211 high) fits between the title and the buttons of the fixed dialog.
    grid->setContentsMargins(9, 4, 9, 4);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pFingerShow = new CFingerGatherWidget(content);
    m_pFingerShow->setObjectName(QStringLiteral("m_pFingerShow"));
    grid->addWidget(m_pFingerShow, 0, 1);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    SetTitle(tr("Select Finger"));
    setFixedSize(450, 285);
    SetCloseBtnVisible(true);
    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CFingerSelectWidget::OnClickOk);
    m_pFingerShow->setFixedSize(411, 211);
    m_pFingerShow->SetCheckMode(true);
    m_pFingerShow->SetSelectShown(false);
}

void CFingerSelectWidget::SetFingerSelection(unsigned int mask, const std::vector<int>& collected)
{
    m_pFingerShow->SetMarkedFingers(collected);
    if (mask & 0x3FFu) {
        std::vector<int> fingers;
        for (int i = 0; i < CFingerGatherWidget::kFingerCount; ++i) {
            if (mask & (1u << i))
                fingers.push_back(i);
        }
        m_pFingerShow->SetCheckedFingers(fingers);
    }
}

void CFingerSelectWidget::OnClickOk()
{
    m_uiFingerMask = 0;
    std::vector<int> checked;
    m_pFingerShow->GetCheckedFingers(checked);
    for (int f : checked)
        m_uiFingerMask |= 1u << f;
    accept();
}

} // namespace Doorward
