#include "ui/AccessGroup/AccessCombinationModel.h"

#include "ui/AccessGroup/DoorGroupMgrModel.h"
#include "ui/AccessGroup/OrgOutDoorMgrModel.h"
#include "ui/AccessGroup/OutdoorDeviceMgrModel.h"

namespace Doorward {

CAccessCombinationModel::CAccessCombinationModel(bool resident, QObject* parent)
    : CCombination_Model(parent), m_bResident(resident)
{
    SetColumnCount(1);
    m_pDoorGroupModel = new CDoorGroupMgrModel(this);
    AddModel(m_pDoorGroupModel);
    if (m_bResident) {
        m_pOrgOutdoorModel = new COrgOutDoorMgrModel(this);
        AddModel(m_pOrgOutdoorModel);
    } else {
        m_pOutdoorDeviceModel = new COutdoorDeviceMgrModel(this);
        AddModel(m_pOutdoorDeviceModel);
    }
}

void CAccessCombinationModel::GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const
{
    m_pDoorGroupModel->GetCheckedEntries(entries);
    if (m_pOrgOutdoorModel)
        m_pOrgOutdoorModel->GetCheckedEntries(entries);
    else
        m_pOutdoorDeviceModel->GetCheckedEntries(entries);
}

void CAccessCombinationModel::GetOutdoorDeviceIDs(std::vector<std::string>& deviceIds) const
{
    if (m_pOrgOutdoorModel)
        m_pOrgOutdoorModel->GetDeviceIDs(deviceIds);
}

void CAccessCombinationModel::RefreshOutdoorDevices(const QString& path)
{
    if (m_pOrgOutdoorModel)
        m_pOrgOutdoorModel->RefreshOutdoorDevices(path);
}

} // namespace Doorward
