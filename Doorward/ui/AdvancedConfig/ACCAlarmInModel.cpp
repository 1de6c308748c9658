#include "ui/AdvancedConfig/ACCAlarmInModel.h"

#include "ui/AdvancedConfig/CheckColumnHeader.h"

namespace Doorward {

CACCAlarmInModel::CACCAlarmInModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetCheckColumnHeader(*this, {tr("Alarm Input Name"), tr("Arm"), tr("Disarm")});
}

CACCAlarmInModel::~CACCAlarmInModel() = default;

} // namespace Doorward
