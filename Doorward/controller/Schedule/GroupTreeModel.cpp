#include "controller/Schedule/GroupTreeModel.h"

namespace Doorward {

CGroupTreeModel::CGroupTreeModel(QObject* parent) : TesselGUIToolkit::CStandardItemModel(parent)
{
    setColumnCount(1);
}

CGroupTreeModel::~CGroupTreeModel() = default;

} // namespace Doorward
