#pragma once

#include "playwindow/AbstractDrawDelegate.h"

#include <QMutex>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace TesselPlayWindow {

// The digital zoom: a rubber band dragged over the video, or wheel steps, choose the part of
// the full picture to show, as fractions of its width and height.
class CDigitalZoomDelegate : public CAbstractDrawDelegate {
    Q_OBJECT

public:
    explicit CDigitalZoomDelegate(QObject* parent = nullptr);
    ~CDigitalZoomDelegate() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    int GetDrawType() override { return 1; }
    bool Open(QWidget* window) override;
    void Close() override;
    bool IsOpened() override { return !m_pWindow.isNull(); }
    void OnOpened() override {}
    void Reset() override;
    void Draw(long port, HDC dc, long user) override;

signals:
    void SignalDigitalZoomChanged(bool bOpened);
    void SignalDigitalZoomRegion(float fLefPer, float fTopPer, float fRightPer, float fBottomPer);

private:
    void OnPress(const QPointF& pos);
    void OnMove(const QPointF& pos);
    void OnRelease(const QPointF& pos);
    void OnWheel(const QPointF& pos, int delta);
    bool IsRegionLargeEnough(float left, float top, float right, float bottom) const;
    bool IsRegionAtEdge() const;
    void Announce();
    void DrawZoomFrame(HDC dc);

    QPointer<QWidget> m_pWindow;
    QPointF m_ptTopLeft;
    QPointF m_ptBottomRight;
    QPointF m_ptSavedTopLeft;
    QPointF m_ptSavedBottomRight;
    bool m_bPressed = false;
    QPointF m_ptPress;
    QRect m_rcWindow;
    QMutex m_mutex; // the window rectangle and the rubber band
    QPointF m_ptBandStart;
    QPointF m_ptBandEnd;
};

} // namespace TesselPlayWindow
