/*
 * Draws one segment of a day bar and lets the user drag or stretch it, turning its pixels into
 * times of day. SetGeometry places a segment from code; the mouse handlers do it by hand. The
 * press records the starting position and width, a move measures from that start, limits the
 * offset, rounds it to steps and derives new times, and the release clears the drag state.
 * Neighbours are not stored but looked up in the scene by x whenever a limit or a derived time
 * needs them. Listeners learn of changes through two signals, one carrying the times and one
 * without arguments.
 */
#include "ui/Schedule/TimeScheduleItem.h"

#include "ui/Schedule/TimeScheduleDayScene.h"

#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace Doorward {

namespace {
int Trunc(qreal value)
{
    return static_cast<int>(value); // toward zero
}
} // namespace

// The scene rectangle is copied here, so the borders and the pixel scale stay those of
// construction time. A null scene leaves it empty, and PosToTime then answers midnight. Steps
// below 1 are raised to 1 because StepCount divides by them.
TimeScheduleItem::TimeScheduleItem(int iMoveStep, int iResizeStep, TimeScheduleDayScene* pScene)
    : m_rcScene(pScene ? pScene->sceneRect() : QRectF()), m_pScene(pScene), m_iMoveStep(std::max(iMoveStep, 1)),
      m_iResizeStep(std::max(iResizeStep, 1))
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

TimeScheduleItem::~TimeScheduleItem() = default;

QColor TimeScheduleItem::ColorOfType(int type)
{
    switch (type) {
    case 2:
        return QColor(QStringLiteral("#fcb414"));
    case 3:
        return QColor(QStringLiteral("#ffffae"));
    case 4:
        return QColor(QStringLiteral("#cc1a4a"));
    case 5:
        return QColor(QStringLiteral("#3faeb5"));
    case 6:
        return QColor(QStringLiteral("#c1c820"));
    case 7:
        return QColor(QStringLiteral("#027a7b"));
    case 8:
        return QColor(QStringLiteral("#5382de"));
    case 9:
        return QColor(QStringLiteral("#8F5EC9"));
    case 10:
        return QColor(QStringLiteral("#EE7639"));
    case 11:
        return QColor(QStringLiteral("#FEB2B2"));
    case 12:
        return QColor(QStringLiteral("#E44B6A"));
    case 13:
        return QColor(QStringLiteral("#D95BC6"));
    case 14:
        return QColor(QStringLiteral("#E7F240"));
    case 15:
        return QColor(QStringLiteral("#8FC821"));
    case 16:
        return QColor(QStringLiteral("#015F15"));
    case 17:
        return QColor(QStringLiteral("#97E0CC"));
    case 18:
        return QColor(QStringLiteral("#AEC0D8"));
    case 19:
        return QColor(QStringLiteral("#4BAAE4"));
    case 20:
        return QColor(QStringLiteral("#6B42F0"));
    case 21:
        return QColor(QStringLiteral("#6865B4"));
    case 22:
        return QColor(QStringLiteral("#4CB050"));
    case 23:
        return QColor(QStringLiteral("#525073"));
    case 24:
        return QColor(QStringLiteral("#d99be8"));
    case 100:
        return QColor(QStringLiteral("#a0aade"));
    default:
        return QColor(197, 113, 45);
    }
}

std::vector<TimeScheduleItem*> TimeScheduleItem::SortedItems(const QGraphicsScene* pScene)
{
    std::vector<TimeScheduleItem*> items;
    if (!pScene)
        return items;
    for (QGraphicsItem* item : pScene->items(Qt::AscendingOrder)) {
        if (auto* segment = dynamic_cast<TimeScheduleItem*>(item))
            items.push_back(segment);
    }
    // The items arrive in stacking order, and the stable sort keeps that order among segments with
    // the same x.
    std::stable_sort(items.begin(), items.end(),
                     [](const TimeScheduleItem* a, const TimeScheduleItem* b) { return a->x() < b->x(); });
    return items;
}

// Both pointers come back null when this segment is not in the scene, and the first and last
// segments lack one of them. The order follows the current x, so the answer can change after a
// setPos.
void TimeScheduleItem::Neighbours(TimeScheduleItem*& pPrev, TimeScheduleItem*& pNext) const
{
    pPrev = nullptr;
    pNext = nullptr;
    const std::vector<TimeScheduleItem*> items = SortedItems(m_pScene);
    const auto it = std::find(items.begin(), items.end(), this);
    if (it == items.end())
        return;
    if (it != items.begin())
        pPrev = *(it - 1);
    if (it + 1 != items.end())
        pNext = *(it + 1);
}

QRectF TimeScheduleItem::ItemRect() const
{
    return QRectF(0, 0, m_iWidth, m_rcScene.height());
}

// One pixel wider than the painted rectangle. It depends on m_iWidth, so prepareGeometryChange has
// to run before the width changes, or the scene goes on using the old area.
QRectF TimeScheduleItem::boundingRect() const
{
    return ItemRect().adjusted(0, 0, 1, 0);
}

// Scales x to seconds of the day and cuts them to the full minute. In a scene 576 wide a pixel is
// worth 150 seconds, so x = 1 gives 150, cut to 120, which is 00:02.
QTime TimeScheduleItem::PosToTime(int x) const
{
    const int width = Trunc(m_rcScene.width());
    if (width <= 0)
        return QTime(0, 0);
    const int secs = x * 86400 / width;
    // The right border means the end of the day; addSecs would wrap 86400 round to 00:00 and put
    // the stop before the start.
    if (secs == 86400)
        return QTime(23, 59, 59);
    return QTime(0, 0).addSecs(secs / 60 * 60);
}

// Times are derived from the pixels only if both arguments are null; otherwise both are stored as
// given, without trimming against the neighbours.
void TimeScheduleItem::SetGeometry(int x, int iWidth, const QTime& tmStart, const QTime& tmStop, bool bNotify)
{
    const bool bDerive = tmStart.isNull() && tmStop.isNull();
    prepareGeometryChange();
    m_iWidth = iWidth;
    // Placed before the times are derived, so that the neighbours are those of the new place.
    setPos(x - 1, m_rcScene.top());
    // setPos does nothing when the position is unchanged, so the detour over x - 1 makes this a
    // real move even for a segment already at x.
    setPos(x, m_rcScene.top());
    if (bDerive) {
        m_tmStart = PosToTime(x);
        m_tmStop = PosToTime(x + iWidth);
        AdjustTimeToNeighbours();
    } else {
        m_tmStart = tmStart;
        m_tmStop = tmStop;
    }
    if (!bNotify || !m_pScene)
        return;
    // Listeners get the middle of the segment's top edge in screen coordinates of the first view;
    // without a view the point stays (0, 0).
    QPoint ptGlobal;
    const QList<QGraphicsView*> views = m_pScene->views();
    if (!views.isEmpty()) {
        const QPointF ptScene = mapToScene(QPointF(iWidth * 0.5, 0));
        QGraphicsView* view = views.first();
        ptGlobal = view->viewport()->mapToGlobal(view->mapFromScene(ptScene));
    }
    emit SignalTimeItemChange(m_tmStart, m_tmStop, ptGlobal, m_eItemType);
    emit SignalTimeItemModify();
}

void TimeScheduleItem::GetGeometry(QTime& tmStart, QTime& tmStop) const
{
    tmStart = m_tmStart;
    tmStop = m_tmStop;
}

void TimeScheduleItem::SetEnableEdit(bool bEnable)
{
    m_bEnableEdit = bEnable;
}

void TimeScheduleItem::SetItemType(TimeScheduleData::ScheduleItemType eType)
{
    m_eItemType = eType;
    update();
}

// Derived times can overlap a neighbour that merely touches, because a pixel may span more than a
// minute. In a scene 576 wide, x = 193 derives 08:02 (28950 seconds, cut to the minute); if the
// previous segment was given a stop of 08:03, this start becomes 08:03. The neighbour's own times
// are left alone.
void TimeScheduleItem::AdjustTimeToNeighbours()
{
    if (!m_pScene)
        return;
    TimeScheduleItem* pPrev = nullptr;
    TimeScheduleItem* pNext = nullptr;
    Neighbours(pPrev, pNext);
    if (pPrev && pPrev->m_tmStop > m_tmStart)
        m_tmStart = pPrev->m_tmStop;
    if (pNext && pNext->m_tmStart < m_tmStop)
        m_tmStop = pNext->m_tmStart;
}

// Besides choosing the cursor this sets m_iResizeEdge, the edge a following drag will pull: -1
// left, 1 right, 0 undecided. The arrow and open hand results leave its old value in place.
Qt::CursorShape TimeScheduleItem::GetCursorShape(const QPointF& ptItem)
{
    if (!m_bEnableEdit)
        return Qt::ArrowCursor;
    const QRectF rc = ItemRect();
    const int sceneX = Trunc(mapToScene(rc.topLeft()).x());
    int leftZone = 2;
    int rightZone = 2;
    // At width 1 both zones cover the whole segment, so the direction of the drag has to pick the
    // edge. At scene x 0 the left zone is dropped and at 575 the right one, which leaves a single
    // edge to pull.
    if (m_iWidth == 1) {
        leftZone = sceneX == 0 ? 0 : 1;
        rightZone = sceneX == 575 ? 0 : 1;
    }
    const auto inZone = [&](qreal left, int width) {
        return width > 0 && ptItem.x() >= left && ptItem.x() <= left + width && ptItem.y() >= rc.top() &&
               ptItem.y() <= rc.bottom();
    };
    const bool bLeft = inZone(rc.left(), leftZone);
    const bool bRight = inZone(rc.right() - rightZone, rightZone);
    if (bLeft && bRight) {
        m_iResizeEdge = 0;
        return Qt::SizeHorCursor;
    }
    if (bLeft) {
        m_iResizeEdge = -1;
        return Qt::SizeHorCursor;
    }
    if (bRight) {
        m_iResizeEdge = 1;
        return Qt::SizeHorCursor;
    }
    return Qt::OpenHandCursor;
}

// The offset counts from the press, not from the last move, so cuts do not add up during a drag.
// With a start at 100 and the previous segment ending at 80, an offset of -30 would reach 70 and
// is cut to -20.
QPointF TimeScheduleItem::LimitMoveOffset(const QPointF& ptOffset) const
{
    const qreal x0 = m_ptStartPos.x();
    const qreal w0 = m_iStartWidth;
    int dx = Trunc(ptOffset.x());
    if (m_rcScene.left() > x0 + ptOffset.x())
        dx = Trunc(m_rcScene.left() - x0);
    if (x0 + w0 + ptOffset.x() > m_rcScene.right())
        dx = Trunc(m_rcScene.right() - x0 - w0);
    TimeScheduleItem* pPrev = nullptr;
    TimeScheduleItem* pNext = nullptr;
    Neighbours(pPrev, pNext);
    if (dx < 0 && pPrev && pPrev->x() + pPrev->m_iWidth > x0 + dx)
        dx = Trunc(pPrev->x() + pPrev->m_iWidth - x0);
    else if (dx > 0 && pNext && pNext->x() < x0 + w0 + dx)
        dx = Trunc(pNext->x() - x0 - w0);
    return QPointF(dx, 0);
}

QPointF TimeScheduleItem::LimitResizeOffset(const QPointF& ptOffset)
{
    const qreal x0 = m_ptStartPos.x();
    const int w0 = m_iStartWidth;
    const int s = m_iResizeStep;
    int dx = Trunc(ptOffset.x());
    int r = 0;
    if (m_iResizeEdge == -1) {
        if (m_rcScene.left() > x0 + ptOffset.x())
            dx = Trunc(m_rcScene.left() - x0);
        // Leaves at least one step of width. With w0 = 20 and s = 5, pulling the left edge by 18
        // would leave 2, so the offset becomes 15 and the width 5; the right edge mirrors this
        // with -15.
        r = w0 - dx > s ? dx : w0 - s;
    } else if (m_iResizeEdge == 1) {
        if (x0 + w0 + ptOffset.x() > m_rcScene.right())
            dx = Trunc(m_rcScene.right() - x0 - w0);
        r = w0 + dx > s ? dx : s - w0;
    } else {
        // The first move settles an undecided edge, with a zero offset counting as right. r is
        // still 0 here, so unless a neighbour limit below sets it, the width starts to change with
        // the next move.
        m_iResizeEdge = dx >= 0 ? 1 : -1;
    }
    TimeScheduleItem* pPrev = nullptr;
    TimeScheduleItem* pNext = nullptr;
    Neighbours(pPrev, pNext);
    if (dx < 0 && m_iResizeEdge == -1 && pPrev && pPrev->x() + pPrev->m_iWidth > x0 + dx)
        r = Trunc(pPrev->x() + pPrev->m_iWidth - x0);
    else if (dx > 0 && m_iResizeEdge == 1 && pNext && x0 + w0 + dx > pNext->x())
        r = Trunc(pNext->x() - x0 - w0);
    return QPointF(r, 0);
}

// Rounds away from zero, so even the smallest offset counts as a full step: with a step of 5, 7
// gives 2 and -7 gives -2, while 10 gives exactly 2.
int TimeScheduleItem::StepCount(int dx, int iStep)
{
    int n = dx / iStep;
    if (dx % iStep != 0)
        n += dx > 0 ? 1 : -1;
    return n;
}

// A null pointer drops the views' own cursor again. Views not under the mouse are skipped, since
// several can show the same scene.
void TimeScheduleItem::SetViewsCursor(const QCursor* pCursor)
{
    if (!m_pScene)
        return;
    for (QGraphicsView* view : m_pScene->views()) {
        if (!view->underMouse())
            continue;
        if (pCursor)
            view->setCursor(*pCursor);
        else
            view->unsetCursor();
    }
}

void TimeScheduleItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    const QCursor cursor(GetCursorShape(event->pos()));
    SetViewsCursor(&cursor);
}

void TimeScheduleItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const QCursor cursor(GetCursorShape(event->pos()));
    SetViewsCursor(&cursor);
}

void TimeScheduleItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetViewsCursor(nullptr);
}

void TimeScheduleItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    qDebug() << "TimeScheduleItem::mousePressEvent";
    const Qt::CursorShape shape = GetCursorShape(event->pos());
    if (shape == Qt::OpenHandCursor) {
        m_bMoving = true;
        const QCursor closed(Qt::ClosedHandCursor);
        SetViewsCursor(&closed);
        m_ptMovePress = event->scenePos();
    } else if (shape == Qt::SizeHorCursor) {
        m_bResizing = true;
        m_ptResizePress = event->scenePos();
    } else {
        // Reached when editing is off: the press is still reported and passed on for selection,
        // but no drag begins.
        emit SignalTimeItemChange(m_tmStart, m_tmStop, event->screenPos(), m_eItemType);
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    // Both limit methods and mouseMoveEvent compute from this start, so it must be taken before
    // the first move.
    m_ptStartPos = pos();
    m_iStartWidth = m_iWidth;
    emit SignalTimeItemChange(m_tmStart, m_tmStop, event->screenPos(), m_eItemType);
    QGraphicsObject::mousePressEvent(event);
}

// The base handler is not called, because with ItemIsMovable set it would drag the item freely,
// vertically too.
void TimeScheduleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_bEnableEdit)
        return;
    const int oldX = Trunc(x());
    const int oldWidth = m_iWidth;
    if (m_bMoving) {
        const QPointF c = LimitMoveOffset(event->scenePos() - m_ptMovePress);
        const int n = StepCount(Trunc(c.x()), m_iMoveStep);
        setPos(m_ptStartPos.x() + n * m_iMoveStep, y());
    } else if (m_bResizing) {
        prepareGeometryChange();
        const QPointF c = LimitResizeOffset(event->scenePos() - m_ptResizePress);
        const int n = StepCount(Trunc(c.x()), m_iResizeStep);
        if (m_iResizeEdge == -1) {
            // Position and width change by the same amount, which holds the right edge still: from
            // x 100 and width 50, two steps of 5 give x 110 and width 40.
            setPos(m_ptStartPos.x() + n * m_iResizeStep, y());
            m_iWidth = m_iStartWidth - n * m_iResizeStep;
        } else if (m_iResizeEdge == 1) {
            m_iWidth = m_iStartWidth + n * m_iResizeStep;
            // Pulling the right edge leaves x alone, so the position is moved out and back to make
            // real position changes, as in SetGeometry.
            const qreal curX = x();
            setPos(curX + 1, y());
            setPos(curX, y());
        }
    }
    // Mouse moves within the same step end here, which spares listeners repeated signals.
    const int newX = Trunc(x());
    if (newX == oldX && m_iWidth == oldWidth)
        return;
    m_tmStart = PosToTime(newX);
    m_tmStop = PosToTime(Trunc(x() + m_iWidth));
    AdjustTimeToNeighbours();
    emit SignalTimeItemChange(m_tmStart, m_tmStop, event->screenPos(), m_eItemType);
    emit SignalTimeItemModify();
}

void TimeScheduleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_bMoving) {
        const QCursor open(Qt::OpenHandCursor);
        SetViewsCursor(&open);
        m_bMoving = false;
        m_ptMovePress = QPointF();
        m_ptStartPos = QPointF();
        m_iStartWidth = 0;
    } else if (m_bResizing) {
        m_bResizing = false;
        m_ptResizePress = QPointF();
        m_ptStartPos = QPointF();
        m_iStartWidth = 0;
    }
    QGraphicsObject::mouseReleaseEvent(event);
}

void TimeScheduleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF rc = ItemRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(ColorOfType(m_eItemType)));
    painter->drawRect(rc);
    // The dashed frame needs the scene's selection flag as well as the item's own state. Its
    // rectangle is one pixel smaller so that the line stays inside the segment.
    if (m_pScene && m_pScene->IsSelected() && option && (option->state & QStyle::State_Selected)) {
        QPen pen(Qt::black, 1, Qt::DashLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rc.adjusted(0, 0, -1, -1));
    }
}

} // namespace Doorward
