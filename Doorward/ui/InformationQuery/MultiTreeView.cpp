#include "ui/InformationQuery/MultiTreeView.h"

#include <QChildEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace Doorward {

CMultiTreeView::CMultiTreeView(QWidget* parent) : TesselGUIToolkit::CTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
}

CMultiTreeView::~CMultiTreeView() = default;

void CMultiTreeView::ClearSelectedIndexes()
{
    m_listSelectedIndex.clear();
}

void CMultiTreeView::AppendSelectedIndex(const QModelIndex& index)
{
    m_listSelectedIndex.append(index);
}

QList<QModelIndex> CMultiTreeView::GetSelectedIndexes()
{
    m_listSelectedIndex = selectionModel() ? selectionModel()->selectedRows(0) : QList<QModelIndex>();
    return m_listSelectedIndex;
}

void CMultiTreeView::SetSortMode(bool enable, int mode)
{
    if (mode == 0) {
        setSortingEnabled(enable);
        return;
    }
    if (mode != 1)
        return;
    header()->setSortIndicatorShown(enable);
    header()->setSectionsClickable(enable);
    if (!enable)
        return;
    sortByColumn(header()->sortIndicatorSection(), header()->sortIndicatorOrder());
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &CMultiTreeView::OnsortIndicatorChanged,
            Qt::UniqueConnection);
    if (model())
        model()->sort(1, Qt::AscendingOrder);
}

void CMultiTreeView::SetColumnVisible(int column, bool visible)
{
    if (visible)
        showColumn(column);
    else
        hideColumn(column);
}

void CMultiTreeView::OnsortIndicatorChanged(int column, Qt::SortOrder order)
{
    // The first column holds the row numbers and keeps its order.
    if (column == 0) {
        header()->setSortIndicatorShown(false);
        return;
    }
    header()->setSortIndicatorShown(true);
    if (model())
        model()->sort(column, order);
}

void CMultiTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
}

void CMultiTreeView::keyPressEvent(QKeyEvent* event)
{
    QTreeView::keyPressEvent(event);
}

bool CMultiTreeView::viewportEvent(QEvent* event)
{
    // Cell editors are children of the viewport; they are polished once, when first shown,
    // whether opened by an edit trigger or as persistent editors.
    if (event->type() == QEvent::ChildPolished)
        WatchEditor(static_cast<QChildEvent*>(event)->child());
    return TesselGUIToolkit::CTableView::viewportEvent(event);
}

void CMultiTreeView::WatchEditor(QObject* child)
{
    if (!child || !child->isWidgetType())
        return;
    QList<QLineEdit*> edits = child->findChildren<QLineEdit*>();
    if (auto* edit = qobject_cast<QLineEdit*>(child))
        edits.prepend(edit);
    for (QLineEdit* edit : edits)
        connect(edit, &QLineEdit::textChanged, this, &CMultiTreeView::SignalTextChanged, Qt::UniqueConnection);
}

} // namespace Doorward
