/*
 * Keeps the segments of one day on a scene whose width stands for 24 hours. Segments arrive as
 * times through AddTimeItem or are drawn by press, move and release; both ways go through
 * CreateItem, which connects them to the scene. A segment's change signal makes it the last item
 * and is passed on, and typed times come back to that item through ModifyTimeItemLastSelect.
 * Drawing, deleting and segment edits raise the modified flag, which is signalled when it flips.
 */
#include "ui/Schedule/TimeScheduleDayScene.h"

#include "ui/Schedule/TimeScheduleItem.h"

#include "TesselGUIToolkit/InformationDlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <mutex>

namespace Doorward {

void RegisterTimeScheduleItemType()
{
    // Queued delivery finds a parameter type by its name, so both spellings are registered;
    // call_once makes repeated calls harmless.
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<TimeScheduleData::ScheduleItemType>("TimeScheduleData::ScheduleItemType");
        qRegisterMetaType<TimeScheduleData::ScheduleItemType>("Doorward::TimeScheduleData::ScheduleItemType");
    });
}

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("TimeScheduleDayScene", text);
}
} // namespace

TimeScheduleDayScene::TimeScheduleDayScene(const QRectF& rcScene, QObject* parent)
    : QGraphicsScene(rcScene, parent), m_rcScene(rcScene)
{
    const int width = static_cast<int>(rcScene.width());
    // Whole seconds per pixel: a 576 wide bar gives 86400 / 576 = 150. A width below 1 gives 0,
    // which the step setters check before dividing.
    m_iSecsPerPixel = width > 0 ? 86400 / width : 0;
    RegisterTimeScheduleItemType();
    connect(this, &QGraphicsScene::selectionChanged, this, &TimeScheduleDayScene::OnTimeItemSelectChange);
}

TimeScheduleDayScene::~TimeScheduleDayScene()
{
    // The base would delete the segments after this part is gone; a selection change then must
    // not reach this scene's slots.
    disconnect(this, nullptr, this, nullptr);
    clear();
}

int TimeScheduleDayScene::TimeToPos(const QTime& tm) const
{
    // Seconds are ignored and the result is rounded: at width 576, 08:30 is minute 510 and lands
    // on 204, while 23:59 gives 575.6 and so reaches the right edge at 576.
    return qRound(m_rcScene.width() * (tm.hour() * 60 + tm.minute()) / 1440.0);
}

QList<TimeScheduleItem*> TimeScheduleDayScene::TimeItems() const
{
    QList<TimeScheduleItem*> result;
    // Ascending means bottom of the stack first, which for sibling items of equal z value is the
    // order of insertion.
    for (QGraphicsItem* item : items(Qt::AscendingOrder)) {
        if (auto* segment = dynamic_cast<TimeScheduleItem*>(item))
            result.append(segment);
    }
    return result;
}

TimeScheduleItem* TimeScheduleDayScene::CreateItem(TimeScheduleData::ScheduleItemType eType)
{
    // A segment takes the steps in force when it is created; later step changes do not reach it.
    auto* item = new TimeScheduleItem(m_iMoveStep, m_iResizeStep, this);
    item->SetEnableEdit(m_bEnableEdit);
    item->SetItemType(eType);
    addItem(item);
    // Connected after the setup above, so nothing emitted by those calls can reach the day's
    // slots.
    connect(item, &TimeScheduleItem::SignalTimeItemChange, this, &TimeScheduleDayScene::OnTimeItemChangeInScene);
    connect(item, &TimeScheduleItem::SignalTimeItemModify, this, &TimeScheduleDayScene::OnTimeItemModify);
    return item;
}

TimeScheduleItem* TimeScheduleDayScene::AddTimeItem(const QTime& tmStart, const QTime& tmStop,
                                                    TimeScheduleData::ScheduleItemType eType)
{
    const int x = TimeToPos(tmStart);
    const int w = TimeToPos(tmStop) - x;
    // At 2.5 minutes per pixel, 08:00 to 08:01 maps to 192 and 192, so w is 0. Reversed times end
    // here too, as w is then zero or negative.
    if (w < 1)
        return nullptr;
    TimeScheduleItem* item = CreateItem(eType);
    item->SetGeometry(x, w, tmStart, tmStop, false);
    return item;
}

// Checks order, then width, then overlap, and leaves the segment as it was at the first failure,
// with a notice. Does nothing if the last item has been deleted, since the guarded pointer is then
// null.
void TimeScheduleDayScene::ModifyTimeItemLastSelect(const QTime& tmStart, const QTime& tmStop, QWidget* parent)
{
    if (!m_pLastItem)
        return;
    const auto notice = [parent](const char* text) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(Tr(text), parent, false, false, false);
    };
    if (tmStart >= tmStop) {
        notice(QT_TRANSLATE_NOOP("TimeScheduleDayScene", "The start time must be earlier than the end time."));
        return;
    }
    const int x = TimeToPos(tmStart);
    const int w = TimeToPos(tmStop) - x;
    if (w < 1) {
        notice(QT_TRANSLATE_NOOP("TimeScheduleDayScene",
                                 "The time interval is too short, please enlarge the time interval."));
        return;
    }
    for (TimeScheduleItem* other : TimeItems()) {
        // The segment's own old span must not count, or a small shift would always be refused as
        // an overlap.
        if (other == m_pLastItem.data())
            continue;
        QTime otherStart;
        QTime otherStop;
        other->GetGeometry(otherStart, otherStop);
        // Overlap means equal starts, or one start strictly inside the other span. Touching spans
        // pass: 10:00 to 12:00 is accepted beside 08:00 to 10:00.
        const bool bOverlap = otherStart == tmStart || (tmStart < otherStart && tmStop > otherStart) ||
                              (otherStart < tmStart && otherStop > tmStart);
        if (bOverlap) {
            notice(QT_TRANSLATE_NOOP("TimeScheduleDayScene",
                                     "There is overlap with the other period of time in the same day."));
            return;
        }
    }
    m_pLastItem->SetGeometry(x, w, tmStart, tmStop, true);
}

void TimeScheduleDayScene::SetEnableEdit(bool bEnable)
{
    m_bEnableEdit = bEnable;
    for (TimeScheduleItem* item : TimeItems())
        item->SetEnableEdit(bEnable);
}

void TimeScheduleDayScene::SetMaxItemCount(int iCount)
{
    // A count outside 0 to 8 is ignored and the old one stays. The limit acts on drawing only;
    // AddTimeItem does not check it.
    if (iCount >= 0 && iCount <= 8)
        m_iMaxItemCount = iCount;
}

void TimeScheduleDayScene::SetMoveStep(int iSeconds)
{
    // Seconds become whole pixels: 1800 / 150 = 12. Anything below one pixel's worth, such as 100
    // seconds, becomes 0.
    m_iMoveStep = m_iSecsPerPixel > 0 ? iSeconds / m_iSecsPerPixel : 0;
}

void TimeScheduleDayScene::SetResizeStep(int iSeconds)
{
    m_iResizeStep = m_iSecsPerPixel > 0 ? iSeconds / m_iSecsPerPixel : 0;
}

void TimeScheduleDayScene::SetModified(bool bModified)
{
    if (bModified == m_bModified)
        return;
    m_bModified = bModified;
    emit SignalSetSaveBtnEnable(bModified);
}

void TimeScheduleDayScene::SetSelected(bool bSelected)
{
    if (bSelected == m_bSelected)
        return;
    m_bSelected = bSelected;
    update();
}

void TimeScheduleDayScene::SetSelectedItemType(TimeScheduleData::ScheduleItemType eType)
{
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* segment = dynamic_cast<TimeScheduleItem*>(item)) {
            // Only the first selected segment changes, even when several are selected.
            segment->SetItemType(eType);
            return;
        }
    }
}

void TimeScheduleDayScene::OnTimeItemSelectChange()
{
    bool bAny = false;
    for (QGraphicsItem* item : selectedItems())
        bAny = bAny || dynamic_cast<TimeScheduleItem*>(item) != nullptr;
    emit SignalScenceSelect(bAny);
}

void TimeScheduleDayScene::OnTypeChange(TimeScheduleData::ScheduleItemType eType)
{
    // Applies to segments drawn from now on; existing ones keep their type.
    m_eItemType = eType;
}

void TimeScheduleDayScene::OnTimeItemModify()
{
    SetModified(true);
}

void TimeScheduleDayScene::OnDeleteSelectItem()
{
    // The delete request reaches the scene of each day, so the current-day flag decides which one
    // acts.
    if (!m_bSelected)
        return;
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* segment = dynamic_cast<TimeScheduleItem*>(item)) {
            removeItem(segment);
            delete segment;
        }
    }
    SetModified(true);
    emit SignalTimeItemDeleteSelect();
}

void TimeScheduleDayScene::OnTimeItemChangeInScene(QTime timeStart, QTime timeStop, QPoint ptMouse,
                                                   TimeScheduleData::ScheduleItemType itemType)
{
    // Remembered before the signal goes on, because the times typed in reply are applied to this
    // segment.
    if (auto* item = qobject_cast<TimeScheduleItem*>(sender()))
        m_pLastItem = item;
    emit SignalTimeItemChange(timeStart, timeStop, ptMouse, itemType);
}

void TimeScheduleDayScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    qDebug() << "TimeScheduleDayScene::mousePressEvent";
    // The base runs first so that a press on a segment can select it; an empty selection
    // afterwards means the press may start a drawing. The segment itself is created on the first
    // move, so a plain click adds nothing.
    QGraphicsScene::mousePressEvent(event);
    if (selectedItems().isEmpty() && !m_bDrawing && TimeItems().size() != m_iMaxItemCount) {
        m_bDrawing = true;
        m_ptPress = event->scenePos();
    }
}

QPointF TimeScheduleDayScene::LimitDrawPoint(const QPointF& pt) const
{
    QPointF result = pt;
    // The drawn segment may not pass the right edge of the one before it or the left edge of the
    // one after it. If it is not in the list, only the scene bounds apply.
    const std::vector<TimeScheduleItem*> items = TimeScheduleItem::SortedItems(this);
    const auto it = std::find(items.begin(), items.end(), m_pDrawingItem.data());
    if (it != items.end()) {
        if (it != items.begin()) {
            const TimeScheduleItem* prev = *(it - 1);
            const qreal edge = prev->x() + prev->GetWidth();
            if (edge > result.x())
                result.setX(edge);
        }
        if (it + 1 != items.end()) {
            const TimeScheduleItem* next = *(it + 1);
            if (result.x() > next->x())
                result.setX(next->x());
        }
    }
    if (result.x() > m_rcScene.right())
        result.setX(m_rcScene.right());
    else if (result.x() < m_rcScene.left())
        result.setX(m_rcScene.left());
    return result;
}

void TimeScheduleDayScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (!m_bDrawing)
        return;
    // The segment must be in the scene before LimitDrawPoint runs, because its neighbours are
    // found from its place in the list.
    if (!m_pDrawingItem) {
        RegisterTimeScheduleItemType();
        m_pDrawingItem = CreateItem(m_eItemType);
        m_pDrawingItem->SetGeometry(static_cast<int>(m_ptPress.x()), 1, QTime(), QTime(), false);
    }
    const QPointF limited = LimitDrawPoint(event->scenePos());
    int d = static_cast<int>(limited.x() - m_ptPress.x());
    int x0 = static_cast<int>(m_ptPress.x());
    // A drag to the left moves the origin: pressed at 200 with the pointer at 150, d is -50, so x0
    // becomes 150 and the width 50.
    if (d < 0) {
        x0 += d;
        d = -d;
    }
    m_pDrawingItem->SetGeometry(x0, std::max(d, 1), QTime(), QTime(), false);
    SetModified(true);
}

void TimeScheduleDayScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_bDrawing = false;
    // Only the pointer is dropped; the segment stays in the scene, and the next drawing creates
    // another.
    m_pDrawingItem = nullptr;
    QGraphicsScene::mouseReleaseEvent(event);
}

} // namespace Doorward
