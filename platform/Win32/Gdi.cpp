#include "Win32/Gdi.h"

namespace Win32 {

std::vector<GdiCall> CDrawSurface::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void CDrawSurface::Record(const GdiCall& call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
}

} // namespace Win32

HPEN CreatePen(int style, int width, COLORREF colour) {
    return new Win32::PenObject{style, width, colour};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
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

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (!dc)
        return false;
    if (previous)
        *previous = POINT{dc->m_current.x(), dc->m_current.y()};
    dc->m_current = QPoint(x, y);
    dc->Record({Win32::GdiCall::kMoveTo, dc->m_current, 0});
    return true;
}

bool LineTo(HDC dc, int x, int y) {
    if (!dc)
        return false;
    const QPoint to(x, y);
    if (dc->Painter())
        dc->Painter()->drawLine(dc->m_current, to);
    dc->m_current = to;
    dc->Record({Win32::GdiCall::kLineTo, to, dc->m_pPen ? dc->m_pPen->colour : 0});
    return true;
}

bool DeleteObject(HGDIOBJ object) {
    delete static_cast<HPEN>(object);
    return object != nullptr;
}
