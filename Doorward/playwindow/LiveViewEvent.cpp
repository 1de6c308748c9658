/*
 * Carries a live view report as a Qt event and registers its type with Qt's meta-type system on
 * construction.
 */
#include "playwindow/LiveViewEvent.h"

namespace TesselPlayWindow {

void CLiveViewEvent::Register()
{
    qRegisterMetaType<CLiveViewEvent>("TesselPlayWindow::CLiveViewEvent");
}

CLiveViewEvent::CLiveViewEvent() : QEvent(QEvent::User)
{
    Register();
}

// Delegates to the constructor below, so the fields are filled and the type registered in one
// place.
CLiveViewEvent::CLiveViewEvent(const Rewinder::LiveViewParam& param)
    : CLiveViewEvent(param.iKind, param.iWord, param.strText, param.iErrorModule, param.iErrorCode)
{
}

CLiveViewEvent::CLiveViewEvent(int type, int word, const std::string& text, int errorModule, int errorCode)
    : QEvent(QEvent::User), m_iType(type), m_iWord(word), m_strText(text), m_iErrorModule(errorModule),
      m_iErrorCode(errorCode)
{
    Register();
}

} // namespace TesselPlayWindow
