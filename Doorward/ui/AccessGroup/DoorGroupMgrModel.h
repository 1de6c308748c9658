#pragma once

#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/StandardItemModel.h"

#include <vector>

namespace Doorward {

// The host's door groups with their doors, checkable; groups without doors are left out.
class CDoorGroupMgrModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    explicit CDoorGroupMgrModel(QObject* parent = nullptr);
    // Appends the checked doors; a group item's own check does not count.
    void GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const;
};

} // namespace Doorward
