/*
 * Remembers the sort keys of a source model's top-level rows, so that a sort need not ask the
 * model for the same data at each comparison. There is one slot per row, for one column and role
 * at a time, and a slot counts only while its stamp equals the current generation. Less is the
 * entry: it makes room, gets both keys through Key and FetchKey, and answers 1 for less, 0 for not
 * less or -1 for undecided. Attach ties the slots to the model's change signals, which outdate
 * them.
 */
#include "TesselGUIToolkit/SortKeys.h"

#include <QSortFilterProxyModel>

#include <algorithm>

namespace TesselGUIToolkit {

CSortKeys::CSortKeys(const QSortFilterProxyModel* proxy) : m_pProxy(proxy) {}

// The handlers capture this object but are bound to the proxy's lifetime, so they must be
// disconnected here or a later signal would call into a destroyed object.
CSortKeys::~CSortKeys()
{
    Attach(nullptr);
}

// Drops the old model's connections and keys before taking the new one. With null it stays
// detached, and Less answers -1 until the next Attach.
void CSortKeys::Attach(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    Forget();
    m_pSource = model;
    if (!model)
        return;
    const QObject* context = m_pProxy;
    const auto forget = [this] { Forget(); };
    // Structural changes are caught before and after they happen: a comparison made in between
    // could store keys under row numbers that are about to shift. After an insertion at row 0, the
    // key kept for row 3 would belong to row 4.
    m_connections << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::rowsInserted, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::rowsMoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsAboutToBeInserted, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsInserted, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsRemoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsAboutToBeMoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::columnsMoved, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::layoutChanged, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::modelReset, context, forget)
                  << QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                                      [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                          ForgetRows(topLeft, bottomRight);
                                      })
                  << QObject::connect(model, &QObject::destroyed, context, [this] {
                         // The model is going away, so the pointer is cleared to keep later
                         // comparisons from reading it.
                         m_pSource = nullptr;
                         Forget();
                     });
}

// Advancing the generation outdates every slot without visiting them. Only when the counter wraps
// to 0 are the stamps cleared and counting restarted at 1, so that neither an old stamp nor the 0
// of an emptied slot can match.
void CSortKeys::Forget() const
{
    if (++m_nGeneration == 0) {
        for (Slot& slot : m_vecSlots)
            slot.stamp = 0;
        m_nGeneration = 1;
    }
}

// Empties only the changed rows and leaves the other keys usable. Changes below a parent are
// skipped, as only top-level rows have slots. Rows 2 to 4 give last = 5; with just 4 slots the
// range ends at row 3.
void CSortKeys::ForgetRows(const QModelIndex& topLeft, const QModelIndex& bottomRight) const
{
    if (!topLeft.isValid() || topLeft.parent().isValid())
        return;
    const size_t last = std::min(static_cast<size_t>(std::max(0, bottomRight.row()) + 1), m_vecSlots.size());
    for (size_t row = static_cast<size_t>(std::max(0, topLeft.row())); row < last; ++row)
        m_vecSlots[row].stamp = 0;
}

inline const QVariant* CSortKeys::Key(const QModelIndex& index) const
{
    const size_t row = static_cast<size_t>(index.row());
    if (row < m_vecSlots.size()) {
        const Slot& slot = m_vecSlots[row];
        // The internal id is compared as well, because rows under different parents can share a
        // row number.
        if (slot.stamp == m_nGeneration && slot.id == index.internalId())
            return &slot.key;
    }
    return FetchKey(index);
}

// Reads the key from the model into its slot, or returns null for a row the slots can't hold. The
// slot is indexed unchecked, so Less must have grown the vector first.
const QVariant* CSortKeys::FetchKey(const QModelIndex& index) const
{
    if (!m_pSource || !index.isValid() || index.model() != m_pSource || index.parent().isValid())
        return nullptr;
    Slot& slot = m_vecSlots[static_cast<size_t>(index.row())];
    slot.key = m_pSource->data(index, m_nKeyRole);
    slot.id = index.internalId();
    slot.stamp = m_nGeneration;
    return &slot.key;
}

int CSortKeys::Less(const QModelIndex& left, const QModelIndex& right) const
{
    if (!m_pSource || left.column() != right.column() || left.model() != m_pSource || right.model() != m_pSource ||
        left.row() < 0 || right.row() < 0)
        return -1;
    const int role = m_pProxy->sortRole();
    // The slots hold keys of a single column and role, so a switch outdates them all. The new role
    // must be set before the lookups below, since FetchKey reads with it.
    if (left.column() != m_nKeyColumn || role != m_nKeyRole) {
        Forget();
        m_nKeyColumn = left.column();
        m_nKeyRole = role;
    }
    // Both slots exist before either key is looked at: growing the slots afterwards would move
    // the first key away from under its pointer.
    const size_t rows = static_cast<size_t>(std::max(left.row(), right.row())) + 1;
    // Grows to the model's full row count at once rather than row by row: comparing rows 2 and 9
    // of 100 makes 100 slots.
    if (rows > m_vecSlots.size())
        m_vecSlots.resize(std::max(rows, static_cast<size_t>(std::max(0, m_pSource->rowCount()))));
    const QVariant* keyA = Key(left);
    const QVariant* keyB = keyA ? Key(right) : nullptr;
    if (!keyB)
        return -1;
    const QVariant& a = *keyA;
    const QVariant& b = *keyB;
    const int typeA = a.userType();
    const int typeB = b.userType();
    // As the base class: a row without data sorts after every row with data.
    if (typeA == QMetaType::UnknownType)
        return 0;
    // Reached only when the left row has data. Two rows without data are answered above with 0
    // both ways round, so neither sorts before the other.
    if (typeB == QMetaType::UnknownType)
        return 1;
    // The strings are read in place, without a copy. Case sensitivity counts only when the
    // locale-aware comparison is off.
    if (typeA == QMetaType::QString && typeB == QMetaType::QString) {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return (m_pProxy->isSortLocaleAware() ? x.localeAwareCompare(y)
                                              : x.compare(y, m_pProxy->sortCaseSensitivity())) < 0;
    }
    if (typeA == QMetaType::Int && typeB == QMetaType::Int)
        return *static_cast<const int*>(a.constData()) < *static_cast<const int*>(b.constData());
    // Other types and mixed pairs, such as an int against a string, are left to the caller's
    // fallback.
    return -1;
}

} // namespace TesselGUIToolkit
