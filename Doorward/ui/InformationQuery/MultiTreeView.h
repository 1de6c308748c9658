#pragma once

#include "TesselGUIToolkit/TableView.h"

#include <QModelIndexList>

namespace Doorward {

// The multi-select view of the module's paged tables.
class CMultiTreeView : public TesselGUIToolkit::CTableView {
    Q_OBJECT

public:
    explicit CMultiTreeView(QWidget* parent = nullptr);
    ~CMultiTreeView() override;

    // Mode 0: the view's own sorting on or off. Mode 1: a clickable sort indicator whose
    // changes sort the view's model.
    void SetSortMode(bool enable, int mode);
    // The selected rows (column 0), refreshed from the selection.
    QModelIndexList GetSelectedIndexes();
    void ClearSelectedIndexes();

private slots:
    void OnSortIndicatorChanged(int column, Qt::SortOrder order);

private:
    QModelIndexList m_lstSelected;
};

} // namespace Doorward
