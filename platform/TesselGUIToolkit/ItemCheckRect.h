#pragma once

#include <QModelIndex>
#include <QRect>

class QAbstractItemView;

namespace TesselGUIToolkit {

// Where the view's style draws the check box of the item, in the view's viewport coordinates;
// an empty rectangle when the item shows none.
QRect ItemCheckRect(const QAbstractItemView* view, const QModelIndex& index);

} // namespace TesselGUIToolkit
