#pragma once

#include "ui/Schedule/ScheduleSaveResult.h"

#include <QString>
#include <Qt>

#include <QSize>

class QGroupBox;
class QIcon;
class QVBoxLayout;
class QWidget;

namespace TesselGUIToolkit {
class CLabel;
class CPushButton;
class CValidateLineEditEx;
} // namespace TesselGUIToolkit

namespace Doorward {

class CHolidayGroupMgr;
class CMarkTextEdit;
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

// The name and remark rows an editor's form starts with: m_pLabelName and its name field,
// m_pLabelMark and its remark field.
struct NameRows {
    TesselGUIToolkit::CLabel* nameLabel = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* name = nullptr;
    TesselGUIToolkit::CLabel* markLabel = nullptr;
    CMarkTextEdit* mark = nullptr;
};

// An icon of the module's images, by its folder ("Icon", "Schedule") and file.
QIcon Icon(const char* folder, const char* file);
// A push button of the form: its text, object name and icon.
TesselGUIToolkit::CPushButton* IconButton(QWidget* parent, const char* name, const QString& text, const QIcon& icon);

// A label of a row of the form: its text, at least 110 wide, aligned as given.
TesselGUIToolkit::CLabel* FieldLabel(QWidget* parent, const char* name, const QString& text,
                                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// A row of the editor's form, added to box: the label (made by the caller), the field named
// name, 350 wide and, for a height above 0, that high, then a stretch.
void AddFieldRow(QVBoxLayout* box, QWidget* label, QWidget* field, const char* name, int height,
                 Qt::Alignment labelAlignment = Qt::Alignment());
template <class Field>
Field* AddFieldRow(QVBoxLayout* box, QWidget* label, Field* field, const char* name, int height,
                   Qt::Alignment labelAlignment = Qt::Alignment())
{
    AddFieldRow(box, label, static_cast<QWidget*>(field), name, height, labelAlignment);
    return field;
}

// The editor's own widget: its object name, window title and size, and a vertical layout with
// margin at the left and right and the given spacing (-1: the style's).
QVBoxLayout* StartFrame(QWidget* host, const char* name, const QString& title, QSize size, int margin, int spacing);
// The group box "groupBox" filling outer, with a vertical layout of no margins and the given spacing.
QVBoxLayout* AddGroupBox(QWidget* host, QVBoxLayout* outer, QGroupBox*& groupBox, int spacing);

// A passing notice at the bottom right of the screen.
void Notice(const QString& text, QWidget* parent);

// A name the save refused, empty or taken, told in the editor's translation context: by a
// notice to the editor's frame, or, in its dialog, by a tip at the name field, which takes the
// focus. False, with nothing shown, for any other result.
bool NoticeNameRefused(ScheduleSaveResult result, const char* context, QWidget* frame);
bool TipNameRefused(ScheduleSaveResult result, const char* context, QWidget* nameField);

CWeekPlanMgr* WeekPlans();
CHolidayGroupMgr* HolidayGroups();
CSchedulePublicMgr* Templates();

} // namespace ScheduleForm
} // namespace Doorward
