#pragma once

#include "TesselGUIToolkit/TableView.h"

#include <QList>
#include <QModelIndex>

class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace Doorward {

// The module's table view for lists in which the operator selects several rows at once.
// Presses and keys keep the plain tree-view behaviour (Ctrl and Shift extend the selection).
class CMultiTreeView : public TesselGUIToolkit::CTableView {
    Q_OBJECT

public:
    explicit CMultiTreeView(QWidget* parent = nullptr);
    ~CMultiTreeView() override;

    // The remembered rows; GetSelectedIndexes() always replaces them by the current selection,
    // so a row appended but not selected is not returned by it.
    void ClearSelectedIndexes();
    void AppendSelectedIndex(const QModelIndex& index);
    // One column-0 index for every fully selected row, in the selection model's order.
    QList<QModelIndex> GetSelectedIndexes();

    // Mode 0: the view's own sorting on or off. Mode 1: a clickable sort indicator whose changes
    // sort the model, never by column 0. Other modes change nothing.
    void SetSortMode(bool enable, int mode);
    void SetColumnVisible(int column, bool visible);

signals:
    // While the text of a cell editor (a line edit, an editable combo box, a spin box) changes.
    void SignalTextChanged(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void OnsortIndicatorChanged(int column, Qt::SortOrder order);

private:
    void WatchEditor(QObject* child);

    QList<QModelIndex> m_listSelectedIndex;
};

} // namespace Doorward
