/*
 * Gives the rows of the holiday tables one height and draws their grid: the size hint answers the
 * view's layout, and the extra paint step adds the lines when the style option turns them on.
 */
#include "ui/Schedule/HolidayTableDelegate.h"

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QPainter>

namespace Doorward {

CHolidayTableDelegate::CHolidayTableDelegate(TesselGUIToolkit::CAbstractItemView* view)
    : TesselGUIToolkit::CMoreRightPixmapDelegate(view)
{
    m_nPixmapSpacing = 6;
    m_nRightMargin = 10;
}

void CHolidayTableDelegate::SetRowHeight(int height)
{
    m_nRowHeight = height;
}

QSize CHolidayTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base width stays and just the height is replaced, so tall content cannot stretch a row.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_nRowHeight);
    return size;
}

void CHolidayTableDelegate::PaintOther(QPainter* painter, const TesselGUIToolkit::CStyleOptionViewItemV5& option,
                                       const QModelIndex& index) const
{
    if (!option.bShowGridLine)
        return;
    painter->save();
    painter->setPen(option.gridColor);
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    if (option.bShowColumnLine && qobject_cast<const TesselGUIToolkit::CTreeViewModel*>(index.model())) {
        // Starting at -1 puts each line on the last pixel of its column: widths 70, 160 and 100
        // give x = 69, 229 and 329.
        int x = -1;
        for (int column = 0; column < index.model()->columnCount(); ++column) {
            x += option.mapColumnWidth.value(column, 0);
            painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
        }
    }
    painter->restore();
}

} // namespace Doorward
