#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <QGraphicsScene>
#include <QPoint>
#include <QPointer>
#include <QTime>

#include <vector>

namespace TesselGUIToolkit {

class ScheduleTimeItem;

// One day of the week editor: a thin bar holding the day's time segments. It keeps the
// segments apart: a reversed segment (end not after start), an invalid time or one that
// overlaps another segment is refused, whether added, typed or drawn.
class ScheduleDayScene : public QGraphicsScene {
    Q_OBJECT

public:
    ScheduleDayScene(qreal x, qreal y, qreal width, qreal height, QObject* parent = nullptr);
    ~ScheduleDayScene() override;

    void SetEnableEdit(bool bEnable);
    bool IsEnableEdit() const { return m_bEnableEdit; }
    // While filtered the scene ignores the mouse altogether (a read-only display).
    void SetFilter(bool bFilter) { m_bFilter = bFilter; }
    bool IsFilter() const { return m_bFilter; }

    // Adds a segment; false (and nothing added) when it is reversed, invalid or overlaps, or
    // when the day already holds its most segments.
    bool AddTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type, int value);
    // The most segments the operator can put on the day (0: no limit). Loading is not limited,
    // so that a stored day shows every segment it holds.
    void SetMaxTimeItems(int nMax) { m_nMaxTimeItems = nMax; }
    int GetMaxTimeItems() const { return m_nMaxTimeItems; }
    bool IsFull() const;
    // Changes the last selected segment to the typed times. A refusal is told in a notice at
    // the bottom right of the screen over `parent` and changes nothing.
    bool ModifyTimeItemLastSelect(const QTime& start, const QTime& end, QWidget* parent, int value);
    // Why a segment would be refused, or an empty text when it fits (ignoring `self`).
    QString CheckTimes(const QTime& start, const QTime& end, const ScheduleTimeItem* self) const;

    void SetModify(bool bModify) { m_bModify = bModify; }
    bool IsModify() const { return m_bModify; }
    void SetSelected(bool bSelected) { m_bSelectedMark = bSelected; }
    bool IsSelected() const { return m_bSelectedMark; }

    // The segments in time order.
    std::vector<ScheduleData> GetTimeItems() const;
    void LoadTimeItems(const std::vector<ScheduleData>& items);
    void ClearTimeItems();
    // The kind a segment drawn with the mouse gets (open until changed).
    void SetDrawType(ScheduleData::ScheduleItemType type) { m_eDrawType = type; }
    ScheduleData::ScheduleItemType GetDrawType() const { return m_eDrawType; }
    // Gives the last selected segment this kind; false when none is selected or editing is off.
    bool SetSelectItemType(ScheduleData::ScheduleItemType type);
    ScheduleTimeItem* LastSelectItem() const;
    bool HasSelection() const;
    void ClearSelectItem();

public slots:
    void DeleteSelectItem();

signals:
    void SignalTimeItemChange(QTime start, QTime end, QPoint globalPos);
    void SignalScenceSelect(bool bSelected);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void OnSelectionChanged();
    std::vector<ScheduleTimeItem*> Items() const;
    bool InsertTimeItem(const QTime& start, const QTime& end, ScheduleData::ScheduleItemType type, int value);

    bool m_bEnableEdit = true;
    bool m_bFilter = false;
    bool m_bModify = false;
    bool m_bSelectedMark = false;
    bool m_bDrawing = false;
    int m_nMaxTimeItems = 0;
    ScheduleData::ScheduleItemType m_eDrawType = ScheduleData::kItemTypeOpen;
    qreal m_dPressX = 0;
    // Checked against the scene's items on every use, so a deleted segment is never reached.
    ScheduleTimeItem* m_pLastSelect = nullptr;
};

} // namespace TesselGUIToolkit
