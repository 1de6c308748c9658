#include "ui/Personel/Card/CardReaderFrame.h"

namespace Doorward {

CCardReaderFrame::CCardReaderFrame(QWidget* parent) : CCardSenderDlg(parent)
{
    m_bShowM1Card = false;
    SetM1Visible(false);
    setFixedSize(375, 280);
}

void CCardReaderFrame::OnInitCardreader() {}

void CCardReaderFrame::OnCancel()
{
    emit SignalHideUI();
}

} // namespace Doorward
