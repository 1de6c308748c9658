#pragma once

#include <QString>

class QWidget;

namespace TesselGUIToolkit {
class CLabel;
class CPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CHolidayGroupMgr;
class CSchedulePublicMgr;
class CWeekPlanMgr;

// What the schedule editors' forms have in common.
namespace ScheduleForm {

// The most time segments the operator can draw on one day, in a week plan or a holiday: the
// controllers take no more, and nothing checks a day again before it is downloaded.
constexpr int kMaxDaySegments = 8;

// The title strip of an embedded editor: the "Property" label left, the Save button right.
struct TitleStrip {
    QWidget* strip = nullptr;
    TesselGUIToolkit::CLabel* label = nullptr;
    TesselGUIToolkit::CPushButton* save = nullptr;
};
TitleStrip BuildTitleStrip(QWidget* parent, const char* stripName, const char* labelName, const char* saveName,
                           const QString& property, const QString& save);

// A passing notice at the bottom right of the screen.
void Notice(const QString& text, QWidget* parent);

CWeekPlanMgr* WeekPlans();
CHolidayGroupMgr* HolidayGroups();
CSchedulePublicMgr* Templates();

} // namespace ScheduleForm
} // namespace Doorward
