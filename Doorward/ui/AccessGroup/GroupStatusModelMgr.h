#pragma once

#include "logical/RefPtr.h"

#include "TesselGUIToolkit/CombinationModel.h"

#include <string>
#include <vector>

namespace Doorward {

class CAcessGroup;
class CGroupStatusModel;

// The one tree the download result dialog shows: one group status model per group.
class CGroupStatusModelMgr : public TesselGUIToolkit::CCombination_Model {
    Q_OBJECT

public:
    explicit CGroupStatusModelMgr(QObject* parent = nullptr);

    // A model for each group that has none yet.
    void AddGroups(const std::vector<CRefPtr<CAcessGroup>>& groups);
    CGroupStatusModel* FindGroupModel(const std::string& groupId) const;
    bool HasGroupModel(const std::string& groupId) const { return FindGroupModel(groupId) != nullptr; }
};

} // namespace Doorward
