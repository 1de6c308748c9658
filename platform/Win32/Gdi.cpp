#include "Win32/Gdi.h"

namespace Win32 {

namespace {

// A line as GDI draws it: from `from` up to, not including, `to`. A thin level or upright
// line (the zoom frame's four) is a one-pixel rectangle: the raster engine's aliased line
// costs some 30 microseconds a line over a video frame, a fill a small part of that.
void DrawSegment(QPainter& painter, const QPoint& from, const QPoint& to)
{
    const QPen pen = painter.pen();
    const bool thin = pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 && painter.transform().isIdentity();
    if (thin && from.y() == to.y() && from.x() != to.x()) {
        const int left = from.x() < to.x() ? from.x() : to.x() + 1;
        painter.fillRect(QRect(left, from.y(), qAbs(to.x() - from.x()), 1), pen.color());
    } else if (thin && from.x() == to.x() && from.y() != to.y()) {
        const int top = from.y() < to.y() ? from.y() : to.y() + 1;
        painter.fillRect(QRect(from.x(), top, 1, qAbs(to.y() - from.y())), pen.color());
    } else if (from != to) {
        painter.drawLine(from, to);
    }
}

} // namespace

std::vector<GdiCall> CDrawSurface::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void CDrawSurface::Record(const GdiCall& call)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
}

} // namespace Win32

HPEN CreatePen(int style, int width, COLORREF colour)
{
    return new Win32::PenObject{style, width, colour};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc)
        return nullptr;
    HPEN previous = dc->m_pPen;
    dc->m_pPen = static_cast<HPEN>(object);
    Win32::GdiCall call{Win32::GdiCall::kSelect, QPoint(), dc->m_pPen ? dc->m_pPen->colour : 0};
    dc->Record(call);
    if (dc->m_pPen && dc->Painter()) {
        const COLORREF c = dc->m_pPen->colour;
        dc->Painter()->setPen(QPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), dc->m_pPen->iWidth));
    }
    return previous;
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return false;
    if (previous)
        *previous = POINT{dc->m_current.x(), dc->m_current.y()};
    dc->m_current = QPoint(x, y);
    dc->Record({Win32::GdiCall::kMoveTo, dc->m_current, 0});
    return true;
}

bool LineTo(HDC dc, int x, int y)
{
    if (!dc)
        return false;
    const QPoint to(x, y);
    if (QPainter* painter = dc->Painter())
        Win32::DrawSegment(*painter, dc->m_current, to);
    dc->m_current = to;
    dc->Record({Win32::GdiCall::kLineTo, to, dc->m_pPen ? dc->m_pPen->colour : 0});
    return true;
}

bool DeleteObject(HGDIOBJ object)
{
    delete static_cast<HPEN>(object);
    return object != nullptr;
}
