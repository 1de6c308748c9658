#pragma once

#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

using COLORREF = uint32_t; // 0x00BBGGRR

struct POINT {
    long x;
    long y;
};

namespace Win32 {

struct PenObject {
    int iStyle;
    int iWidth;
    COLORREF colour;
};

// One drawing call on a surface, kept so tests can see what a callback drew.
struct GdiCall {
    enum Kind { kSelect, kMoveTo, kLineTo } eKind;
    QPoint point;
    COLORREF colour = 0;
};

// A drawing surface of the simulated renderer: a painter over one frame, and the calls
// made on it.
class CDrawSurface {
public:
    explicit CDrawSurface(QPainter* painter) : m_pPainter(painter) {}
    QPainter* Painter() const { return m_pPainter; }
    std::vector<GdiCall> Calls() const;
    void Record(const GdiCall& call);
    QPoint m_current;
    PenObject* m_pPen = nullptr;

private:
    QPainter* m_pPainter;
    mutable std::mutex m_mutex;
    std::vector<GdiCall> m_calls;
};

} // namespace Win32

using HDC = Win32::CDrawSurface*;
using HPEN = Win32::PenObject*;
using HGDIOBJ = void*;

constexpr int PS_SOLID = 0;

HPEN CreatePen(int style, int width, COLORREF colour);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
bool MoveToEx(HDC dc, int x, int y, POINT* previous);
bool LineTo(HDC dc, int x, int y);
bool DeleteObject(HGDIOBJ object);
