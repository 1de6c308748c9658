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

    // The trees are fixed narrower than a long name: a row without a tool tip of its own has its
    // whole name as tool tip.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace Doorward
