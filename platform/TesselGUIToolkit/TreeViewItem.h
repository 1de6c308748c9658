#pragma once

#include <QList>
#include <QMap>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <vector>

namespace TesselGUIToolkit {

class CTreeViewModel;

// One row of a CTreeViewModel: data per column and role, flags per column, child rows.
// Created without a parent and handed to a model, which then owns it.
class CTreeViewItem {
public:
    CTreeViewItem();
    virtual ~CTreeViewItem();

    void SetData(int column, int role, const QVariant& value);
    QVariant data(int column, int role) const;
    void SetText(int column, const QString& text);
    QString Text(int column) const;
    void SetFlags(int column, Qt::ItemFlags flags);
    Qt::ItemFlags Flags(int column) const;
    void SetToolTip(int column, const QString& text);
    // Marks the cell as a link (role 559).
    void SetHyperlink(int column, bool link = true);

    void AppendChild(CTreeViewItem* child);
    void InsertChild(int row, CTreeViewItem* child);
    CTreeViewItem* TakeChild(int row);
    CTreeViewItem* Child(int row) const;
    int ChildCount() const;
    CTreeViewItem* Parent() const;
    int Row() const;

private:
    friend class CTreeViewModel;
    // Inserts the rows at row in one move of the rows behind them.
    void InsertChildren(int row, const QList<CTreeViewItem*>& children);
    // Every cell value of the row in one block, ordered by column and role: a row of models
    // with tens of thousands of rows costs one allocation instead of a tree per column, and a
    // lookup is a short binary search.
    struct Cell {
        int32_t column;
        int32_t role;
        QVariant value;
    };
    // Inserts or replaces the cell; the block grows by at least eight cells at a time, so a
    // row being filled is not copied at every cell.
    void StoreCell(int column, int role, const QVariant& value);
    std::vector<Cell> m_vecCells;
    // The flags of the first columns live in the item itself (a set entry carries the "set"
    // mark), so setting them costs no allocation; later columns keep theirs among the cells
    // under a role that no caller uses.
    static constexpr int kInlineFlagColumns = 8;
    uint32_t m_arrFlags[kInlineFlagColumns] = {};
    QVector<CTreeViewItem*> m_vecChildren;
    CTreeViewItem* m_pParent = nullptr;
    CTreeViewModel* m_pModel = nullptr;
    // Where the row was last found among its siblings: rows move by a few places when rows
    // before them come or go, so the search starts there.
    mutable int m_nRowHint = -1;
};

} // namespace TesselGUIToolkit
