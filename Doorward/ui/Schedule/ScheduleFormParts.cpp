/*
 * Builds the widgets that the schedule editors' forms share, and gives the editors common messages
 * and access to the managers. A form is filled from the top down: StartFrame makes the outer
 * layout, and rows, strips and boxes then appear in the order they are added to it. Qt parents own
 * the widgets, so callers may keep plain pointers to them. A refused name is turned into text by
 * NameRefusedText and shown either as a notice on the screen or as a tip at the name field.
 */
#include "ui/Schedule/ScheduleFormParts.h"

#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QCoreApplication>
#include <QPoint>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace Doorward {
namespace ScheduleForm {

QVBoxLayout* StartFrame(QWidget* host, const char* name, const QString& title, QSize size, int margin, int spacing)
{
    host->setObjectName(QString::fromLatin1(name));
    host->setWindowTitle(title);
    host->resize(size);
    // Constructing the layout with host also installs it on host, so host must not have a layout
    // yet.
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(margin, 0, margin, 0);
    outer->setSpacing(spacing);
    return outer;
}

QVBoxLayout* AddGroupBox(QWidget* host, QVBoxLayout* outer, QGroupBox*& groupBox, int spacing)
{
    groupBox = new QGroupBox(host);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    outer->addWidget(groupBox);
    auto* box = new QVBoxLayout(groupBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

// Folder and file are joined with a slash: "Icon" and "Save.png" end the path with Icon/Save.png.
// A path that is not in the resources still gives a QIcon, which then draws nothing.
QIcon Icon(const char* folder, const char* file)
{
    return QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/") + QString::fromLatin1(folder) +
                 QLatin1Char('/') + QString::fromLatin1(file));
}

TesselGUIToolkit::CPushButton* IconButton(QWidget* parent, const char* name, const QString& text, const QIcon& icon)
{
    auto* button = new TesselGUIToolkit::CPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icon);
    return button;
}

TesselGUIToolkit::CLabel* FieldLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetText(text);
    label->setMinimumWidth(110);
    label->setAlignment(alignment);
    return label;
}

void AddFieldRow(QVBoxLayout* box, QWidget* label, QWidget* field, const char* name, int height,
                 Qt::Alignment labelAlignment)
{
    // Replaces any object name the caller set on the field before.
    field->setObjectName(QString::fromLatin1(name));
    field->setFixedWidth(350);
    // A height of 0 or less leaves the field's height to its own size hint and policy.
    if (height > 0)
        field->setFixedHeight(height);
    // The row starts without a parent; addLayout below hands it to box, which owns it from then
    // on.
    auto* row = new QHBoxLayout;
    row->addWidget(label, 0, labelAlignment);
    row->addWidget(field);
    row->addStretch(1);
    box->addLayout(row);
}

TitleStrip BuildTitleStrip(QWidget* parent, const char* stripName, const char* labelName, const char* saveName,
                           const QString& property, const QString& save)
{
    TitleStrip title;
    title.strip = new QWidget(parent);
    // The style rule below selects by this same object name, which keeps the border image on the
    // strip and off the label and button inside it. For "m_pTitleSchedule" the selector reads
    // #m_pTitleSchedule.
    const QString name = QString::fromLatin1(stripName);
    title.strip->setObjectName(name);
    title.strip->setFixedHeight(30);
    title.strip->setStyleSheet(
        QStringLiteral("#%1{border-image:url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 0 5;"
                       "border-width:34 5 0 5;}")
            .arg(name));
    auto* layout = new QHBoxLayout(title.strip);
    layout->setContentsMargins(4, 0, 4, 0);
    title.label = new TesselGUIToolkit::CLabel(title.strip);
    title.label->setObjectName(QString::fromLatin1(labelName));
    title.label->SetText(property);
    title.label->setFixedHeight(24);
    title.label->setMargin(2);
    title.save = new TesselGUIToolkit::CPushButton(save, title.strip);
    title.save->setObjectName(QString::fromLatin1(saveName));
    title.save->setMinimumWidth(105);
    title.save->setIcon(Icon("Icon", "Save.png"));
    layout->addWidget(title.label);
    layout->addStretch(1);
    layout->addWidget(title.save);
    return title;
}

void Notice(const QString& text, QWidget* parent)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, parent, false, false, false);
}

namespace {

// Null means that the result is not about the name, and both callers test for it. The texts double
// as translation keys, so a reworded one no longer finds its translation.
const char* NameRefusedText(ScheduleSaveResult result)
{
    switch (result) {
    case ScheduleSaveResult::NameEmpty:
        return "Name cannot be empty. Please enter again.";
    case ScheduleSaveResult::NameDuplicate:
        return "The name is duplicated. Please enter again.";
    default:
        return nullptr;
    }
}

} // namespace

bool NoticeNameRefused(ScheduleSaveResult result, const char* context, QWidget* frame)
{
    const char* text = NameRefusedText(result);
    if (text)
        Notice(QCoreApplication::translate(context, text), frame);
    return text != nullptr;
}

bool TipNameRefused(ScheduleSaveResult result, const char* context, QWidget* nameField)
{
    const char* text = NameRefusedText(result);
    if (!text)
        return false;
    // The tip is placed in screen coordinates, so the field's top left corner is mapped to them
    // first.
    const QPoint at = nameField->mapToGlobal(QPoint(0, 0));
    nameField->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(at, QCoreApplication::translate(context, text), nullptr);
    return true;
}

CWeekPlanMgr* WeekPlans()
{
    return Keel::CSingleton<CWeekPlanMgr>::Instance();
}

CHolidayGroupMgr* HolidayGroups()
{
    return Keel::CSingleton<CHolidayGroupMgr>::Instance();
}

CSchedulePublicMgr* Templates()
{
    return Keel::CSingleton<CSchedulePublicMgr>::Instance();
}

} // namespace ScheduleForm
} // namespace Doorward
