#pragma once

#include <QList>
#include <QSortFilterProxyModel>

namespace Doorward {

// A sort and filter proxy that can leave chosen columns out of the text filter, refuse sorting
// on chosen columns (telling the view whether to show the sort indicator) and announce how many
// visible rows are checked.
class CSortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CSortFilterModel(QObject* parent = nullptr);
    ~CSortFilterModel() override;

    void SetUnsortableColumns(const QList<int>& columns);
    void SetUnfilteredColumns(const QList<int>& columns);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void SignalSort();
    void SignalCheckNumber(int iNum);
    void SignalSortIndicatorShown(bool shown);

public slots:
    void OnDataChanged(const QModelIndex& topLeft);
    void OnRowsRemoved();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int CheckedRows() const;

    QList<int> m_lstUnsortableColumns;
    QList<int> m_lstUnfilteredColumns;
};

} // namespace Doorward
