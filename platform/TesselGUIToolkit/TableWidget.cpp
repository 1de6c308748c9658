/*
 * Presents a tree model as a flat table. Callers name cells by row and column, and the methods
 * turn these into a model index or into the row's item. Text and user data are written to the item
 * directly, check states go through the model's setData, and cell widgets are kept by the view.
 */
#include "TesselGUIToolkit/TableWidget.h"

#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

namespace TesselGUIToolkit {

// The model is a child of the widget, so Qt deletes it together with the widget.
CTableWidget::CTableWidget(QWidget* parent) : CTableView(parent), m_pModel(new CTreeViewModel(this))
{
    setModel(m_pModel);
}

CTableWidget::~CTableWidget() = default;

CTreeViewModel* CTableWidget::GetModel() const
{
    return m_pModel;
}
void CTableWidget::SetColumnCount(int count)
{
    m_pModel->SetColumnCount(count);
}

void CTableWidget::SetHeaderLabels(const QStringList& labels)
{
    // Columns are added but not taken away: 2 labels on a table of 5 columns rename the first 2
    // and leave the other 3 as they are.
    if (m_pModel->columnCount() < labels.size())
        m_pModel->SetColumnCount(labels.size());
    for (int i = 0; i < labels.size(); ++i)
        SetHeaderLabel(i, labels[i]);
}

void CTableWidget::SetHeaderLabel(int column, const QString& label)
{
    m_pModel->setHeaderData(column, Qt::Horizontal, label, Qt::DisplayRole);
}

void CTableWidget::SetHeaderCheckable(int column, bool checkable)
{
    GetHeaderView()->SetCheckable(column, checkable);
}
void CTableWidget::SetHeaderCheckState(int column, Qt::CheckState state)
{
    GetHeaderView()->SetCheckState(column, state);
}
void CTableWidget::Clear()
{
    m_pModel->Clear();
}

CTreeViewItem* CTableWidget::AddBottomLevelItem()
{
    auto* item = new CTreeViewItem;
    // The row count is the index just past the last row, so the item is appended.
    m_pModel->insertRow(m_pModel->rowCount(), item);
    return item;
}

void CTableWidget::SetText(int row, int column, const QString& text)
{
    // The item stands for the whole row, so it is looked up through column 0 and the column is
    // passed on to it.
    if (CTreeViewItem* item = GetItemFromIndex(GetIndex(row, 0)))
        item->SetText(column, text);
}

void CTableWidget::SetItemWidget(int row, int column, QWidget* widget)
{
    const QModelIndex index = GetIndex(row, column);
    // The view takes ownership of a widget set on a valid index. Without one nobody would own it,
    // so it is deleted here rather than leaked.
    if (index.isValid())
        setIndexWidget(index, widget);
    else
        delete widget;
}

QWidget* CTableWidget::GetItemWidget(int row, int column) const
{
    const QModelIndex index = GetIndex(row, column);
    return index.isValid() ? indexWidget(index) : nullptr;
}

void CTableWidget::RemoveItem(int row)
{
    m_pModel->removeRows(row, 1);
}

CTreeViewItem* CTableWidget::GetItemFromIndex(const QModelIndex& index) const
{
    // Moves to column 0 of the same row and parent, so an index of another column finds the row's
    // item too. An invalid index is passed on as it is.
    return m_pModel->GetItem(index.isValid() ? m_pModel->index(index.row(), 0, index.parent()) : index);
}

void CTableWidget::SetUserDefineData(int row, int column, const QVariant& value, int role)
{
    if (CTreeViewItem* item = GetItemFromIndex(GetIndex(row, 0)))
        item->SetData(column, role, value);
}

QVariant CTableWidget::GetUserDefineData(int row, int column, int role) const
{
    CTreeViewItem* item = GetItemFromIndex(GetIndex(row, 0));
    return item ? item->data(column, role) : QVariant();
}

void CTableWidget::SetCheckState(int row, int column, bool checked)
{
    const QModelIndex index = GetIndex(row, column);
    // Set through the model with the cell's own column, unlike the item calls, which start from
    // column 0.
    if (index.isValid())
        m_pModel->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

int CTableWidget::GetRowCount() const
{
    return m_pModel->rowCount();
}

QModelIndex CTableWidget::GetIndex(int row, int column, const QModelIndex& parent) const
{
    return m_pModel->index(row, column, parent);
}

QModelIndex CTableWidget::SelectedModeIndex() const
{
    // The first index follows the selection's own order, which need not be the topmost row.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

} // namespace TesselGUIToolkit
