#include "playwindow/PlaybackDownloadEvent.h"

namespace TesselPlayWindow {

void CPlaybackDownloadEvent::Register()
{
    qRegisterMetaType<CPlaybackDownloadEvent>("TesselPlayWindow::CPlaybackDownloadEvent");
}

CPlaybackDownloadEvent::CPlaybackDownloadEvent() : QEvent(QEvent::User)
{
    Register();
}

CPlaybackDownloadEvent::CPlaybackDownloadEvent(const Rewinder::CDownloadObserver::Param& param)
    : QEvent(QEvent::User), m_iType(param.iKind >= 1 && param.iKind <= 6 ? param.iKind : 0),
      m_camera(param.camera), m_iWords{param.iWords[0], param.iWords[1]}, m_strTexts{param.strTexts[0],
                                                                                     param.strTexts[1],
                                                                                     param.strTexts[2],
                                                                                     param.strTexts[3]},
      m_i64Begin(param.i64Times[0]), m_i64End(param.i64Times[1]), m_iErrorModule(param.iErrorModule),
      m_iErrorCode(param.iErrorCode)
{
    Register();
}

} // namespace TesselPlayWindow
