#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <Qt>

namespace Doorward {

// Item data roles of the schedule trees: the row's record by kind.
enum ScheduleTreeDataRole : int {
    WeekPlanDataRole = 556,     // TesselGUIToolkit::stuWeekData
    HolidayGroupDataRole = 557, // TesselGUIToolkit::HolidayGroupPair
    ScheduleDataRole = 558,     // TesselGUIToolkit::stuSchedule
};

// The one-column model of a schedule tree; row i holds the record at position i of the
// listed manager.
class CGroupTreeModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    explicit CGroupTreeModel(QObject* parent = nullptr);
    ~CGroupTreeModel() override;
};

} // namespace Doorward
