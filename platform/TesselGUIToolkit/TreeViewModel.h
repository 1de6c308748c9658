/*
 * Declares the model that owns a tree of item rows and presents it to Qt's views. Callers build
 * items, hand them over with insertRow or insertRows, and find them again with GetItem and
 * IndexOf. Model and item are friends: the model edits child lists directly, and the item reports
 * its changes back.
 */
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMap>

namespace TesselGUIToolkit {

class CTreeViewItem;

// A tree model whose rows are CTreeViewItems. Header data keeps any role. Setting the check
// state stores 0 or 2 and reports dataChanged.
class CTreeViewModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CTreeViewModel(QObject* parent = nullptr);
    ~CTreeViewModel() override;

    void SetColumnCount(int count);
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes ownership; row == rowCount(parent) appends.
    bool insertRow(int row, CTreeViewItem* item, const QModelIndex& parent = QModelIndex());
    // Refuses an empty list or one holding a null.
    bool insertRows(int row, const QList<CTreeViewItem*>& items, const QModelIndex& parent = QModelIndex());
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    using QAbstractItemModel::insertRow;
    using QAbstractItemModel::insertRows;
    void Clear();
    // Gives null for an invalid index or one of another model; the model keeps ownership of the
    // item.
    CTreeViewItem* GetItem(const QModelIndex& index) const;
    QModelIndex IndexOf(CTreeViewItem* item, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class CTreeViewItem;
    void ItemChanged(CTreeViewItem* item, int column, int role);
    void Adopt(CTreeViewItem* item);

    // Has no index of its own; deleting it frees the rows still in the tree.
    CTreeViewItem* m_pRoot;
    // Shared by all rows; index() refuses columns at or beyond it.
    int m_nColumnCount = 1;
    QMap<int, QMap<int, QVariant>> m_mapHeader; // section -> role -> value
    // True only while setData writes to an item.
    bool m_bSetting = false;
};

} // namespace TesselGUIToolkit
