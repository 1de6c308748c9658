#include "controller/Schedule/GroupTreeModel.h"

namespace Doorward {

CGroupTreeModel::CGroupTreeModel(QObject* parent) : TesselGUIToolkit::CStandardItemModel(parent)
{
    setColumnCount(1);
}

CGroupTreeModel::~CGroupTreeModel() = default;

QVariant CGroupTreeModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = TesselGUIToolkit::CStandardItemModel::data(index, role);
    if (role == Qt::ToolTipRole && value.toString().isEmpty())
        return TesselGUIToolkit::CStandardItemModel::data(index, Qt::DisplayRole);
    return value;
}

} // namespace Doorward
