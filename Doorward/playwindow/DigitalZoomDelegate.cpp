/*
 * Turns mouse input on a watched window into a zoom region given as fractions of the full picture.
 * Open installs the event filter, which sends a left drag through OnPress, OnMove and OnRelease
 * and a wheel step to OnWheel. Both ways end in SignalDigitalZoomRegion, with four values of -1
 * when the region is dropped. The saved corners hold the region to fall back to when a new one is
 * too small. While a drag lasts, its band goes out as shapes by signal and can also be painted by
 * Draw.
 */
#include "playwindow/DigitalZoomDelegate.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>

namespace TesselPlayWindow {

namespace {

// Fractions run from 0 to 1, so -1 can mark a point that is not set.
const QPointF kNone(-1, -1);
constexpr uint32_t kBandColour = 0xA8A8AC;
constexpr int kMinPixels = 32;

bool IsNone(const QPointF& p)
{
    return p.x() == -1 && p.y() == -1;
}
// Looser than IsNone: (-1, 0.5) counts as missing here, but not there.
bool HasNoCorner(const QPointF& p)
{
    return p.x() == -1 || p.y() == -1;
}

} // namespace

CDigitalZoomDelegate::CDigitalZoomDelegate(QObject* parent)
    : CAbstractDrawDelegate(parent), m_ptSavedTopLeft(0, 0), m_ptSavedBottomRight(0, 0)
{
    Reset();
}

CDigitalZoomDelegate::~CDigitalZoomDelegate()
{
    m_pWindow.clear();
}

bool CDigitalZoomDelegate::Open(QWidget* window)
{
    if (!window)
        return false;
    m_pWindow = window;
    {
        QMutexLocker lock(&m_mutex);
        m_rcWindow = window->rect();
    }
    // From here on eventFilter sees the window's events before the window does.
    window->installEventFilter(this);
    emit SignalDigitalZoomChanged(true);
    return true;
}

void CDigitalZoomDelegate::Close()
{
    // The QPointer also reads as null once the window is destroyed, so the calls below never reach
    // a dead widget.
    if (!IsOpened())
        return;
    // Cursor and filter have to be put back before the pointer is cleared, since both calls go
    // through it.
    m_pWindow->setCursor(Qt::ArrowCursor);
    m_pWindow->removeEventFilter(this);
    m_pWindow.clear();
    {
        QMutexLocker lock(&m_mutex);
        m_rcWindow = QRect();
    }
    emit SignalDigitalZoomRegion(-1, -1, -1, -1);
    emit SignalDigitalZoomChanged(false);
    Reset();
}

// Emits nothing; a caller whose listeners must learn of the dropped region sends the four -1
// values itself, as Close does.
void CDigitalZoomDelegate::Reset()
{
    QMutexLocker lock(&m_mutex);
    m_ptBandStart = m_ptBandEnd = kNone;
    m_ptTopLeft = m_ptBottomRight = kNone;
}

bool CDigitalZoomDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_pWindow || watched != m_pWindow.data())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_pWindow->setCursor(QCursor(QPixmap(":/Orvane/PTZ/Images/Public/Component/PTZ/EZoom.png"), 11, 11));
        break;
    case QEvent::Leave:
        m_pWindow->setCursor(Qt::ArrowCursor);
        break;
    // Qt delivers this event after the geometry has changed, so rect() already gives the new size.
    case QEvent::Resize: {
        QMutexLocker lock(&m_mutex);
        m_rcWindow = m_pWindow->rect();
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() holds all the pressed buttons, so the equality starts a drag only when the
        // left one is down alone.
        if (mouse->buttons() == Qt::LeftButton)
            OnPress(mouse->localPos());
        break;
    }
    case QEvent::MouseMove:
        OnMove(static_cast<QMouseEvent*>(event)->localPos());
        break;
    case QEvent::MouseButtonRelease:
        OnRelease(static_cast<QMouseEvent*>(event)->localPos());
        break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A step with any horizontal part is ignored.
        if (wheel->angleDelta().y() != 0 && wheel->angleDelta().x() == 0)
            OnWheel(wheel->position(), wheel->angleDelta().y());
        break;
    }
    default:
        break;
    }
    // The event is never swallowed, so the window's own handlers still run.
    return false;
}

// Saves the region as it stands, because OnMove maps the drag relative to it and OnRelease may
// have to restore it.
void CDigitalZoomDelegate::OnPress(const QPointF& pos)
{
    m_bPressed = true;
    m_ptPress = pos;
    m_ptSavedTopLeft = m_ptTopLeft;
    m_ptSavedBottomRight = m_ptBottomRight;
}

void CDigitalZoomDelegate::OnMove(const QPointF& pos)
{
    if (!m_bPressed)
        return;
    const double w = m_pWindow->width();
    const double h = m_pWindow->height();
    // Positions become fractions of the window: a press at x = 100 in a window 400 wide gives
    // 0.25.
    const QPointF pf(m_ptPress.x() / w, m_ptPress.y() / h);
    const QPointF cf(pos.x() / w, pos.y() / h);
    QMutexLocker lock(&m_mutex);
    m_ptBandStart = pf;
    // Only the drawn band is clamped here. cf stays as it is, and OnRelease limits the lower right
    // corner made from it.
    m_ptBandEnd = QPointF(std::clamp(cf.x(), 0.0, 1.0), std::clamp(cf.y(), 0.0, 1.0));
    // Points of the shown (possibly zoomed) picture map into the full picture.
    if (HasNoCorner(m_ptSavedTopLeft))
        m_ptTopLeft = pf;
    else
        m_ptTopLeft = QPointF(m_ptSavedTopLeft.x() + (m_ptSavedBottomRight.x() - m_ptSavedTopLeft.x()) * pf.x(),
                              m_ptSavedTopLeft.y() + (m_ptSavedBottomRight.y() - m_ptSavedTopLeft.y()) * pf.y());
    // With a saved region from 0.2 to 0.6 across, a drag from 0.25 to 0.75 of the window gives a
    // left edge of 0.2 + 0.4 * 0.25 = 0.3 and a right edge of 0.6 - 0.4 * 0.25 = 0.5.
    if (HasNoCorner(m_ptSavedBottomRight))
        m_ptBottomRight = cf;
    else
        m_ptBottomRight =
            QPointF(m_ptSavedBottomRight.x() - (m_ptSavedBottomRight.x() - m_ptSavedTopLeft.x()) * (1 - cf.x()),
                    m_ptSavedBottomRight.y() - (m_ptSavedBottomRight.y() - m_ptSavedTopLeft.y()) * (1 - cf.y()));
    if (m_rcWindow.isNull() || IsNone(m_ptBandStart) || IsNone(m_ptBandEnd))
        return;
    const int x1 = static_cast<int>(m_ptBandStart.x() * m_rcWindow.width());
    const int y1 = static_cast<int>(m_ptBandStart.y() * m_rcWindow.height());
    // QRect::right() is left + width - 1, so a band reaching 1.0 in a window 400 wide stops at
    // pixel 399 and stays visible.
    const int x2 = static_cast<int>(std::min<double>(m_ptBandEnd.x() * m_rcWindow.width(), m_rcWindow.right()));
    const int y2 = static_cast<int>(std::min<double>(m_ptBandEnd.y() * m_rcWindow.height(), m_rcWindow.bottom()));
    // The mutex is not recursive: a directly connected slot that led back to Draw would deadlock
    // if it were still held during the emit.
    lock.unlock();
    const QVector<Streamloom::Sharp> shapes{Streamloom::Sharp(1, false, kBandColour, {QPoint(x1, y1), QPoint(x2, y2)})};
    emit SignalDrawDigitalZoom(shapes);
}

void CDigitalZoomDelegate::OnRelease(const QPointF& r)
{
    if (!m_bPressed)
        return;
    m_bPressed = false;
    const QPointF& p = m_ptPress;
    // A release that is not right of the press, or lies above it, drops the zoom. Equal x counts,
    // so a plain click does this too; equal y goes on to the size check.
    if (p.x() >= r.x() || p.y() > r.y()) {
        m_ptTopLeft = m_ptBottomRight = m_ptSavedTopLeft = m_ptSavedBottomRight = kNone;
        emit SignalDigitalZoomRegion(-1, -1, -1, -1);
    } else {
        m_ptBottomRight.setX(std::min(m_ptBottomRight.x(), 1.0));
        m_ptBottomRight.setY(std::min(m_ptBottomRight.y(), 1.0));
        // Keeps the new region inside the one it was drawn in. Without the test for -1, the
        // minimum would pull the corner to -1 when there was no earlier region.
        if (m_ptSavedBottomRight.x() != -1) {
            m_ptBottomRight.setX(std::min(m_ptBottomRight.x(), m_ptSavedBottomRight.x()));
            m_ptBottomRight.setY(std::min(m_ptBottomRight.y(), m_ptSavedBottomRight.y()));
        }
        if (IsRegionLargeEnough(m_ptTopLeft.x(), m_ptTopLeft.y(), m_ptBottomRight.x(), m_ptBottomRight.y())) {
            emit SignalDigitalZoomRegion(m_ptTopLeft.x(), m_ptTopLeft.y(), m_ptBottomRight.x(), m_ptBottomRight.y());
        } else {
            // Too small: the region from before the drag returns, and no region signal is needed
            // because nothing changed for the listeners.
            m_ptTopLeft = m_ptSavedTopLeft;
            m_ptBottomRight = m_ptSavedBottomRight;
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        m_ptBandStart = m_ptBandEnd = kNone;
    }
    // The empty list reports that there is no band any more.
    emit SignalDrawDigitalZoom(QVector<Streamloom::Sharp>());
}

void CDigitalZoomDelegate::OnWheel(const QPointF& pos, int delta)
{
    QRect rect;
    {
        QMutexLocker lock(&m_mutex);
        rect = m_rcWindow;
    }
    if (rect.isNull() || pos.x() < rect.left() || pos.x() > rect.right() || pos.y() < rect.top() ||
        pos.y() > rect.bottom())
        return;
    float fx = static_cast<float>((pos.x() - rect.left()) / rect.width());
    float fy = static_cast<float>((pos.y() - rect.top()) / rect.height());
    float left, top, right, bottom;
    const bool none = m_ptTopLeft.x() + 1 < 0.01;
    if (delta > 0) {
        left = none ? 0.f : static_cast<float>(m_ptTopLeft.x());
        top = none ? 0.f : static_cast<float>(m_ptTopLeft.y());
        right = none ? 1.f : static_cast<float>(m_ptBottomRight.x());
        bottom = none ? 1.f : static_cast<float>(m_ptBottomRight.y());
        // The sizes are taken before any edge moves, so both sides are worked out from the same
        // base.
        const float sw = right - left, sh = bottom - top;
        left += sw * fx / 50;
        top += sh * fy / 50;
        right -= sw * (1 - fx) / 50;
        bottom -= sh * (1 - fy) / 50;
    } else {
        // Without a region the whole picture is shown already, so there is nothing to zoom out of.
        if (none)
            return;
        left = static_cast<float>(m_ptTopLeft.x());
        top = static_cast<float>(m_ptTopLeft.y());
        right = static_cast<float>(m_ptBottomRight.x());
        bottom = static_cast<float>(m_ptBottomRight.y());
        // At a border the cursor no longer decides how the growth is shared. An anchor of 0 holds
        // the low edge and 1 holds the high edge; otherwise the ratio is used, so 0.3 to 0.6 gives
        // 0.5.
        if (IsRegionAtEdge()) {
            auto anchor = [](float lo, float hi) {
                if (lo < 0.001f)
                    return 0.f;
                if (hi > 0.999f)
                    return 1.f;
                if (hi == 0.f)
                    return 0.f;
                return std::clamp(lo / hi, 0.f, 1.f);
            };
            fx = anchor(left, right);
            fy = anchor(top, bottom);
        }
        const float sw = right - left, sh = bottom - top;
        left -= sw * fx / 50;
        top -= sh * fy / 50;
        right += sw * (1 - fx) / 50;
        bottom += sh * (1 - fy) / 50;
        // Growth can overshoot the picture, so edges beyond a border or within 0.001 of it snap to
        // exactly 0 or 1.
        if (left < 0.001f)
            left = 0;
        if (top < 0.001f)
            top = 0;
        if (right > 0.999f)
            right = 1;
        if (bottom > 0.999f)
            bottom = 1;
    }
    m_ptTopLeft = QPointF(left, top);
    m_ptBottomRight = QPointF(right, bottom);
    if (IsRegionLargeEnough(left, top, right, bottom)) {
        emit SignalDigitalZoomRegion(left, top, right, bottom);
        // An accepted step becomes the new fallback, so a later step that is refused returns to
        // it.
        m_ptSavedTopLeft = m_ptTopLeft;
        m_ptSavedBottomRight = m_ptBottomRight;
    } else {
        m_ptTopLeft = m_ptSavedTopLeft;
        m_ptBottomRight = m_ptSavedBottomRight;
    }
}

// Measures the region's share of the window in pixels and needs more than 32 each way: in a window
// 400 wide, 0.1 gives 40 and passes, 0.05 gives 20 and fails.
bool CDigitalZoomDelegate::IsRegionLargeEnough(float left, float top, float right, float bottom) const
{
    if (!m_pWindow)
        return false;
    const QRect r = m_pWindow->rect();
    return static_cast<float>(r.width()) * (right - left) > kMinPixels &&
           static_cast<float>(r.height()) * (bottom - top) > kMinPixels;
}

bool CDigitalZoomDelegate::IsRegionAtEdge() const
{
    // One touching edge is enough. Unset corners would pass as well, but OnWheel returns before
    // asking in that case.
    return m_ptTopLeft.x() < 0.001 || m_ptTopLeft.y() < 0.001 || 1 - m_ptBottomRight.x() < 0.001 ||
           1 - m_ptBottomRight.y() < 0.001;
}

void CDigitalZoomDelegate::Draw(long, HDC dc, long)
{
    DrawZoomFrame(dc);
}

void CDigitalZoomDelegate::DrawZoomFrame(HDC dc)
{
    // Held until the frame is finished, so the band cannot change between two of its lines.
    QMutexLocker lock(&m_mutex);
    if (m_rcWindow.isNull() || m_ptBandStart == kNone || m_ptBandEnd == kNone)
        return;
    const int w = m_rcWindow.width();
    const int h = m_rcWindow.height();
    HPEN pen = CreatePen(PS_SOLID, 1, kBandColour);
    HGDIOBJ old = SelectObject(dc, pen);
    const int x1 = static_cast<int>(m_ptBandStart.x() * w);
    const int y1 = static_cast<int>(m_ptBandStart.y() * h);
    const int x2 = static_cast<int>(std::min<double>(m_ptBandEnd.x() * w, m_rcWindow.right()));
    const int y2 = static_cast<int>(std::min<double>(m_ptBandEnd.y() * h, m_rcWindow.bottom()));
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x1, y2);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y1);
    MoveToEx(dc, x2, y2, nullptr);
    LineTo(dc, x2, y1);
    MoveToEx(dc, x2, y2, nullptr);
    LineTo(dc, x1, y2);
    // GDI cannot properly delete a pen that is still selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace TesselPlayWindow
