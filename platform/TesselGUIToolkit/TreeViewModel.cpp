/*
 * Serves a tree of items to Qt's views. Each index carries its item as the internal pointer, so a
 * lookup goes straight from index to item, and a hidden root item stands for the invalid index.
 * Changes to rows are made between Qt's begin and end calls, while value changes are reported
 * through dataChanged, either by setData or by an item calling ItemChanged.
 */
#include "TesselGUIToolkit/TreeViewModel.h"

#include "TesselGUIToolkit/TreeViewItem.h"

namespace TesselGUIToolkit {

CTreeViewModel::CTreeViewModel(QObject* parent) : QAbstractItemModel(parent), m_pRoot(new CTreeViewItem) {}

CTreeViewModel::~CTreeViewModel()
{
    delete m_pRoot;
}

// A changed count resets the model, which makes attached views drop their selection and current
// index.
void CTreeViewModel::SetColumnCount(int count)
{
    if (count == m_nColumnCount || count < 0)
        return;
    beginResetModel();
    m_nColumnCount = count;
    endResetModel();
}

// Columns belong to the model as a whole, so a valid parent is refused. With 3 columns, inserting
// 2 at column 1 announces columns 1 to 2 and leaves 5.
bool CTreeViewModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count <= 0 || column < 0 || column > m_nColumnCount)
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    m_nColumnCount += count;
    endInsertColumns();
    return true;
}

bool CTreeViewModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // The section is not compared with the column count, so headers can be set before their
    // columns exist.
    if (orientation != Qt::Horizontal || section < 0)
        return false;
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    m_mapHeader[section][role] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

QVariant CTreeViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    // value() falls back to empty defaults, so asking for an unknown section or role adds nothing
    // to the map.
    return m_mapHeader.value(section).value(role);
}

// Walks the whole subtree, so that later SetData calls on nested rows are reported as well.
void CTreeViewModel::Adopt(CTreeViewItem* item)
{
    item->m_pModel = this;
    for (CTreeViewItem* child : item->m_vecChildren)
        Adopt(child);
}

bool CTreeViewModel::insertRow(int row, CTreeViewItem* item, const QModelIndex& parent)
{
    return insertRows(row, QList<CTreeViewItem*>{item}, parent);
}

// On false nothing has been linked and the items still belong to the caller. A row out of range is
// clamped: with 3 children, two items at row 10 are announced as rows 3 to 4.
bool CTreeViewModel::insertRows(int row, const QList<CTreeViewItem*>& items, const QModelIndex& parent)
{
    CTreeViewItem* parentItem = parent.isValid() ? GetItem(parent) : m_pRoot;
    if (!parentItem || items.isEmpty() || items.contains(nullptr))
        return false;
    row = qBound(0, row, parentItem->ChildCount());
    beginInsertRows(parent, row, row + items.size() - 1);
    parentItem->InsertChildren(row, items);
    // Done before endInsertRows, so a slot that edits a new item while handling the signal already
    // gets its change reported.
    for (CTreeViewItem* item : items)
        Adopt(item);
    endInsertRows();
    return true;
}

// The range must lie wholly inside the children; unlike insertRows, nothing is clamped. The rows
// are deleted with their subtrees, so item pointers held elsewhere become invalid.
bool CTreeViewModel::removeRows(int row, int count, const QModelIndex& parent)
{
    CTreeViewItem* parentItem = parent.isValid() ? GetItem(parent) : m_pRoot;
    if (!parentItem || count <= 0 || row < 0 || row + count > parentItem->ChildCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    QVector<CTreeViewItem*>& children = parentItem->m_vecChildren;
    for (int i = row; i < row + count; ++i) {
        children[i]->m_pParent = nullptr;
        delete children[i];
    }
    children.remove(row, count);
    endRemoveRows();
    return true;
}

// The root, the column count and the headers stay; only the rows go.
void CTreeViewModel::Clear()
{
    beginResetModel();
    qDeleteAll(m_pRoot->m_vecChildren);
    m_pRoot->m_vecChildren.clear();
    endResetModel();
}

CTreeViewItem* CTreeViewModel::GetItem(const QModelIndex& index) const
{
    // An index from another model holds a pointer of unknown type, so the model is checked before
    // the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<CTreeViewItem*>(index.internalPointer());
}

QModelIndex CTreeViewModel::IndexOf(CTreeViewItem* item, int column) const
{
    if (!item || item == m_pRoot || !item->Parent())
        return QModelIndex();
    return createIndex(item->Row(), column, item);
}

QModelIndex CTreeViewModel::index(int row, int column, const QModelIndex& parent) const
{
    const CTreeViewItem* parentItem = parent.isValid() ? GetItem(parent) : m_pRoot;
    if (!parentItem || column < 0 || column >= m_nColumnCount)
        return QModelIndex();
    CTreeViewItem* child = parentItem->Child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CTreeViewModel::parent(const QModelIndex& child) const
{
    CTreeViewItem* item = GetItem(child);
    if (!item || !item->Parent() || item->Parent() == m_pRoot)
        return QModelIndex();
    // Parents are reported in column 0, matching rowCount, which gives children to that column
    // alone.
    return IndexOf(item->Parent(), 0);
}

int CTreeViewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const CTreeViewItem* item = parent.isValid() ? GetItem(parent) : m_pRoot;
    return item ? item->ChildCount() : 0;
}

int CTreeViewModel::columnCount(const QModelIndex&) const
{
    return m_nColumnCount;
}

QVariant CTreeViewModel::data(const QModelIndex& index, int role) const
{
    CTreeViewItem* item = GetItem(index);
    return item ? item->data(index.column(), role) : QVariant();
}

bool CTreeViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CTreeViewItem* item = GetItem(index);
    if (!item)
        return false;
    QVariant stored = value;
    // Check states 1 and 2 are kept; another number, such as 5, is stored as 0.
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked || value.toInt() == Qt::PartiallyChecked ? value.toInt() : 0;
    // The flag silences ItemChanged during the item's SetData, so the edit gives one dataChanged
    // instead of two.
    m_bSetting = true;
    item->SetData(index.column(), role, stored);
    m_bSetting = false;
    const QModelIndex cell = createIndex(index.row(), index.column(), item);
    emit dataChanged(cell, cell, {role});
    return true;
}

Qt::ItemFlags CTreeViewModel::flags(const QModelIndex& index) const
{
    CTreeViewItem* item = GetItem(index);
    return item ? item->Flags(index.column()) : Qt::NoItemFlags;
}

void CTreeViewModel::ItemChanged(CTreeViewItem* item, int column, int role)
{
    // An item without a parent has no row and so no index to report.
    if (m_bSetting || !item->Parent())
        return;
    const QModelIndex cell = createIndex(item->Row(), column, item);
    emit dataChanged(cell, cell, {role});
}

} // namespace TesselGUIToolkit
