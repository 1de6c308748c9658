#pragma once

#include "TesselGUIToolkit/TreeView.h"

namespace Viewhub {

// The host's tree view: a toolkit tree that opens a node when rows arrive under it, so trees
// filled bit by bit (organisations, devices) show their new rows without a click.
class CExpandTreeView : public TesselGUIToolkit::CTreeView {
    Q_OBJECT

public:
    explicit CExpandTreeView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void SetAutoExpand(bool on) { m_bAutoExpand = on; }
    bool IsAutoExpand() const { return m_bAutoExpand; }

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    bool m_bAutoExpand = true;
};

} // namespace Viewhub
