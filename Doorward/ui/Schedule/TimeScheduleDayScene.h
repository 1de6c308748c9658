#pragma once

#include "ui/Schedule/TimeScheduleData.h"

#include <QGraphicsScene>
#include <QPoint>
#include <QPointer>
#include <QTime>

class QWidget;

namespace Doorward {

class TimeScheduleItem;

// One day bar of the module's own week editor: owns the day's segments, maps times of day to
// x positions over its width, lets a segment be drawn over empty background, checks typed
// times and keeps the day's current-day and modified flags.
class TimeScheduleDayScene : public QGraphicsScene {
    Q_OBJECT

public:
    TimeScheduleDayScene(const QRectF& rcScene, QObject* parent);
    ~TimeScheduleDayScene() override;

    // Adds a segment for the span without any check; a span narrower than a pixel is dropped
    // (null returned).
    TimeScheduleItem* AddTimeItem(const QTime& tmStart, const QTime& tmStop, TimeScheduleData::ScheduleItemType eType);
    // Applies typed times to the segment shown last, after the checks; messages appear near parent.
    void ModifyTimeItemLastSelect(const QTime& tmStart, const QTime& tmStop, QWidget* parent);

    void SetEnableEdit(bool bEnable);
    void SetMaxItemCount(int iCount);
    int GetMaxItemCount() const { return m_iMaxItemCount; }
    void SetMoveStep(int iSeconds);
    void SetResizeStep(int iSeconds);
    int GetMoveStep() const { return m_iMoveStep; }
    int GetResizeStep() const { return m_iResizeStep; }
    int GetSecsPerPixel() const { return m_iSecsPerPixel; }
    void SetModified(bool bModified);
    bool IsModified() const { return m_bModified; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    void SetSelectedItemType(TimeScheduleData::ScheduleItemType eType);
    TimeScheduleData::ScheduleItemType GetItemType() const { return m_eItemType; }
    int TimeToPos(const QTime& tm) const;

    // The day's segments in the order they were added.
    QList<TimeScheduleItem*> TimeItems() const;
    TimeScheduleItem* GetLastItem() const { return m_pLastItem; }
    TimeScheduleItem* GetDrawingItem() const { return m_pDrawingItem; }

public slots:
    void OnTimeItemSelectChange();
    void OnTypeChange(Doorward::TimeScheduleData::ScheduleItemType eType);
    void OnTimeItemModify();
    void OnDeleteSelectItem();
    void OnTimeItemChangeInScene(QTime timeStart, QTime timeStop, QPoint ptMouse,
                                 Doorward::TimeScheduleData::ScheduleItemType itemType);

signals:
    void SignalTimeItemChange(QTime timeStart, QTime timeStop, QPoint ptMouse,
                              Doorward::TimeScheduleData::ScheduleItemType itemType);
    void SignalTimeItemDeleteSelect();
    void SignalSetSaveBtnEnable(bool bEnabled);
    void SignalScenceSelect(bool bSelected);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    TimeScheduleItem* CreateItem(TimeScheduleData::ScheduleItemType eType);
    QPointF LimitDrawPoint(const QPointF& pt) const;

    bool m_bDrawing = false;
    bool m_bEnableEdit = true;
    QRectF m_rcScene;
    // Guarded: a segment deleted or cleared from the scene leaves these null, not dangling.
    QPointer<TimeScheduleItem> m_pDrawingItem;
    QPointF m_ptPress;
    TimeScheduleData::ScheduleItemType m_eItemType = TimeScheduleData::SwingCardAndPasswordType;
    bool m_bSelected = false;
    bool m_bModified = false;
    int m_iMaxItemCount = 8;
    int m_iSecsPerPixel = 0;
    int m_iMoveStep = 0;
    int m_iResizeStep = 0;
    QPointer<TimeScheduleItem> m_pLastItem;
};

} // namespace Doorward
