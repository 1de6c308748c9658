#include "controller/DBOperation/WaitingWithDlg.h"

namespace Doorward {

CWaitingWithDlg::CWaitingWithDlg(QWidget* parent, const QString& animation, const QString& text)
    : TesselGUIToolkit::CChaseDialog(parent, animation, text, false)
{
    connect(this, &CWaitingWithDlg::SignalStopThread, this, &CWaitingWithDlg::OnImmediatelyStopChase);
}

CWaitingWithDlg::~CWaitingWithDlg() = default;

void CWaitingWithDlg::Wait()
{
    exec();
}

void CWaitingWithDlg::Stop()
{
    emit SignalStopThread();
}

} // namespace Doorward
