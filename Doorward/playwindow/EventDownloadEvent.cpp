/*
 * Copies a download report into a Qt event; each constructor shown also registers the type with
 * Qt's meta-type system.
 */
#include "playwindow/EventDownloadEvent.h"

namespace TesselPlayWindow {

void CEventDownloadEvent::Register()
{
    qRegisterMetaType<CEventDownloadEvent>("TesselPlayWindow::CEventDownloadEvent");
}

CEventDownloadEvent::CEventDownloadEvent() : QEvent(QEvent::User)
{
    Register();
}

// A kind outside 1 to 6 is stored as 0, so 7 becomes 0. The first text is the path, the second the
// file name.
CEventDownloadEvent::CEventDownloadEvent(const Rewinder::CDownloadObserver::Param& param)
    : QEvent(QEvent::User), m_iType(param.iKind >= 1 && param.iKind <= 6 ? param.iKind : 0),
      m_camera(param.camera), m_iWords{param.iWords[0], param.iWords[1], param.iWords[2], param.iWords[3]},
      m_strFilePath(param.strTexts[0]), m_i64Begin(param.i64Times[0]), m_i64End(param.i64Times[1]),
      m_strFileName(param.strTexts[1]), m_iErrorModule(param.iErrorModule), m_iErrorCode(param.iErrorCode)
{
    Register();
}

} // namespace TesselPlayWindow
