#include "ui/AdvancedConfig/ACCAlarmInModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CACCAlarmInModel::CACCAlarmInModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Alarm Input Name"), 170, false}, {tr("Arm"), 100, true}, {tr("Disarm"), 100, true}});
}

CACCAlarmInModel::~CACCAlarmInModel() = default;

} // namespace Doorward
