#include "ui/Personel/Card/CardReaderFrame.h"

#include "controller/Auxiliary/CardSenderController.h"

#include "TesselGUIToolkit/ObjectSingleton.h"

#include <QLabel>
#include <QPushButton>

namespace Doorward {

CCardReaderFrame::CCardReaderFrame(QWidget* parent) : CCardSenderDlg(parent)
{
    m_bShowM1Card = false;
    SetM1Visible(false);
    setFixedSize(375, 280);
}

void CCardReaderFrame::OnInitCardreader()
{
    CCardSenderController* sender = TesselGUIToolkit::CObjectSingleton<CCardSenderController>::Instance();
    if (!sender)
        return;
    if (sender->m_bInit) {
        sender->UnInitCardSender();
        GetConfirmBtn()->setText(tr("Initialize"));
    } else {
        // The reader starts with the settings shown, whatever their save gave.
        (void)SaveParam();
        sender->InitCardSender();
        if (!sender->m_bInit) {
            GetTipLabel()->setText(tr("Card dispatcher initialization failed."));
            return;
        }
        GetConfirmBtn()->setText(tr("UnInitialize"));
    }
    hide();
    emit SignalHideUI();
}

void CCardReaderFrame::OnCancel()
{
    hide();
    emit SignalHideUI();
}

} // namespace Doorward
