#pragma once

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QAbstractProxyModel;
class QLabel;
class QSortFilterProxyModel;
class QToolButton;

namespace TesselGUIToolkit {

class CTableView;

// A table that cuts its model's rows into pages of m_nRowsPerPage rows, after sorting them all.
class CMultiPageTableView : public QWidget {
    Q_OBJECT

public:
    explicit CMultiPageTableView(QWidget* parent = nullptr);
    ~CMultiPageTableView() override;

    // Rows a page shows.
    int m_nRowsPerPage = 200;

    void SetModel(QAbstractItemModel* model);
    CTableView* GetTableView() const;
    // Role 0 sorts by the display text, 256 by Qt::UserRole.
    void SetSortingEnabled(bool enabled, int role = 0);
    // Sorts all rows by the column (with the sort role set) and shows the order in the header.
    void SortByColumn(int column, Qt::SortOrder order);
    // Recomputes the pages after rows changed.
    void UpdatePage();
    // Shows the current page.
    void DoPaging();
    void SetCurrentPage(int page);
    int GetCurrentPage() const;
    int GetPageCount() const;
    // Through every proxy down to the bottom-most source model.
    QModelIndex MapToSourceIndex(const QModelIndex& index) const;

signals:
    void SignalClicked(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role);
    void SignalSelectionChanged();
    // Before the click sorts, so a listener can still choose the sort role.
    void SignalTableHeaderClicked(int column);

private:
    void RefreshFooter();

    CTableView* m_pView = nullptr;
    QSortFilterProxyModel* m_pSortProxy = nullptr;
    QSortFilterProxyModel* m_pPageProxy = nullptr;
    QLabel* m_pPageLabel = nullptr;
    QToolButton* m_pPrevBtn = nullptr;
    QToolButton* m_pNextBtn = nullptr;
    int m_nCurrentPage = 1;
    bool m_bSortingEnabled = false;
};

} // namespace TesselGUIToolkit
