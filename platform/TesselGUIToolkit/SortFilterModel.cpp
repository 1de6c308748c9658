/*
 * Decides which rows the toolkit's proxy models show, and in one of them how rows compare.
 * CSortFilterModel runs the primary test and can invert it; CSecondarySortFilterModel puts its own
 * test behind that one. CMutilColumnFilterProxyModel stands apart from both: it has no mode, adds
 * a pattern that may match in any column, and asks CSortKeys for a comparison before falling back
 * to Qt's. A changed test takes effect through invalidateFilter.
 */
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/MutilColumnFilterProxyModel.h"
#include "TesselGUIToolkit/SecondarySortFilterModel.h"
#include "TesselGUIToolkit/SortKeys.h"

namespace TesselGUIToolkit {

CSortFilterModel::CSortFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
}

CSortFilterModel::~CSortFilterModel() = default;

void CSortFilterModel::SetFilterMode(int mode)
{
    if (mode == m_nFilterMode)
        return;
    m_nFilterMode = mode;
    invalidateFilter();
}

int CSortFilterModel::GetFilterMode() const
{
    return m_nFilterMode;
}

bool CSortFilterModel::PrimaryAccepts(int sourceRow, const QModelIndex& sourceParent) const
{
    // Has to come before the inversion: an empty pattern matches every row, so mode 1 would hide
    // them all.
    if (filterRegExp().isEmpty())
        return true;
    // The base is named explicitly, since a plain virtual call would come back here through the
    // override and never end.
    const bool match = QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    return m_nFilterMode == 1 ? !match : match;
}

bool CSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return PrimaryAccepts(sourceRow, sourceParent);
}

CSecondarySortFilterModel::CSecondarySortFilterModel(QObject* parent) : CSortFilterModel(parent) {}

CSecondarySortFilterModel::~CSecondarySortFilterModel() = default;

void CSecondarySortFilterModel::SetSecondaryFilterRole(int role)
{
    m_nSecondaryRole = role;
    invalidateFilter();
}

void CSecondarySortFilterModel::SetSecondaryFilterKeyColumn(int column)
{
    m_nSecondaryColumn = column;
    invalidateFilter();
}

void CSecondarySortFilterModel::SetSecondaryFilterRegExp(const QRegExp& regExp)
{
    m_secondary = regExp;
    invalidateFilter();
}

void CSecondarySortFilterModel::SetSecondaryFilterRegExp(const QString& pattern)
{
    SetSecondaryFilterRegExp(QRegExp(pattern));
}

// The mode inverts each test by itself, so in mode 1 a row that matches either pattern is hidden,
// not just one that matches both.
bool CSecondarySortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!PrimaryAccepts(sourceRow, sourceParent))
        return false;
    if (m_secondary.isEmpty() || !sourceModel())
        return true;
    bool match = false;
    const int columns = sourceModel()->columnCount(sourceParent);
    for (int c = 0; c < columns && !match; ++c) {
        // A negative key column searches all columns, ending at the first match. A column past the
        // last one is never tested and counts as no match.
        if (m_nSecondaryColumn >= 0 && c != m_nSecondaryColumn)
            continue;
        match =
            sourceModel()->index(sourceRow, c, sourceParent).data(m_nSecondaryRole).toString().contains(m_secondary);
    }
    return GetFilterMode() == 1 ? !match : match;
}

CMutilColumnFilterProxyModel::CMutilColumnFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_pKeys(std::make_unique<CSortKeys>(this))
{
}

CMutilColumnFilterProxyModel::~CMutilColumnFilterProxyModel() = default;

void CMutilColumnFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // Attached before the base takes the model, since the base may sort at once and needs keys of
    // the new model. It also connects the key cache's handlers ahead of the proxy's own, so old
    // keys are gone before the proxy reacts to a change.
    m_pKeys->Attach(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void CMutilColumnFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    // An explicit sort starts from freshly read keys, even if the source changed its data without
    // a signal.
    m_pKeys->Forget();
    QSortFilterProxyModel::sort(column, order);
}

bool CMutilColumnFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int less = m_pKeys->Less(left, right);
    // A negative result means the keys gave no answer, and Qt compares the two rows itself.
    return less < 0 ? QSortFilterProxyModel::lessThan(left, right) : less == 1;
}

void CMutilColumnFilterProxyModel::SetCoustomFilter(const QRegExp& regExp)
{
    m_custom = regExp;
    invalidateFilter();
}

// Both tests must pass: the base's filter first, then the custom pattern, which needs a match in
// the display text of one column.
bool CMutilColumnFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    if (m_custom.isEmpty() || !sourceModel())
        return true;
    for (int c = 0; c < sourceModel()->columnCount(sourceParent); ++c) {
        if (sourceModel()->index(sourceRow, c, sourceParent).data(Qt::DisplayRole).toString().contains(m_custom))
            return true;
    }
    return false;
}

} // namespace TesselGUIToolkit
