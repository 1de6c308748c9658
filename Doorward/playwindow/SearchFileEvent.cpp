#include "playwindow/SearchFileEvent.h"

namespace TesselPlayWindow {

void CSearchFileEvent::Register()
{
    qRegisterMetaType<CSearchFileEvent>("TesselPlayWindow::CSearchFileEvent");
}

CSearchFileEvent::CSearchFileEvent() : QEvent(QEvent::User)
{
    Register();
}

CSearchFileEvent::CSearchFileEvent(const Rewinder::CSearchObserver::Param& param)
    : QEvent(QEvent::User), m_iType(TypeOfReportKind(param.iKind)), m_camera(param.camera),
      m_iErrorModule(param.iErrorModule), m_iErrorCode(param.iErrorCode)
{
    Register();
}

int CSearchFileEvent::TypeOfReportKind(int kind)
{
    switch (kind) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 12:
        return 5;
    case 13:
        return 6;
    case 14:
        return 7;
    default:
        return 0;
    }
}

} // namespace TesselPlayWindow
