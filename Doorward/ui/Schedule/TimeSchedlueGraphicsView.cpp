/*
 * Shows a day bar over a pixmap and filters the mouse before the scene sees it. With the drag lock
 * on, enter and leave events end here after the cursor is reset, and moves go no further. With it
 * off, the empty-area cursor appears when the pointer enters where no item lies.
 */
#include "ui/Schedule/TimeSchedlueGraphicsView.h"

#include <QEvent>
#include <QMouseEvent>

namespace Doorward {

CTimeSchedlueGraphicsView::CTimeSchedlueGraphicsView(QGraphicsScene* pScene, QWidget* parent)
    : QGraphicsView(pScene, parent)
{
    setBackgroundBrush(QBrush(m_pmBackground));
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CTimeSchedlueGraphicsView::~CTimeSchedlueGraphicsView() = default;

QPixmap CTimeSchedlueGraphicsView::GetBackgroundPixmap() const
{
    return m_pmBackground;
}

void CTimeSchedlueGraphicsView::SetBackgroundPixmap(const QPixmap& pixmap)
{
    m_pmBackground = pixmap;
    // The brush holds its own pixmap, so it must be rebuilt whenever the member changes.
    setBackgroundBrush(QBrush(m_pmBackground));
}

void CTimeSchedlueGraphicsView::SetEmptyAreaCursor(const QCursor& cursor)
{
    m_cursorEmpty = cursor;
}

bool CTimeSchedlueGraphicsView::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_bDragLocked) {
        if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::GraphicsSceneMouseMove) {
            if (underMouse())
                unsetCursor();
            return true;
        }
        return QGraphicsView::event(event);
    }
    if (type == QEvent::Enter) {
        if (!itemAt(mapFromGlobal(QCursor::pos())))
            setCursor(m_cursorEmpty);
    } else if (type == QEvent::Leave) {
        unsetCursor();
    }
    return QGraphicsView::event(event);
}

void CTimeSchedlueGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    // Without the base call the scene gets no moves; presses and releases still reach it.
    if (m_bDragLocked)
        return;
    QGraphicsView::mouseMoveEvent(event);
}

} // namespace Doorward
