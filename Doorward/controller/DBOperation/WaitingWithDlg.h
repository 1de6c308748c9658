#pragma once

#include "controller/DBOperation/Waiting.h"

#include "TesselGUIToolkit/ChaseDialog.h"

namespace Doorward {

// Waits behind the modal busy dialog; Stop ends it from any thread (the stop request reaches
// the dialog through the GUI thread's event loop, and a stop before Wait is kept).
class CWaitingWithDlg : public TesselGUIToolkit::CChaseDialog, public CWaiting {
    Q_OBJECT

public:
    CWaitingWithDlg(QWidget* parent, const QString& animation, const QString& text);
    ~CWaitingWithDlg() override;

    void Wait() override;
    void Stop() override;

signals:
    void SignalStopThread();
};

} // namespace Doorward
