#pragma once

#include "TesselGUIToolkit/MoreRightPixmapDelegate.h"

namespace Doorward {

// The row painter of the holiday tables: a fixed row height, the row's bottom line and the
// column lines.
class CHolidayTableDelegate : public TesselGUIToolkit::CMoreRightPixmapDelegate {
    Q_OBJECT

public:
    explicit CHolidayTableDelegate(TesselGUIToolkit::CAbstractItemView* view);

    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void PaintOther(QPainter* painter, const TesselGUIToolkit::CStyleOptionViewItemV5& option,
                    const QModelIndex& index) const override;

private:
    int m_nRowHeight = 45;
};

} // namespace Doorward
