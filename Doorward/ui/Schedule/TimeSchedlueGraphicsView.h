#pragma once

#include <QCursor>
#include <QGraphicsView>
#include <QPixmap>

namespace Doorward {

// The view of one day bar. While drag-locked (always, as the week editor builds it) it passes
// no mouse moves to its scene: segments are chosen by presses and edited through the time edit.
class CTimeSchedlueGraphicsView : public QGraphicsView {
    Q_OBJECT
    Q_PROPERTY(QPixmap m_pmBackground READ GetBackgroundPixmap WRITE SetBackgroundPixmap)

public:
    CTimeSchedlueGraphicsView(QGraphicsScene* pScene, QWidget* parent);
    ~CTimeSchedlueGraphicsView() override;

    QPixmap GetBackgroundPixmap() const;
    void SetBackgroundPixmap(const QPixmap& pixmap);
    void SetEmptyAreaCursor(const QCursor& cursor);
    bool IsDragLocked() const { return m_bDragLocked; }

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bDragLocked = true;
    QPixmap m_pmBackground;
    QCursor m_cursorEmpty{Qt::ArrowCursor};
};

} // namespace Doorward
