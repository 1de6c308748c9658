#include "controller/DBOperation/WaitingWithDlg.h"

#include "logical/PostToGui.h"

namespace Doorward {

CWaitingWithDlg::CWaitingWithDlg(QWidget* parent, const QString& animation, const QString& text)
    : TesselGUIToolkit::CChaseDialog(parent, animation, text, false)
{
    // Stop posts the signal to the dialog's thread (PostToGui): a direct connection.
    connect(this, &CWaitingWithDlg::SignalStopThread, this, &CWaitingWithDlg::OnImmediatelyStopChase);
}

CWaitingWithDlg::~CWaitingWithDlg() = default;

void CWaitingWithDlg::Wait()
{
    exec();
}

void CWaitingWithDlg::Stop()
{
    // From the worker's thread queued, on the dialog's own thread at once.
    PostToGui(this, [this] { emit SignalStopThread(); });
}

} // namespace Doorward
