#pragma once

#include "Keel/Error.h"

#include <QThread>

namespace Doorward {

class CWaiting;

// A database operation run on a thread of its own while the caller waits: behind the busy
// dialog, or with its event loop running.
class CDBBaseOperation : public QThread {
    Q_OBJECT

public:
    // withDialog true: the busy dialog "Processing..."; false: no dialog.
    explicit CDBBaseOperation(bool withDialog);
    ~CDBBaseOperation() override;

    // Runs the operation and waits for it; 0 on success, -1 on failure, with the worker's last
    // error copied into the calling thread.
    int Execute();

protected:
    void run() override;
    // The operation's own step, on the worker: 0 on success, -1 on failure.
    virtual int Operate() = 0;

private:
    CWaiting* m_pWaiting;
    int m_iResult = 0;
    Keel::Error::ErrorCode m_error{0, 0};
};

} // namespace Doorward
