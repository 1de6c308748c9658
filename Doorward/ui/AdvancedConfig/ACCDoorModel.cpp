#include "ui/AdvancedConfig/ACCDoorModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CACCDoorModel::CACCDoorModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Access Control Name"), 170, false},
                             {tr("Open Door"), 100, true},
                             {tr("Close Door"), 100, true},
                             {tr("Remain Open"), 100, true},
                             {tr("Remain Closed"), 100, true}});
}

CACCDoorModel::~CACCDoorModel() = default;

} // namespace Doorward
