/*
 * Stores one tree row: its cell values in a single vector sorted by column and role, its flags,
 * and its child rows. Writes go through SetData, which stores the cell and then tells the model,
 * if one has adopted the item; reads find cells by binary search. Parent and child pointers are
 * kept in step by the insert and take methods, and a parent deletes the children still in its
 * list.
 */
#include "TesselGUIToolkit/TreeViewItem.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace TesselGUIToolkit {

CTreeViewItem::CTreeViewItem() = default;

// Frees the whole subtree, as each child deletes its own children in turn. The item does not
// remove itself from its parent's list; TakeChild does that.
CTreeViewItem::~CTreeViewItem()
{
    qDeleteAll(m_vecChildren);
}

namespace {

// Returns the first cell not ordered before (column, role), which may be end() or a different
// cell, so callers compare both keys before using it. With cells (0,0) and (2,0), a search for
// (1,0) yields (2,0), the place to insert.
template <class Cells> auto FindCell(Cells& cells, int column, int role)
{
    return std::lower_bound(cells.begin(), cells.end(), std::make_pair(column, role), [](const auto& cell, auto key) {
        return cell.column < key.first || (cell.column == key.first && cell.role < key.second);
    });
}

// Marks a flags entry as set, so flags set to nothing differ from flags never set.
constexpr uint32_t kFlagsSet = 0x1000000;
// The role under which the flags of columns past the inline ones are kept among the cells.
constexpr int kFlagsRole = std::numeric_limits<int>::min();

} // namespace

void CTreeViewItem::StoreCell(int column, int role, const QVariant& value)
{
    // A row is mostly filled column by column: a cell after the last one is appended without a
    // search.
    const bool after = m_vecCells.empty() || m_vecCells.back().column < column ||
                       (m_vecCells.back().column == column && m_vecCells.back().role < role);
    auto it = after ? m_vecCells.end() : FindCell(m_vecCells, column, role);
    // Without the append case the last cell is at or after the key, so the search cannot give
    // end() and needs no check here.
    if (!after && it->column == column && it->role == role) {
        it->value = value;
        return;
    }
    if (m_vecCells.size() == m_vecCells.capacity()) {
        // Growing the block invalidates iterators, so the position is kept as an offset. A full
        // block of 8 cells grows to 16.
        const auto at = it - m_vecCells.begin();
        m_vecCells.reserve(std::max<size_t>(8, 2 * m_vecCells.size()));
        it = m_vecCells.begin() + at;
    }
    m_vecCells.insert(it, Cell{column, role, value});
}

void CTreeViewItem::SetData(int column, int role, const QVariant& value)
{
    // The flags role is refused here and in data(), so a caller cannot overwrite or read the flag
    // entries kept among the cells.
    if (column < 0 || role == kFlagsRole)
        return;
    // Edit and display share one cell, so a value written under either role is read back under
    // both.
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    StoreCell(column, role, value);
    if (m_pModel)
        m_pModel->ItemChanged(this, column, role);
}

QVariant CTreeViewItem::data(int column, int role) const
{
    if (column < 0 || role == kFlagsRole)
        return QVariant();
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    const auto it = FindCell(m_vecCells, column, role);
    if (it != m_vecCells.end() && it->column == column && it->role == role)
        return it->value;
    return QVariant();
}

void CTreeViewItem::SetText(int column, const QString& text)
{
    SetData(column, Qt::DisplayRole, text);
}
QString CTreeViewItem::Text(int column) const
{
    return data(column, Qt::DisplayRole).toString();
}

void CTreeViewItem::SetFlags(int column, Qt::ItemFlags flags)
{
    if (column < 0)
        return;
    const uint32_t stored = static_cast<uint32_t>(flags) | kFlagsSet;
    // Column 7 is the last to use the array; column 8 goes to the cells.
    if (column < kInlineFlagColumns)
        m_arrFlags[column] = stored;
    else
        StoreCell(column, kFlagsRole, stored);
}

Qt::ItemFlags CTreeViewItem::Flags(int column) const
{
    uint32_t stored = 0;
    if (column >= 0 && column < kInlineFlagColumns) {
        stored = m_arrFlags[column];
    } else if (column >= kInlineFlagColumns) {
        const auto it = FindCell(m_vecCells, column, kFlagsRole);
        if (it != m_vecCells.end() && it->column == column && it->role == kFlagsRole)
            stored = it->value.toUInt();
    }
    // A stored 0x1000000 means flags deliberately set to none and yields no flags; a plain 0 means
    // never set and falls through to the default.
    if (stored & kFlagsSet)
        return Qt::ItemFlags(QFlag(static_cast<int>(stored & ~kFlagsSet)));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CTreeViewItem::SetToolTip(int column, const QString& text)
{
    SetData(column, Qt::ToolTipRole, text);
}
void CTreeViewItem::SetHyperlink(int column, bool link)
{
    SetData(column, HyperlinkRole, link);
}

void CTreeViewItem::AppendChild(CTreeViewItem* child)
{
    InsertChild(m_vecChildren.size(), child);
}

// Links the two items without telling a model; Adopt sets the model pointer when the subtree is
// handed over through insertRows.
void CTreeViewItem::InsertChild(int row, CTreeViewItem* child)
{
    if (!child)
        return;
    row = qBound(0, row, m_vecChildren.size());
    child->m_pParent = this;
    child->m_nRowHint = row;
    m_vecChildren.insert(row, child);
}

void CTreeViewItem::InsertChildren(int row, const QList<CTreeViewItem*>& children)
{
    row = qBound(0, row, m_vecChildren.size());
    const int count = children.size();
    // Opens the whole gap with null entries first, so the rows behind it move once and not once
    // per child. The children must not be null.
    m_vecChildren.insert(row, count, nullptr);
    for (int i = 0; i < count; ++i) {
        CTreeViewItem* child = children[i];
        child->m_pParent = this;
        child->m_nRowHint = row + i;
        m_vecChildren[row + i] = child;
    }
}

// Passes ownership to the caller, since the destructor no longer reaches the child.
CTreeViewItem* CTreeViewItem::TakeChild(int row)
{
    if (row < 0 || row >= m_vecChildren.size())
        return nullptr;
    CTreeViewItem* child = m_vecChildren.takeAt(row);
    child->m_pParent = nullptr;
    return child;
}

CTreeViewItem* CTreeViewItem::Child(int row) const
{
    return row >= 0 && row < m_vecChildren.size() ? m_vecChildren[row] : nullptr;
}

int CTreeViewItem::ChildCount() const
{
    return m_vecChildren.size();
}
CTreeViewItem* CTreeViewItem::Parent() const
{
    return m_pParent;
}

int CTreeViewItem::Row() const
{
    if (!m_pParent)
        return -1;
    const QVector<CTreeViewItem*>& siblings = m_pParent->m_vecChildren;
    const int count = siblings.size();
    if (count == 0)
        return -1;
    // With ten siblings, a hint of 5 and the row now at 3, the loop tries 5, then 4 and 6, then
    // finds 3 and keeps it as the next hint.
    const int hint = qBound(0, m_nRowHint, count - 1);
    // Outward from the last place, so a row that moved by k places costs k steps.
    for (int d = 0; hint - d >= 0 || hint + d < count; ++d) {
        if (hint - d >= 0 && siblings[hint - d] == this)
            return m_nRowHint = hint - d;
        if (hint + d < count && siblings[hint + d] == this)
            return m_nRowHint = hint + d;
    }
    return -1;
}

} // namespace TesselGUIToolkit
