#include "ui/AccessGroup/AccessCombinationModel.h"

#include "ui/AccessGroup/DoorGroupMgrModel.h"
#include "ui/AccessGroup/OutdoorDeviceMgrModel.h"

namespace Doorward {

CAccessCombinationModel::CAccessCombinationModel(bool resident, QObject* parent)
    : CCombination_Model(parent), m_bResident(resident)
{
    SetColumnCount(1);
    m_pDoorGroupModel = new CDoorGroupMgrModel(this);
    AddModel(m_pDoorGroupModel);
    m_pOutdoorDeviceModel = new COutdoorDeviceMgrModel(this);
    AddModel(m_pOutdoorDeviceModel);
}

void CAccessCombinationModel::GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const
{
    m_pDoorGroupModel->GetCheckedEntries(entries);
    m_pOutdoorDeviceModel->GetCheckedEntries(entries);
}

} // namespace Doorward
