/*
 * Turns mouse drags on the organisation tree into move requests. The press remembers the row under
 * the cursor, a long enough move starts a drag carrying only a marker format, and the drop checks
 * the pair of rows and emits SignalDragItems. The tree moves no rows here; that is left to whoever
 * receives the signal.
 */
#include "ui/Personel/OrgnizationTreeview.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

namespace Doorward {

COrgnizationTreeview::COrgnizationTreeview(QWidget* parent) : Viewhub::CExpandTreeView(parent)
{
    setObjectName(QStringLiteral("m_pOrgniztionTree"));
    header()->hide();
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
}

bool COrgnizationTreeview::IsDropAccepted(const QModelIndex& source, const QModelIndex& target)
{
    if (!source.isValid() || !target.isValid() || source.model() != target.model())
        return false;
    // A row already sits under its parent, so that drop would change nothing.
    if (target == source || target == source.parent())
        return false;
    // Refuses a move into the source's own subtree, which would make a cycle. With A > B > C,
    // dropping A on C walks C, B, A and fails, while C on A passes.
    for (QModelIndex up = target; up.isValid(); up = up.parent()) {
        if (up == source)
            return false;
    }
    return true;
}

void COrgnizationTreeview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_ptPress = event->pos();
        m_indexDragSource = indexAt(m_ptPress);
    }
    Viewhub::CExpandTreeView::mousePressEvent(event);
}

void COrgnizationTreeview::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragEnabled() || !(event->buttons() & Qt::LeftButton) ||
        (event->pos() - m_ptPress).manhattanLength() < QApplication::startDragDistance())
        return;
    const QModelIndex index = indexAt(m_ptPress);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsDragEnabled))
        return;
    auto* mime = new QMimeData;
    // The payload stays empty because the source row is kept in m_indexDragSource.
    mime->setData(m_strDragFormat, QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QModelIndex over = indexAt(event->pos());
    drag->setPixmap(QPixmap(IsDropAccepted(index, over)
                                ? QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Orgnazation.png")
                                : QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/OrgnazationDis.png")));
    // Blocks until the drag ends, so dropEvent runs inside this call.
    drag->exec(Qt::MoveAction);
}

void COrgnizationTreeview::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(m_strDragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void COrgnizationTreeview::dragMoveEvent(QDragMoveEvent* event)
{
    // Checks the format only; dropEvent judges the target row.
    if (event->mimeData()->hasFormat(m_strDragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void COrgnizationTreeview::dropEvent(QDropEvent* event)
{
    // Another widget's drag would not match the row remembered here.
    if (!event->mimeData()->hasFormat(m_strDragFormat) || event->source() != this) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->pos());
    if (!IsDropAccepted(m_indexDragSource, target)) {
        event->ignore();
        return;
    }
    expand(target);
    event->acceptProposedAction();
    emit SignalDragItems(m_indexDragSource, target);
}

} // namespace Doorward
