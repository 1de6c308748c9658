#include "playwindow/BasePlayDisplayWnd.h"

#include "playwindow/PlaybackMenuManager.h"

#include <QCursor>
#include <QResizeEvent>

namespace TesselPlayWindow {

namespace {
constexpr int kDigitalZoom = 1;
}

CBasePlayDisplayWnd::CBasePlayDisplayWnd(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

CBasePlayDisplayWnd::~CBasePlayDisplayWnd()
{
    // A null registration returns only when no Draw runs, so after this no delegate is used.
    OnCloseAllDraw();
}

void CBasePlayDisplayWnd::GetDisplaySize(int& width, int& height) const
{
    width = m_iDisplayWidth;
    height = m_iDisplayHeight;
}

void CBasePlayDisplayWnd::SetDisplaySize(int width, int height)
{
    m_iDisplayWidth = width;
    m_iDisplayHeight = height;
    emit SignalPlaybackDisplayWndSizeChanged();
}

void CBasePlayDisplayWnd::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The display size is the window's own: the temperature query divides by it.
    SetDisplaySize(event->size().width(), event->size().height());
}

bool CBasePlayDisplayWnd::AddDrawDelegate(CAbstractDrawDelegate* delegate)
{
    if (!delegate)
        return true;
    for (const auto& d : m_vecDrawDelegates)
        if (d == delegate)
            return true;
    m_vecDrawDelegates.append(delegate);
    if (delegate->GetDrawType() == kDigitalZoom) {
        // Any delegate of the zoom kind declares these two signals itself (the draw delegate base
        // does not), whatever its class: they are connected by name.
        connect(delegate, SIGNAL(SignalDigitalZoomRegion(float, float, float, float)), this,
                SLOT(OnSetDisplayRegion(float, float, float, float)));
        connect(delegate, SIGNAL(SignalDigitalZoomChanged(bool)), this, SLOT(OnDigitalZoomChanged(bool)));
    }
    return true;
}

CAbstractDrawDelegate* CBasePlayDisplayWnd::FindDrawDelegate(int type) const
{
    for (const auto& d : m_vecDrawDelegates)
        if (d && d->GetDrawType() == type)
            return d;
    return nullptr;
}

void CBasePlayDisplayWnd::DrawFun(long port, HDC dc, long user)
{
    if (user)
        reinterpret_cast<CAbstractDrawDelegate*>(user)->Draw(port, dc, user);
}

bool CBasePlayDisplayWnd::OpenDrawDelegate(int type)
{
    if (!m_pController)
        return false;
    OnCloseAllDraw();
    CAbstractDrawDelegate* delegate = FindDrawDelegate(type);
    if (!delegate)
        return false;
    m_pController->RegisterDrawFun(&CBasePlayDisplayWnd::DrawFun, reinterpret_cast<long>(delegate), 0);
    return delegate->Open(this);
}

void CBasePlayDisplayWnd::CloseDelegate(CAbstractDrawDelegate* delegate)
{
    if (m_pController)
        m_pController->RegisterDrawFun(nullptr, 0, 0);
    delegate->Close();
}

void CBasePlayDisplayWnd::CloseDrawDelegate(int type)
{
    if (CAbstractDrawDelegate* delegate = FindDrawDelegate(type))
        CloseDelegate(delegate);
}

bool CBasePlayDisplayWnd::IsDrawDelegateOpened(int type) const
{
    CAbstractDrawDelegate* delegate = FindDrawDelegate(type);
    return delegate && delegate->IsOpened();
}

void CBasePlayDisplayWnd::OnCloseAllDraw()
{
    for (const auto& d : m_vecDrawDelegates)
        if (d)
            CloseDelegate(d);
}

void CBasePlayDisplayWnd::OnSetDisplayRegion(float l, float t, float r, float b)
{
    if (!m_pController)
        return;
    if (!m_pController->SetDisplayRegion(l, t, r, b)) {
        OnResetDigitalZoomState();
        m_pController->SetDisplayRegion(-1, -1, -1, -1);
    }
}

void CBasePlayDisplayWnd::OnDigitalZoomChanged(bool bOpened)
{
    if (m_pMenu)
        m_pMenu->SetDigitalZoomState(bOpened);
}

void CBasePlayDisplayWnd::OnResetDigitalZoomState()
{
    if (CAbstractDrawDelegate* zoom = FindDrawDelegate(kDigitalZoom))
        zoom->Reset();
}

void CBasePlayDisplayWnd::OnResetEagleState(bool bState)
{
    emit SignalPlaybackEagleStateChanged(bState);
}

void CBasePlayDisplayWnd::OnPopupMenu()
{
    if (m_pMenu)
        m_pMenu->PopupMenu(QCursor::pos());
}

} // namespace TesselPlayWindow
