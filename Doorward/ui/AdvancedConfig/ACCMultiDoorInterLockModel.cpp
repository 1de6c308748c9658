#include "ui/AdvancedConfig/ACCMultiDoorInterLockModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CACCMultiDoorInterLockModel::CACCMultiDoorInterLockModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Serial No."), 80, false},
                             {tr("Interlocking Type"), 180, false},
                             {tr("Interlocking Combination"), 280, false}});
}

CACCMultiDoorInterLockModel::~CACCMultiDoorInterLockModel() = default;

} // namespace Doorward
