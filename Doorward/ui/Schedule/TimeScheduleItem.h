#pragma once

#include "ui/Schedule/TimeScheduleData.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPoint>
#include <QTime>

#include <vector>

namespace Doorward {

class TimeScheduleDayScene;

// One segment of a day bar of the module's own week editor: a bar in its mode's colour that
// maps its pixels to whole minutes, keeps clear of its neighbours and reports every press and
// change with its times.
class TimeScheduleItem : public QGraphicsObject {
    Q_OBJECT

public:
    TimeScheduleItem(int iMoveStep, int iResizeStep, TimeScheduleDayScene* pScene);
    ~TimeScheduleItem() override;

    void SetGeometry(int x, int iWidth, const QTime& tmStart, const QTime& tmStop, bool bNotify);
    void GetGeometry(QTime& tmStart, QTime& tmStop) const;
    int GetWidth() const { return m_iWidth; }
    void SetEnableEdit(bool bEnable);
    bool IsEnableEdit() const { return m_bEnableEdit; }
    void SetItemType(TimeScheduleData::ScheduleItemType eType);
    TimeScheduleData::ScheduleItemType GetItemType() const { return m_eItemType; }
    int GetMoveStep() const { return m_iMoveStep; }
    int GetResizeStep() const { return m_iResizeStep; }
    int GetResizeEdge() const { return m_iResizeEdge; }

    QTime PosToTime(int x) const;
    Qt::CursorShape GetCursorShape(const QPointF& ptItem);
    QPointF LimitMoveOffset(const QPointF& ptOffset) const;
    QPointF LimitResizeOffset(const QPointF& ptOffset);
    void AdjustTimeToNeighbours();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The fill colour of a mode; values without a text get one fallback colour.
    static QColor ColorOfType(int type);
    // The scene's segments ordered by x, left to right.
    static std::vector<TimeScheduleItem*> SortedItems(const QGraphicsScene* pScene);

signals:
    void SignalTimeItemChange(QTime timeStart, QTime timeStop, QPoint ptMouse,
                              Doorward::TimeScheduleData::ScheduleItemType itemType);
    void SignalTimeItemModify();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF ItemRect() const;
    void Neighbours(TimeScheduleItem*& pPrev, TimeScheduleItem*& pNext) const;
    void SetViewsCursor(const QCursor* pCursor);
    static int StepCount(int dx, int iStep);

    QRectF m_rcScene;
    int m_iWidth = 0;
    bool m_bMoving = false;
    QPointF m_ptMovePress;
    bool m_bResizing = false;
    QPointF m_ptResizePress;
    int m_iResizeEdge = 0;
    QPointF m_ptStartPos;
    int m_iStartWidth = 0;
    TimeScheduleDayScene* m_pScene = nullptr;
    bool m_bEnableEdit = true;
    TimeScheduleData::ScheduleItemType m_eItemType = TimeScheduleData::SwingCardAndPasswordType;
    int m_iMoveStep = 1;
    int m_iResizeStep = 1;
    QTime m_tmStart;
    QTime m_tmStop;
};

} // namespace Doorward
