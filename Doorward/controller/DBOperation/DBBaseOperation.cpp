#include "controller/DBOperation/DBBaseOperation.h"

#include "controller/DBOperation/WaitingNoDlg.h"
#include "controller/DBOperation/WaitingWithDlg.h"

namespace Doorward {

CDBBaseOperation::CDBBaseOperation(bool withDialog)
    : m_pWaiting(withDialog ? static_cast<CWaiting*>(new CWaitingWithDlg(
                                  nullptr, QStringLiteral(":/Orvane/Dialog/Images/Public/Control/Dialog/Loading.gif"),
                                  tr("Processing...")))
                            : static_cast<CWaiting*>(new CWaitingNoDlg()))
{
}

CDBBaseOperation::~CDBBaseOperation()
{
    // The worker reads the waiting strategy until its last step.
    wait();
    delete m_pWaiting;
}

int CDBBaseOperation::Execute()
{
    start(QThread::currentThread()->priority());
    m_pWaiting->Wait();
    // Stop was the worker's last use of this object; let it end before its result is read.
    wait();
    if (m_iResult == -1)
        Keel::Error::SetLastError(m_error.source, m_error.code);
    return m_iResult;
}

void CDBBaseOperation::run()
{
    m_iResult = Operate();
    if (m_iResult == -1)
        m_error = Keel::Error::GetLastError();
    m_pWaiting->Stop();
}

} // namespace Doorward
