#pragma once

#include <QString>

#include <QSize>

class QGroupBox;
class QVBoxLayout;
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

// The editor's own widget: its object name, window title and size, and a vertical layout with
// margin at the left and right and the given spacing (-1: the style's).
QVBoxLayout* StartFrame(QWidget* host, const char* name, const QString& title, QSize size, int margin, int spacing);
// The group box "groupBox" filling outer, with a vertical layout of no margins and the given spacing.
QVBoxLayout* AddGroupBox(QWidget* host, QVBoxLayout* outer, QGroupBox*& groupBox, int spacing);

// A passing notice at the bottom right of the screen.
void Notice(const QString& text, QWidget* parent);

CWeekPlanMgr* WeekPlans();
CHolidayGroupMgr* HolidayGroups();
CSchedulePublicMgr* Templates();

} // namespace ScheduleForm
} // namespace Doorward
