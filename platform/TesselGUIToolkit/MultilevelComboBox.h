#pragma once

#include "TesselGUIToolkit/ComboBox.h"

#include <QPersistentModelIndex>

class QTreeView;

namespace TesselGUIToolkit {

// A combo box whose popup is a tree over a model; the current item may lie at any level. A row
// picked in the popup (mouse or keys), a step with the arrow keys or the wheel on the closed box
// and a typed search all make their row the current index, as SetCurrentIndex does. A click on
// the check box of a checkable row ticks it (or clears it) and leaves the popup open, so several
// rows can be ticked in one go; SignalPressed then tells the row with its new state.
class CMultilevelComboBox : public CComboBox {
    Q_OBJECT

public:
    explicit CMultilevelComboBox(QWidget* parent = nullptr);
    ~CMultilevelComboBox() override;

    // The box shows its current entry only. When that entry goes (the model reset, or its row
    // removed), it shows none and tells no one; rows that arrive later are not taken as current
    // either (the plain box would show the first by itself while none is reported).
    void SetModel(QAbstractItemModel* model);
    // An invalid index leaves the box without a current entry (and tells no one).
    void SetCurrentIndex(const QModelIndex& index);
    QModelIndex GetCurrentIndex() const;
    QTreeView* GetTreeView() const { return m_pTree; }

signals:
    void SignalPressed(const QModelIndex& index);
    void SignalCurrentIndexChanged(const QModelIndex& index);

private slots:
    // A row the plain box took by itself while the box has no current entry is dropped again.
    void DropStrayRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnActivated(int row);
    // The row `steps` shown rows below (above when negative) the current one, in the tree's
    // order, skipping rows that cannot be picked; an invalid index when there is none.
    QModelIndex Step(int steps) const;
    QModelIndex Edge(bool last) const;

    QTreeView* m_pTree = nullptr;
    QPersistentModelIndex m_current;
};

} // namespace TesselGUIToolkit
