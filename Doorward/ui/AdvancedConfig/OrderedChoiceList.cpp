/*
 * Keeps a one-column list whose row order is the result; the value sits under a role the caller
 * names and the text is for display. MoveRow and RemoveSelectedRows leave the icons alone, so
 * UpdateMoveIcons has to run after either of them. No state is held here, the model carries
 * everything.
 */
#include "ui/AdvancedConfig/OrderedChoiceList.h"

#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/StandardItem.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QStandardItemModel>

#include <vector>

namespace Doorward {
namespace OrderedChoiceList {

namespace {
const QString kIcons = QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/");
}

void UpdateMoveIcons(QStandardItemModel* model, const QString& upHint, const QString& downHint)
{
    // An empty model gives last = -1 and the loop does not run; a single row is both first and
    // last, so both its arrows are the disabled ones.
    const int last = model->rowCount() - 1;
    for (int row = 0; row <= last; ++row) {
        QStandardItem* item = model->item(row);
        item->setData(2, TesselGUIToolkit::IconLayoutRole);
        item->setData(
            QPixmap(kIcons + (row == 0 ? QStringLiteral("ArrowUpDisable.png") : QStringLiteral("ArrowUp.png"))),
            TesselGUIToolkit::IconRole1);
        item->setData(
            QPixmap(kIcons + (row == last ? QStringLiteral("ArrowDownDisable.png") : QStringLiteral("ArrowDown.png"))),
            TesselGUIToolkit::IconRole2);
        item->setData(upHint, TesselGUIToolkit::IconHintRole1);
        item->setData(downHint, TesselGUIToolkit::IconHintRole2);
    }
}

bool MoveRow(QStandardItemModel* model, const QModelIndex& index, int iconRole, int valueRole)
{
    const int row = index.row();
    const int last = model->rowCount() - 1;
    int target = -1;
    if (iconRole == TesselGUIToolkit::IconRole1 && row > 0)
        target = row - 1;
    else if (iconRole == TesselGUIToolkit::IconRole2 && row < last)
        target = row + 1;
    if (target < 0)
        return false;
    // Text and value are read before removeRow ends the index. Moving row 1 of three down gives
    // target 2: with row 1 out, the old row 2 stands at 1 and the insert lands below it.
    auto* item = new TesselGUIToolkit::CStandardItem(index.data(Qt::DisplayRole).toString());
    item->setEditable(false);
    item->setData(index.data(valueRole), valueRole);
    model->removeRow(row);
    model->insertRow(target, item);
    return true;
}

bool RemoveSelectedRows(QAbstractItemView* view, QStandardItemModel* model)
{
    QItemSelectionModel* selection = view->selectionModel();
    QModelIndexList chosen = selection ? selection->selectedRows(0) : QModelIndexList();
    if (chosen.isEmpty())
        return false;
    TesselGUIToolkit::SortIndexByRow(chosen);
    std::vector<int> rows;
    for (const QModelIndex& index : chosen)
        rows.push_back(index.row());
    // Going from the highest row down keeps the other numbers right: of rows 1 and 3, removing 1
    // first would turn 3 into 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        model->removeRow(*it);
    return true;
}

bool Contains(const QStandardItemModel* model, int valueRole, int value)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row)->data(valueRole).toInt() == value)
            return true;
    }
    return false;
}

} // namespace OrderedChoiceList
} // namespace Doorward
