#include "playwindow/PlaybackRemoteEvent.h"

namespace TesselPlayWindow {

void CPlaybackRemoteEvent::Register()
{
    qRegisterMetaType<CPlaybackRemoteEvent>("TesselPlayWindow::CPlaybackRemoteEvent");
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent() : QEvent(QEvent::User)
{
    Register();
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(int type) : QEvent(QEvent::User), m_iType(type)
{
    Register();
}

CPlaybackRemoteEvent::CPlaybackRemoteEvent(const Rewinder::CPlaybackObserver::Param& param)
    : QEvent(QEvent::User), m_iType(TypeOfReportKind(param.iKind)), m_bFlag(param.byFlag != 0), m_camera(param.camera),
      m_iFirstWord(param.iWord1), m_iSecondWord(param.iWord2), m_file(param.file), m_iErrorModule(param.iErrorModule),
      m_iErrorCode(param.iErrorCode)
{
    Register();
}

int CPlaybackRemoteEvent::TypeOfReportKind(int kind)
{
    if (kind >= 1 && kind <= 13)
        return kind;
    switch (kind) {
    case 14:
        return 26;
    case 15:
        return 27;
    case 16:
        return 25;
    case 17:
        return 15;
    case 18:
        return 16;
    case 19:
    case 20:
        return 17;
    case 21:
        return 18;
    case 22:
        return 19;
    case 23:
        return 20;
    case 24:
        return 21;
    case 25:
        return 22;
    case 26:
        return 24;
    case 27:
        return 28;
    case 28:
        return 14;
    case 29:
        return 31;
    default:
        return 0;
    }
}

} // namespace TesselPlayWindow
