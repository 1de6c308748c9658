#pragma once

#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/CombinationModel.h"

#include <vector>

namespace Doorward {

class CDoorGroupMgrModel;
class COutdoorDeviceMgrModel;

// The door side of the access-group dialog: the host's door groups first, then the outdoor
// devices.
class CAccessCombinationModel : public TesselGUIToolkit::CCombination_Model {
    Q_OBJECT

public:
    CAccessCombinationModel(bool resident, QObject* parent = nullptr);

    void GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const;
    CDoorGroupMgrModel* DoorGroupModel() const { return m_pDoorGroupModel; }
    COutdoorDeviceMgrModel* OutdoorDeviceModel() const { return m_pOutdoorDeviceModel; }

private:
    bool m_bResident;
    CDoorGroupMgrModel* m_pDoorGroupModel = nullptr;
    COutdoorDeviceMgrModel* m_pOutdoorDeviceModel = nullptr;
};

} // namespace Doorward
