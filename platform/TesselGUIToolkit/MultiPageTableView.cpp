/*
 * Shows a model as a sorted, paged table by stacking two proxies under one view: the sort proxy
 * orders all rows, and the page proxy on top of it lets through the rows of the current page. A
 * page is thus a window into the order of the whole model. The page proxy reads the page number
 * and page size from the owning widget, so a change of either needs DoPaging to rerun the filter.
 * Page changes, sorts and SetModel all end in DoPaging, which also refreshes the footer.
 */
#include "TesselGUIToolkit/MultiPageTableView.h"

#include "TesselGUIToolkit/SortKeys.h"
#include "TesselGUIToolkit/TableView.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

namespace {

// Keeps the rows of one page of its (sorted) source.
class CPageProxy : public QSortFilterProxyModel {
public:
    explicit CPageProxy(CMultiPageTableView* owner) : QSortFilterProxyModel(owner), m_pOwner(owner) {}
    void Refresh() { invalidateFilter(); }

protected:
    // sourceRow is a position in the sort proxy, so the window is cut after sorting. Page 2 with
    // 200 rows a page gives first = 200 and accepts rows 200 to 399.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        if (sourceParent.isValid())
            return true;
        // A page size of 0 or less counts as 1, as in GetPageCount, so both agree on where pages
        // begin.
        const int per = qMax(1, m_pOwner->m_nRowsPerPage);
        const int first = (m_pOwner->GetCurrentPage() - 1) * per;
        return sourceRow >= first && sourceRow < first + per;
    }

private:
    CMultiPageTableView* m_pOwner;
};

// Sorts all rows of its source, on keys asked of the source once per row (see CSortKeys).
class CSortProxy : public QSortFilterProxyModel {
public:
    explicit CSortProxy(QObject* parent) : QSortFilterProxyModel(parent), m_keys(this) {}

    void setSourceModel(QAbstractItemModel* model) override
    {
        // Attached first, because the base call may already compare rows of the new model.
        m_keys.Attach(model);
        QSortFilterProxyModel::setSourceModel(model);
    }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        // The sort role may have changed since the keys were read, so each explicit sort starts
        // from fresh ones.
        m_keys.Forget();
        QSortFilterProxyModel::sort(column, order);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // A negative result means the keys give no verdict and Qt's own comparison decides; 1
        // means less, 0 not less.
        const int less = m_keys.Less(left, right);
        return less < 0 ? QSortFilterProxyModel::lessThan(left, right) : less == 1;
    }

private:
    CSortKeys m_keys;
};

} // namespace

CMultiPageTableView::CMultiPageTableView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pView = new CTableView(this);
    layout->addWidget(m_pView, 1);
    auto* footer = new QHBoxLayout;
    m_pPrevBtn = new QToolButton(this);
    m_pPrevBtn->setText(QStringLiteral("<"));
    m_pNextBtn = new QToolButton(this);
    m_pNextBtn->setText(QStringLiteral(">"));
    m_pPageLabel = new QLabel(this);
    footer->addStretch(1);
    footer->addWidget(m_pPrevBtn);
    footer->addWidget(m_pPageLabel);
    footer->addWidget(m_pNextBtn);
    layout->addLayout(footer);

    m_pSortProxy = new CSortProxy(this);
    m_pPageProxy = new CPageProxy(this);
    m_pPageProxy->setSourceModel(m_pSortProxy);
    m_pView->setModel(m_pPageProxy);
    m_pView->header()->setSectionsClickable(true);

    connect(m_pPrevBtn, &QToolButton::clicked, this, [this] { SetCurrentPage(m_nCurrentPage - 1); });
    connect(m_pNextBtn, &QToolButton::clicked, this, [this] { SetCurrentPage(m_nCurrentPage + 1); });
    connect(m_pView, qOverload<const QModelIndex&, CItemDataRole>(&CAbstractItemView::SignalClicked), this,
            &CMultiPageTableView::SignalClicked);
    // Connected after setModel, which gives the view a new selection model. SetModel later swaps
    // only the sort proxy's source, so this connection survives it.
    connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMultiPageTableView::SignalSelectionChanged);
    connect(m_pView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        emit SignalTableHeaderClicked(column);
        if (m_bSortingEnabled) {
            // The header has already flipped its indicator when it reports the click, so the order
            // read here is the new one.
            m_pSortProxy->sort(column, m_pView->header()->sortIndicatorOrder());
            DoPaging();
        }
    });
    RefreshFooter();
}

CMultiPageTableView::~CMultiPageTableView() = default;

void CMultiPageTableView::SetModel(QAbstractItemModel* model)
{
    m_pSortProxy->setSourceModel(model);
    m_nCurrentPage = 1;
    UpdatePage();
}

CTableView* CMultiPageTableView::GetTableView() const
{
    return m_pView;
}

void CMultiPageTableView::SetSortingEnabled(bool enabled, int role)
{
    m_pSortProxy->setSortRole(role == 0 ? Qt::DisplayRole : role);
    m_pView->header()->setSortIndicatorShown(enabled);
    // Sorting runs on the sort proxy, over all rows, before paging; the view itself never
    // sorts the page proxy.
    m_bSortingEnabled = enabled;
}

void CMultiPageTableView::SortByColumn(int column, Qt::SortOrder order)
{
    // Moving the indicator does not count as a header click, so the sort is run explicitly, even
    // while sorting by clicks is off.
    m_pView->header()->setSortIndicator(column, order);
    m_pSortProxy->sort(column, order);
    DoPaging();
}

void CMultiPageTableView::UpdatePage()
{
    // The page may have vanished with its rows: on page 3 with 250 rows left at 200 a page, the
    // count is 2 and page 2 is shown.
    m_nCurrentPage = qBound(1, m_nCurrentPage, GetPageCount());
    DoPaging();
}

void CMultiPageTableView::DoPaging()
{
    static_cast<CPageProxy*>(m_pPageProxy)->Refresh();
    RefreshFooter();
}

void CMultiPageTableView::SetCurrentPage(int page)
{
    const int bounded = qBound(1, page, GetPageCount());
    if (bounded == m_nCurrentPage)
        return;
    m_nCurrentPage = bounded;
    DoPaging();
}

int CMultiPageTableView::GetCurrentPage() const
{
    return m_nCurrentPage;
}

int CMultiPageTableView::GetPageCount() const
{
    const int rows = m_pSortProxy->sourceModel() ? m_pSortProxy->rowCount() : 0;
    const int per = qMax(1, m_nRowsPerPage);
    // Rounds up: 401 rows at 200 a page give (401 + 199) / 200 = 3. An empty or absent model still
    // has one page, which keeps the qBound ranges valid.
    return qMax(1, (rows + per - 1) / per);
}

QModelIndex CMultiPageTableView::MapToSourceIndex(const QModelIndex& index) const
{
    // Goes on through proxies the caller's own model may consist of. An invalid index comes back
    // invalid, and one that belongs to no proxy comes back unchanged.
    QModelIndex current = index;
    while (current.isValid()) {
        auto* proxy = qobject_cast<const QAbstractProxyModel*>(current.model());
        if (!proxy)
            break;
        current = proxy->mapToSource(current);
    }
    return current;
}

void CMultiPageTableView::RefreshFooter()
{
    m_pPageLabel->setText(QStringLiteral("%1/%2").arg(m_nCurrentPage).arg(GetPageCount()));
    m_pPrevBtn->setEnabled(m_nCurrentPage > 1);
    m_pNextBtn->setEnabled(m_nCurrentPage < GetPageCount());
}

} // namespace TesselGUIToolkit
