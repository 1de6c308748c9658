#pragma once

#include <QList>
#include <QMetaObject>
#include <QVariant>

#include <cstdint>
#include <vector>

class QAbstractItemModel;
class QModelIndex;
class QSortFilterProxyModel;

namespace TesselGUIToolkit {

// The sort keys of a sort proxy's top-level source rows: a sort over n rows compares them some
// n log n times, and each compare through the base class asks the source twice for its data
// through the virtual data(). Here a row's key (its data in the sort column under the proxy's
// sort role) is asked once and kept until the source reports a change: any change of rows,
// columns, layout or the whole model forgets every key, dataChanged the rows it names. Keys of
// the same kind (text or int) are compared here as the base class would; any other pair, and
// rows under a parent, are left to the base class.
class CSortKeys {
public:
    explicit CSortKeys(const QSortFilterProxyModel* proxy);
    ~CSortKeys();
    CSortKeys(const CSortKeys&) = delete;
    CSortKeys& operator=(const CSortKeys&) = delete;

    // Call before the proxy's own setSourceModel: connected first, the keys are forgotten
    // before the proxy sorts changed rows in again.
    void Attach(QAbstractItemModel* model);
    // Every kept key is stale from now on (an asked-for sort reads them afresh).
    void Forget() const;
    // 1 when left sorts before right, 0 when not, -1 when the base class has to decide.
    int Less(const QModelIndex& left, const QModelIndex& right) const;

private:
    // The key of a top-level row of the source, or null for a row under a parent.
    const QVariant* Key(const QModelIndex& index) const;
    const QVariant* FetchKey(const QModelIndex& index) const;
    void ForgetRows(const QModelIndex& topLeft, const QModelIndex& bottomRight) const;

    const QSortFilterProxyModel* m_pProxy;
    QAbstractItemModel* m_pSource = nullptr;
    QList<QMetaObject::Connection> m_connections;
    // Keys by source row. A key is current while its stamp equals the generation; the index's
    // internal id is kept with it, so an index that matches both is the top-level row already
    // looked at and is not asked for its parent again.
    struct Slot {
        QVariant key;
        quintptr id = 0;
        uint32_t stamp = 0;
    };
    mutable std::vector<Slot> m_vecSlots;
    mutable uint32_t m_nGeneration = 1;
    mutable int m_nKeyColumn = -1;
    mutable int m_nKeyRole = -1;
};

} // namespace TesselGUIToolkit
