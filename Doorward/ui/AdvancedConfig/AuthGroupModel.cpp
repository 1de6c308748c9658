#include "ui/AdvancedConfig/AuthGroupModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CAuthGroupModel::CAuthGroupModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Authentication Group Name"), 100, false},
                             {tr("Related Door"), 150, false},
                             {tr("Plan Template"), 180, false},
                             {tr("Authentication Type"), 180, false},
                             {tr("Offline Authentication"), 180, false},
                             {tr("Authentication Groups"), 180, false},
                             {tr("Detail"), 50, false}});
}

CAuthGroupModel::~CAuthGroupModel() = default;

} // namespace Doorward
