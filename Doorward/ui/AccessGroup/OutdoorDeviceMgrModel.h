#pragma once

#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/StandardItemModel.h"

#include <vector>

namespace Doorward {

// The outdoor devices of the host (device type 15) as a flat checkable list.
class COutdoorDeviceMgrModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    explicit COutdoorDeviceMgrModel(QObject* parent = nullptr);
    void GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const;
};

} // namespace Doorward
