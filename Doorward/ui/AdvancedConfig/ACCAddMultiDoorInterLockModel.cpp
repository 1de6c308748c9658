#include "ui/AdvancedConfig/ACCAddMultiDoorInterLockModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CACCAddMultiDoorInterLockModel::CACCAddMultiDoorInterLockModel(QObject* parent)
    : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Serial No."), 80, false}, {tr("Access Control Name"), 120, false}});
}

CACCAddMultiDoorInterLockModel::~CACCAddMultiDoorInterLockModel() = default;

} // namespace Doorward
