#include "controller/DBOperation/WaitingNoDlg.h"

#include "TesselGUIToolkit/GuiUtil.h"

namespace Doorward {

CWaitingNoDlg::CWaitingNoDlg(QObject* parent) : QObject(parent) {}

CWaitingNoDlg::~CWaitingNoDlg() = default;

void CWaitingNoDlg::Wait()
{
    while (m_bWaiting.load())
        TesselGUIToolkit::qWait(10);
}

void CWaitingNoDlg::Stop()
{
    m_bWaiting.store(false);
}

} // namespace Doorward
