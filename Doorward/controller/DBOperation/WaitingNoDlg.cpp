#include "controller/DBOperation/WaitingNoDlg.h"

#include <QEventLoop>
#include <QTimer>

namespace Doorward {

CWaitingNoDlg::CWaitingNoDlg(QObject* parent) : QObject(parent)
{
}

CWaitingNoDlg::~CWaitingNoDlg() = default;

void CWaitingNoDlg::Wait()
{
    while (m_bWaiting.load()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CWaitingNoDlg::Stop()
{
    m_bWaiting.store(false);
}

} // namespace Doorward
