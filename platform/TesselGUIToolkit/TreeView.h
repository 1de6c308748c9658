/*
 * Declares a tree view on top of CAbstractItemView that expands and collapses by model index and
 * sizes columns.
 */
#pragma once

#include "TesselGUIToolkit/AbstractItemView.h"

namespace TesselGUIToolkit {

// A tree view.
class CTreeView : public CAbstractItemView {
    Q_OBJECT

public:
    explicit CTreeView(QWidget* parent = nullptr);
    void ExpandAll(const QModelIndex& index);
    void CollapseAll(const QModelIndex& index);
    void SetColumnResizeToContents(int column);
};

} // namespace TesselGUIToolkit
