#include "controller/Auxiliary/SortFilterModel.h"

namespace Doorward {

CSortFilterModel::CSortFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::dataChanged, this, &CSortFilterModel::OnDataChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CSortFilterModel::OnRowsRemoved);
    connect(this, &QAbstractItemModel::rowsInserted, this, &CSortFilterModel::OnRowsRemoved);
}

CSortFilterModel::~CSortFilterModel() = default;

void CSortFilterModel::SetUnsortableColumns(const QList<int>& columns)
{
    m_lstUnsortableColumns = columns;
}
void CSortFilterModel::SetUnfilteredColumns(const QList<int>& columns)
{
    m_lstUnfilteredColumns = columns;
}

void CSortFilterModel::sort(int column, Qt::SortOrder order)
{
    if (m_lstUnsortableColumns.contains(column)) {
        emit SignalSortIndicatorShown(false);
        return;
    }
    emit SignalSortIndicatorShown(true);
    QSortFilterProxyModel::sort(column, order);
    emit SignalSort();
}

bool CSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QRegExp regExp = filterRegExp();
    if (regExp.isEmpty())
        return true;
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    const int key = filterKeyColumn();
    if (key != -1) {
        const QModelIndex index = source->index(sourceRow, key, sourceParent);
        if (!index.isValid())
            return true;
        const QVariant data = index.data(filterRole());
        if (!data.isValid() || m_lstUnfilteredColumns.contains(key))
            return true;
        return data.toString().contains(regExp);
    }
    const int columns = source->columnCount(sourceParent);
    bool anyData = false;
    for (int c = 0; c < columns && !anyData; ++c) {
        if (!m_lstUnfilteredColumns.contains(c))
            anyData = source->index(sourceRow, c, sourceParent).data(filterRole()).isValid();
    }
    if (!anyData)
        return false;
    for (int c = 0; c < columns; ++c) {
        if (m_lstUnfilteredColumns.contains(c))
            continue;
        if (source->index(sourceRow, c, sourceParent).data(filterRole()).toString().contains(regExp))
            return true;
    }
    return false;
}

int CSortFilterModel::CheckedRows() const
{
    int count = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ++count;
    }
    return count;
}

void CSortFilterModel::OnDataChanged(const QModelIndex& topLeft)
{
    if (rowCount() == 0)
        emit SignalCheckNumber(0);
    if (topLeft.data(Qt::CheckStateRole).isValid())
        emit SignalCheckNumber(CheckedRows());
}

void CSortFilterModel::OnRowsRemoved()
{
    if (rowCount() == 0)
        emit SignalCheckNumber(0);
    if (index(0, 0).data(Qt::CheckStateRole).isValid())
        emit SignalCheckNumber(CheckedRows());
}

} // namespace Doorward
