#include "TesselGUIToolkit/MultiPageTableView.h"

#include "TesselGUIToolkit/TableView.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TesselGUIToolkit {

namespace {

// Keeps the rows of one page of its (sorted) source.
class CPageProxy : public QSortFilterProxyModel {
public:
    explicit CPageProxy(CMultiPageTableView* owner) : QSortFilterProxyModel(owner), m_pOwner(owner) {}
    void Refresh() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        if (sourceParent.isValid())
            return true;
        const int per = qMax(1, m_pOwner->m_nRowsPerPage);
        const int first = (m_pOwner->GetCurrentPage() - 1) * per;
        return sourceRow >= first && sourceRow < first + per;
    }

private:
    CMultiPageTableView* m_pOwner;
};

// Sorts all rows of its source. A sort over n rows compares them some n log n times; the key of
// a top-level row (its data in the sort column under the sort role) is asked of the source once
// and kept until the source reports a change, instead of twice for every compare through the
// model's virtual data(). Keys of the same kind are compared directly; any other pair, and rows
// under a parent, go the base class's way.
class CSortProxy : public QSortFilterProxyModel {
public:
    explicit CSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

    void setSourceModel(QAbstractItemModel* model) override
    {
        for (const QMetaObject::Connection& connection : m_connections)
            disconnect(connection);
        m_connections.clear();
        Forget();
        m_pSource = model;
        if (model) {
            // Connected before the base class connects its own handlers, so a change forgets the
            // keys before the base class sorts the changed rows in again.
            const auto forget = [this] { Forget(); };
            m_connections << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget)
                          << connect(model, &QAbstractItemModel::rowsInserted, this, forget)
                          << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget)
                          << connect(model, &QAbstractItemModel::rowsRemoved, this, forget)
                          << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forget)
                          << connect(model, &QAbstractItemModel::rowsMoved, this, forget)
                          << connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, forget)
                          << connect(model, &QAbstractItemModel::columnsInserted, this, forget)
                          << connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, forget)
                          << connect(model, &QAbstractItemModel::columnsRemoved, this, forget)
                          << connect(model, &QAbstractItemModel::columnsAboutToBeMoved, this, forget)
                          << connect(model, &QAbstractItemModel::columnsMoved, this, forget)
                          << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget)
                          << connect(model, &QAbstractItemModel::layoutChanged, this, forget)
                          << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget)
                          << connect(model, &QAbstractItemModel::modelReset, this, forget)
                          << connect(model, &QAbstractItemModel::dataChanged, this,
                                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                         ForgetRows(topLeft, bottomRight);
                                     })
                          << connect(model, &QObject::destroyed, this, [this] {
                                 m_pSource = nullptr;
                                 Forget();
                             });
        }
        QSortFilterProxyModel::setSourceModel(model);
    }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        // An asked-for sort reads every key afresh.
        Forget();
        QSortFilterProxyModel::sort(column, order);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        if (!Keeps(left) || !Keeps(right) || left.column() != right.column())
            return QSortFilterProxyModel::lessThan(left, right);
        const int role = sortRole();
        if (left.column() != m_nKeyColumn || role != m_nKeyRole) {
            Forget();
            m_nKeyColumn = left.column();
            m_nKeyRole = role;
        }
        const QVariant& a = Key(left);
        const QVariant& b = Key(right);
        const int typeA = a.userType();
        const int typeB = b.userType();
        // As the base class: a row without data sorts after every row with data.
        if (typeA == QMetaType::UnknownType)
            return false;
        if (typeB == QMetaType::UnknownType)
            return true;
        if (typeA == QMetaType::QString && typeB == QMetaType::QString) {
            const QString& x = *static_cast<const QString*>(a.constData());
            const QString& y = *static_cast<const QString*>(b.constData());
            return isSortLocaleAware() ? x.localeAwareCompare(y) < 0 : x.compare(y, sortCaseSensitivity()) < 0;
        }
        if (typeA == QMetaType::Int && typeB == QMetaType::Int)
            return *static_cast<const int*>(a.constData()) < *static_cast<const int*>(b.constData());
        return QSortFilterProxyModel::lessThan(left, right);
    }

private:
    bool Keeps(const QModelIndex& index) const
    {
        return index.isValid() && index.model() == m_pSource && !index.parent().isValid();
    }

    const QVariant& Key(const QModelIndex& index) const
    {
        const size_t row = static_cast<size_t>(index.row());
        if (row >= m_vecStamps.size()) {
            const size_t rows = std::max(row + 1, static_cast<size_t>(std::max(0, m_pSource->rowCount())));
            m_vecStamps.resize(rows, 0);
            m_vecKeys.resize(rows);
        }
        if (m_vecStamps[row] != m_nGeneration) {
            m_vecKeys[row] = m_pSource->data(index, m_nKeyRole);
            m_vecStamps[row] = m_nGeneration;
        }
        return m_vecKeys[row];
    }

    // Every kept key is stale from now on.
    void Forget() const
    {
        if (++m_nGeneration == 0) {
            std::fill(m_vecStamps.begin(), m_vecStamps.end(), 0);
            m_nGeneration = 1;
        }
    }

    void ForgetRows(const QModelIndex& topLeft, const QModelIndex& bottomRight) const
    {
        if (!topLeft.isValid() || topLeft.parent().isValid())
            return;
        const size_t last = std::min(static_cast<size_t>(std::max(0, bottomRight.row()) + 1), m_vecStamps.size());
        for (size_t row = static_cast<size_t>(std::max(0, topLeft.row())); row < last; ++row)
            m_vecStamps[row] = 0;
    }

    QList<QMetaObject::Connection> m_connections;
    QAbstractItemModel* m_pSource = nullptr;
    // Keys by source row; a key is current while its stamp equals the generation.
    mutable std::vector<QVariant> m_vecKeys;
    mutable std::vector<uint32_t> m_vecStamps;
    mutable uint32_t m_nGeneration = 1;
    mutable int m_nKeyColumn = -1;
    mutable int m_nKeyRole = -1;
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
    connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMultiPageTableView::SignalSelectionChanged);
    connect(m_pView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        emit SignalTableHeaderClicked(column);
        if (m_bSortingEnabled) {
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
    m_pView->header()->setSortIndicator(column, order);
    m_pSortProxy->sort(column, order);
    DoPaging();
}

void CMultiPageTableView::UpdatePage()
{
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
    return qMax(1, (rows + per - 1) / per);
}

QModelIndex CMultiPageTableView::MapToSourceIndex(const QModelIndex& index) const
{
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
