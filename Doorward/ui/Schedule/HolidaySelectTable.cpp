/*
 * Sets up a three-column table whose rows the holiday delegate paints 40 pixels high, with grid
 * lines in both directions; it holds no row data itself.
 */
#include "ui/Schedule/HolidaySelectTable.h"
#include "ui/MainFrame/ModuleFont.h"

#include "ui/Schedule/HolidayTableDelegate.h"

#include <QHeaderView>

namespace Doorward {

CHolidaySelectTable::CHolidaySelectTable(QWidget* parent) : TesselGUIToolkit::CTableWidget(parent)
{
    m_pDelegate = new CHolidayTableDelegate(this);
    m_pDelegate->SetRowHeight(40);
    setItemDelegate(m_pDelegate);
    SetHeaderLabels({tr("Serial No."), tr("Holiday Group Name"), tr("Remark")});
    // Headers that fit their fixed columns.
    header()->setFont(ScaledFont(header()->font(), 0.85));
    ShowColumnLine(true);
    ShowGridLine(true);
    const int widths[] = {70, 160, 100};
    // The labels come first because a section can be sized only once its column exists; the widths
    // total 330 pixels.
    for (int column = 0; column < 3; ++column) {
        setColumnWidth(column, widths[column]);
        header()->setSectionResizeMode(column, QHeaderView::Fixed);
    }
}

CHolidaySelectTable::~CHolidaySelectTable() = default;

} // namespace Doorward
