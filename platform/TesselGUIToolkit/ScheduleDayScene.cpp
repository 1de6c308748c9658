#include "TesselGUIToolkit/ScheduleDayScene.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>

namespace TesselGUIToolkit {

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("ScheduleDayScene", text);
}
} // namespace

ScheduleDayScene::ScheduleDayScene(qreal x, qreal y, qreal width, qreal height, QObject* parent)
    : QGraphicsScene(x, y, width, height, parent)
{
    connect(this, &QGraphicsScene::selectionChanged, this, &ScheduleDayScene::OnSelectionChanged);
}

ScheduleDayScene::~ScheduleDayScene()
{
    // Items go with the base; no selection notice should reach the owner from a dying scene.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &ScheduleDayScene::OnSelectionChanged);
}

void ScheduleDayScene::SetEnableEdit(bool bEnable)
{
    m_bEnableEdit = bEnable;
    m_bDrawing = false;
}

std::vector<ScheduleTimeItem*> ScheduleDayScene::Items() const
{
    std::vector<ScheduleTimeItem*> out;
    for (QGraphicsItem* item : items()) {
        if (item->type() == ScheduleTimeItem::Type)
            out.push_back(static_cast<ScheduleTimeItem*>(item));
    }
    std::sort(out.begin(), out.end(),
              [](const ScheduleTimeItem* a, const ScheduleTimeItem* b) { return a->GetStart() < b->GetStart(); });
    return out;
}

ScheduleTimeItem* ScheduleDayScene::LastSelectItem() const
{
    const auto all = Items();
    return std::find(all.begin(), all.end(), m_pLastSelect) != all.end() ? m_pLastSelect : nullptr;
}

QString ScheduleDayScene::CheckTimes(const QTime& start, const QTime& end, const ScheduleTimeItem* self) const
{
    if (!start.isValid() || !end.isValid())
        return Tr("The time is invalid.");
    if (end <= start)
        return Tr("The end time must be later than the start time.");
    for (const ScheduleTimeItem* item : Items()) {
        if (item == self)
            continue;
        // Segments that only touch (one ends where the next starts) do not overlap.
        if (start < item->GetEnd() && item->GetStart() < end)
            return Tr("Time segments cannot overlap.");
    }
    return QString();
}

bool ScheduleDayScene::IsFull() const
{
    return m_nMaxTimeItems > 0 && static_cast<int>(Items().size()) >= m_nMaxTimeItems;
}

bool ScheduleDayScene::AddTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type, int value)
{
    return !IsFull() && InsertTimeItem(start, end, type, value);
}

bool ScheduleDayScene::InsertTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type,
                                      int value)
{
    if (!CheckTimes(start, end, nullptr).isEmpty())
        return false;
    addItem(new ScheduleTimeItem(start, end, type, value, sceneRect().width(), sceneRect().height()));
    return true;
}

bool ScheduleDayScene::ModifyTimeItemLastSelect(const QTime& start, const QTime& end, QWidget* parent, int)
{
    ScheduleTimeItem* item = LastSelectItem();
    if (!item || !m_bEnableEdit)
        return false;
    const QString why = CheckTimes(start, end, item);
    if (!why.isEmpty()) {
        CInformationDlg::ShowInformationAtScreenRightBottom(why, parent, false, false, false);
        return false;
    }
    item->SetTimes(start, end);
    m_bModify = true;
    return true;
}

std::vector<ScheduleData> ScheduleDayScene::GetTimeItems() const
{
    std::vector<ScheduleData> out;
    for (const ScheduleTimeItem* item : Items())
        out.push_back(item->ToData());
    return out;
}

void ScheduleDayScene::LoadTimeItems(const std::vector<ScheduleData>& items)
{
    ClearTimeItems();
    for (const ScheduleData& data : items)
        InsertTimeItem(data.timeStart, data.timeEnd, data.enumType, data.nValue);
}

void ScheduleDayScene::ClearTimeItems()
{
    const auto all = Items();
    for (ScheduleTimeItem* item : all) {
        removeItem(item);
        delete item;
    }
    m_pLastSelect = nullptr;
}

bool ScheduleDayScene::SetSelectItemType(ScheduleData::ScheduleItemType type)
{
    ScheduleTimeItem* item = LastSelectItem();
    if (!item || !m_bEnableEdit || m_bFilter)
        return false;
    if (item->GetItemType() != type) {
        item->SetItemType(type);
        m_bModify = true;
    }
    return true;
}

bool ScheduleDayScene::HasSelection() const
{
    return !selectedItems().isEmpty();
}

void ScheduleDayScene::ClearSelectItem()
{
    clearSelection();
}

void ScheduleDayScene::DeleteSelectItem()
{
    if (!m_bEnableEdit)
        return;
    const auto selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (item->type() != ScheduleTimeItem::Type)
            continue;
        removeItem(item);
        if (item == m_pLastSelect)
            m_pLastSelect = nullptr;
        delete item;
        m_bModify = true;
    }
}

void ScheduleDayScene::OnSelectionChanged()
{
    const auto selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (item->type() == ScheduleTimeItem::Type)
            m_pLastSelect = static_cast<ScheduleTimeItem*>(item);
    }
    emit SignalScenceSelect(!selected.isEmpty());
}

void ScheduleDayScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_bFilter) {
        event->accept();
        return;
    }
    QGraphicsScene::mousePressEvent(event);
    if (ScheduleTimeItem* item = LastSelectItem(); item && item->isSelected()) {
        emit SignalTimeItemChange(item->GetStart(), item->GetEnd(), event->screenPos());
        return;
    }
    if (m_bEnableEdit && selectedItems().isEmpty() && event->button() == Qt::LeftButton) {
        m_bDrawing = true;
        m_dPressX = event->scenePos().x();
    }
}

void ScheduleDayScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_bFilter) {
        event->accept();
        return;
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void ScheduleDayScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // A double click is two presses to this editor; the base would not report the second one.
    mousePressEvent(event);
}

void ScheduleDayScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_bFilter) {
        event->accept();
        return;
    }
    QGraphicsScene::mouseReleaseEvent(event);
    if (!m_bDrawing)
        return;
    m_bDrawing = false;
    if (IsFull()) {
        const QList<QGraphicsView*> shown = views();
        CInformationDlg::ShowInformationAtScreenRightBottom(
            Tr("A day can hold at most %1 time segments.").arg(m_nMaxTimeItems),
            shown.isEmpty() ? nullptr : shown.first(), false, false, false);
        return;
    }
    const qreal width = sceneRect().width();
    const qreal left = std::clamp(std::min(m_dPressX, event->scenePos().x()), 0.0, width);
    const qreal right = std::clamp(std::max(m_dPressX, event->scenePos().x()), 0.0, width);
    QTime start = ScheduleTimeItem::XToTime(left, width);
    QTime end = ScheduleTimeItem::XToTime(right, width);
    // A drawn segment is cut back to the free gap around the press instead of being refused.
    const QTime press = ScheduleTimeItem::XToTime(m_dPressX, width);
    for (const ScheduleTimeItem* item : Items()) {
        if (item->GetEnd() <= press && item->GetEnd() > start)
            start = item->GetEnd();
        if (item->GetStart() > press && item->GetStart() < end)
            end = item->GetStart();
    }
    if (AddTimeItem(start, end, m_eDrawType, 0))
        m_bModify = true;
}

} // namespace TesselGUIToolkit
