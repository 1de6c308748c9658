#pragma once

#include <QColor>
#include <QMap>
#include <QStyleOptionViewItem>

namespace TesselGUIToolkit {

// A cell's paint options plus the view's grid: its colour, whether column and row lines are
// drawn, and the column widths (column -> pixels).
class CStyleOptionViewItemV5 : public QStyleOptionViewItem {
public:
    CStyleOptionViewItemV5() = default;
    explicit CStyleOptionViewItemV5(const QStyleOptionViewItem& other) : QStyleOptionViewItem(other) {}

    QColor gridColor = QColor(220, 220, 220);
    bool bShowColumnLine = false;
    bool bShowGridLine = false;
    QMap<int, int> mapColumnWidth;
};

} // namespace TesselGUIToolkit
