#pragma once

#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/CombinationModel.h"

#include <string>
#include <vector>

namespace Doorward {

class CDoorGroupMgrModel;
class COrgOutDoorMgrModel;
class COutdoorDeviceMgrModel;

// The door side of the access-group dialog: the host's door groups first, then the outdoor
// devices, as a flat list or, resident, under the organisations they are bound to.
class CAccessCombinationModel : public TesselGUIToolkit::CCombination_Model {
    Q_OBJECT

public:
    CAccessCombinationModel(bool resident, QObject* parent = nullptr);

    void GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const;
    // The devices of the organisation tree, checked or not; nothing outside the resident layout.
    void GetOutdoorDeviceIDs(std::vector<std::string>& deviceIds) const;
    void RefreshOutdoorDevices(const QString& path);
    COrgOutDoorMgrModel* OrgOutdoorModel() const { return m_pOrgOutdoorModel; }
    CDoorGroupMgrModel* DoorGroupModel() const { return m_pDoorGroupModel; }
    COutdoorDeviceMgrModel* OutdoorDeviceModel() const { return m_pOutdoorDeviceModel; }

private:
    bool m_bResident;
    CDoorGroupMgrModel* m_pDoorGroupModel = nullptr;
    COutdoorDeviceMgrModel* m_pOutdoorDeviceModel = nullptr;
    COrgOutDoorMgrModel* m_pOrgOutdoorModel = nullptr;
};

} // namespace Doorward
