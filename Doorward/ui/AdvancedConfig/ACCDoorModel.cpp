#include "ui/AdvancedConfig/ACCDoorModel.h"

#include "ui/AdvancedConfig/CheckColumnHeader.h"

namespace Doorward {

CACCDoorModel::CACCDoorModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetCheckColumnHeader(*this, {tr("Access Control Name"), tr("Open Door"), tr("Close Door"), tr("Remain Open"),
                                 tr("Remain Closed")});
}

CACCDoorModel::~CACCDoorModel() = default;

} // namespace Doorward
