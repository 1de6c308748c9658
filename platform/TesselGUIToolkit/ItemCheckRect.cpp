/*
 * Finds an item's check box by filling a style option as a delegate does for painting and asking
 * the view's style for the indicator's place.
 */
#include "TesselGUIToolkit/ItemCheckRect.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace TesselGUIToolkit {

namespace {
// initStyleOption is protected in the base class; the using-declaration makes it callable from the
// function below.
struct OptionOf : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};
} // namespace

QRect ItemCheckRect(const QAbstractItemView* view, const QModelIndex& index)
{
    if (!view || !index.isValid() || !index.data(Qt::CheckStateRole).isValid())
        return QRect();
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.widget = view;
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    // Adds the item's own check, icon and text features, on which the indicator's place can
    // depend.
    OptionOf().initStyleOption(&option, index);
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

} // namespace TesselGUIToolkit
