#include "Viewhub/ExpandTreeView.h"

namespace Viewhub {

CExpandTreeView::CExpandTreeView(QWidget* parent) : TesselGUIToolkit::CTreeView(parent) {}

void CExpandTreeView::setModel(QAbstractItemModel* model)
{
    TesselGUIToolkit::CTreeView::setModel(model);
    if (m_bAutoExpand)
        expandAll();
}

void CExpandTreeView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    TesselGUIToolkit::CTreeView::rowsInserted(parent, start, end);
    if (!m_bAutoExpand)
        return;
    // Open the path down to the new rows, and whatever the new rows already hold.
    for (QModelIndex node = parent; node.isValid(); node = node.parent())
        expand(node);
    for (int row = start; row <= end; ++row)
        ExpandAll(model()->index(row, 0, parent));
}

} // namespace Viewhub
