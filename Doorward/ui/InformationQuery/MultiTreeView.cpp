#include "ui/InformationQuery/MultiTreeView.h"

#include <QHeaderView>

namespace Doorward {

CMultiTreeView::CMultiTreeView(QWidget* parent) : TesselGUIToolkit::CTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

CMultiTreeView::~CMultiTreeView() = default;

void CMultiTreeView::SetSortMode(bool enable, int mode)
{
    if (mode == 0) {
        setSortingEnabled(enable);
        return;
    }
    if (mode == 1) {
        header()->setSortIndicatorShown(enable);
        header()->setSectionsClickable(true);
        disconnect(header(), &QHeaderView::sortIndicatorChanged, this, &CMultiTreeView::OnSortIndicatorChanged);
        if (enable)
            connect(header(), &QHeaderView::sortIndicatorChanged, this, &CMultiTreeView::OnSortIndicatorChanged);
    }
}

void CMultiTreeView::OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    if (model())
        model()->sort(column, order);
}

QModelIndexList CMultiTreeView::GetSelectedIndexes()
{
    m_lstSelected = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
    return m_lstSelected;
}

void CMultiTreeView::ClearSelectedIndexes()
{
    m_lstSelected.clear();
}

} // namespace Doorward
