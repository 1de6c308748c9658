#pragma once

#include <QModelIndex>
#include <QString>

class QAbstractItemView;
class QStandardItemModel;

namespace Doorward {

// The chosen list of the two-list pickers: one item per value (kept under valueRole), in an
// order the operator sets with per-row up and down icons.
namespace OrderedChoiceList {

// Gives every row its up and down icons (the disabled variants at the ends) and their hints.
void UpdateMoveIcons(QStandardItemModel* model, const QString& upHint, const QString& downHint);
// A click on a row's up (IconRole1) or down (IconRole2) icon moves the row by one; true when it moved.
bool MoveRow(QStandardItemModel* model, const QModelIndex& index, int iconRole, int valueRole);
// Removes the rows selected in the view, highest first; false when none is selected.
bool RemoveSelectedRows(QAbstractItemView* view, QStandardItemModel* model);
// Whether a row holds the value.
bool Contains(const QStandardItemModel* model, int valueRole, int value);

} // namespace OrderedChoiceList
} // namespace Doorward
