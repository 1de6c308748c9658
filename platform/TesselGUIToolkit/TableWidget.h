/*
 * Declares a table widget that creates its own model and is used through row and column numbers,
 * with indexes and items available where a caller needs them.
 */
#pragma once

#include "TesselGUIToolkit/TableView.h"

#include <QMap>
#include <QPointer>

namespace TesselGUIToolkit {

class CTreeViewItem;
class CTreeViewModel;

// A flat table over its own CTreeViewModel; rows are CTreeViewItems.
class CTableWidget : public CTableView {
    Q_OBJECT

public:
    explicit CTableWidget(QWidget* parent = nullptr);
    ~CTableWidget() override;

    CTreeViewModel* GetModel() const;
    void SetColumnCount(int count);
    // Raises the column count when there are more labels than columns.
    void SetHeaderLabels(const QStringList& labels);
    void SetHeaderLabel(int column, const QString& label);
    void SetHeaderCheckable(int column, bool checkable);
    void SetHeaderCheckState(int column, Qt::CheckState state);
    void Clear();
    // The returned item is already in the model, so it can be filled in afterwards.
    CTreeViewItem* AddBottomLevelItem();
    void SetText(int row, int column, const QString& text);
    // Takes over the widget. It is deleted at once when the cell does not exist, so don't use the
    // pointer afterwards without checking GetItemWidget.
    void SetItemWidget(int row, int column, QWidget* widget);
    QWidget* GetItemWidget(int row, int column) const;
    void RemoveItem(int row);
    CTreeViewItem* GetItemFromIndex(const QModelIndex& index) const;
    void SetUserDefineData(int row, int column, const QVariant& value, int role);
    QVariant GetUserDefineData(int row, int column, int role) const;
    void SetCheckState(int row, int column, bool checked);
    int GetRowCount() const;
    QModelIndex GetIndex(int row, int column, const QModelIndex& parent = QModelIndex()) const;
    // Invalid when nothing is selected.
    QModelIndex SelectedModeIndex() const;

private:
    // Set once in the constructor.
    CTreeViewModel* m_pModel;
};

} // namespace TesselGUIToolkit
