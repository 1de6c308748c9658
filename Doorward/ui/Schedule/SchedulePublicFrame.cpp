/*
 * Runs the editor of a schedule template in two forms, an embedded page and an add dialog.
 * CScheduleFrame holds the form and its logic; the two classes at the end connect the signals,
 * forward their slots to it and report a save in their own way. m_stuSchedule is the record being
 * edited, and m_vecHolidayGroup the chosen groups, which the select table mirrors row by row.
 * Construction goes through SetupUi, InitLists, the connections and FinishConstruction, which
 * registers with the managers. Their notices come back through PostToGui and a signal before they
 * change the lists.
 */
#include "ui/Schedule/SchedulePublicFrame.h"

#include "controller/Schedule/GroupTreeModel.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "logical/PostToGui.h"
#include "ui/Schedule/ElidedButtonText.h"
#include "ui/Schedule/GroupTreeView.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidaySelectTable.h"
#include "ui/Schedule/MarkTextEdit.h"
#include "ui/Schedule/ScheduleFormParts.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace Doorward {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayGroup;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

namespace {

// Translates in the form's fixed context, whereas Tr uses the context of the editor that owns the
// form.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("SchedulePublicFrame", text);
}

using ScheduleForm::Icon;

TesselGUIToolkit::CPushButton* FormButton(QWidget* parent, const char* name, const char* text, const QIcon& icon,
                                          int width)
{
    auto* button = ScheduleForm::IconButton(parent, name, FormTr(text), icon);
    button->setFixedSize(width, 23);
    return button;
}

TesselGUIToolkit::CLabel* FormLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetText(FormTr(text));
    return label;
}

using ScheduleForm::HolidayGroups;
using ScheduleForm::Notice;
using ScheduleForm::Templates;
using ScheduleForm::WeekPlans;

} // namespace

// Has to run before the other methods: they use the widgets made here, and Tr needs m_pContext.
// Only the pointer to context is kept, so the text must live as long as the editor, as a string
// literal does.
void CScheduleFrame::SetupUi(QWidget* host, const char* context)
{
    m_pHost = host;
    m_pContext = context;
    QVBoxLayout* outer = ScheduleForm::StartFrame(host, "SchedulePublicFrame", FormTr("Form"), QSize(855, 652), 6, 6);

    m_title = ScheduleForm::BuildTitleStrip(host, "m_pTitleSchedule", "label_8", "m_pBtnSave", FormTr("Property"),
                                            FormTr("Save"));
    outer->addWidget(m_title.strip);

    m_names.nameLabel = ScheduleForm::FieldLabel(host, "m_pLabelName", FormTr("Template Name"));
    m_names.name = ScheduleForm::AddFieldRow(outer, m_names.nameLabel, new TesselGUIToolkit::CValidateLineEditEx(host),
                                             "m_pTextName", 25);
    m_names.markLabel = ScheduleForm::FieldLabel(host, "m_pLabelMark", FormTr("Remark"), Qt::AlignRight | Qt::AlignTop);
    m_names.mark = ScheduleForm::AddFieldRow(outer, m_names.markLabel, new CMarkTextEdit(host), "m_pTextMark", 65);

    m_pTabWidget = new TesselGUIToolkit::CTabWidget(host);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pTabWidget->setFixedSize(772, 433);

    auto* weekTab = new QWidget;
    auto* weekLayout = new QVBoxLayout(weekTab);
    auto* weekRow = new QHBoxLayout;
    label_11 = FormLabel(weekTab, "label_11", "Week Plan");
    m_pComboBox = new TesselGUIToolkit::CComboBox(weekTab);
    m_pComboBox->setObjectName(QStringLiteral("m_pComboBox"));
    m_pComboBox->setFixedWidth(200);
    m_pAddWeekPlan = new TesselGUIToolkit::CToolPushButton(weekTab);
    m_pAddWeekPlan->setObjectName(QStringLiteral("m_pAddWeekPlan"));
    m_pAddWeekPlan->setText(FormTr("Add Week Plan"));
    m_pAddWeekPlan->setIcon(Icon("Icon", "Add.png"));
    // Without its picture the caption gets the button's whole width.
    m_pAddWeekPlan->setToolButtonStyle(
        QFile::exists(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png"))
            ? Qt::ToolButtonTextBesideIcon
            : Qt::ToolButtonTextOnly);
    m_pAddWeekPlan->setFixedSize(105, 23);
    weekRow->addWidget(label_11);
    weekRow->addWidget(m_pComboBox);
    weekRow->addWidget(m_pAddWeekPlan);
    weekRow->addStretch(1);
    weekLayout->addLayout(weekRow);
    m_pWeekTimeSchedule = new TesselGUIToolkit::ScheduleFrame(weekTab);
    m_pWeekTimeSchedule->setObjectName(QStringLiteral("m_pWeekTimeSchedule"));
    m_pWeekTimeSchedule->setFixedSize(768, 365);
    weekLayout->addWidget(m_pWeekTimeSchedule);
    weekLayout->setContentsMargins(0, 4, 0, 0);
    m_pTabWidget->addTab(weekTab, Icon("Schedule", "WeekPlan.png"), FormTr("Week Plan"));

    auto* groupTab = new QWidget;
    auto* groupLayout = new QHBoxLayout(groupTab);
    auto* treeColumn = new QVBoxLayout;
    label_12 = FormLabel(groupTab, "label_12", "Holiday Group to be Selected");
    m_pHolidayGrpTree = new CGroupTreeView(groupTab);
    m_pHolidayGrpTree->setObjectName(QStringLiteral("m_pHolidayGrpTree"));
    m_pHolidayGrpTree->setFixedWidth(210);
    treeColumn->addWidget(label_12);
    treeColumn->addWidget(m_pHolidayGrpTree);
    groupLayout->addLayout(treeColumn);
    auto* buttonColumn = new QVBoxLayout;
    m_pBtnAdd = FormButton(groupTab, "m_pBtnAdd", "Add", Icon("Icon", "Add.png"), 100);
    m_pBtnDelete = FormButton(groupTab, "m_pBtnDelete", "Delete", Icon("Schedule", "DeletePlan.png"), 100);
    m_pBtnClear = FormButton(groupTab, "m_pBtnClear", "Clear", Icon("Schedule", "empty.png"), 100);
    buttonColumn->addStretch(1);
    buttonColumn->addWidget(m_pBtnAdd);
    buttonColumn->addWidget(m_pBtnDelete);
    buttonColumn->addWidget(m_pBtnClear);
    buttonColumn->addStretch(1);
    groupLayout->addLayout(buttonColumn);
    auto* tableColumn = new QVBoxLayout;
    label_13 = FormLabel(groupTab, "label_13", "The selected holiday group");
    m_pSelectHolidayGrp = new CHolidaySelectTable(groupTab);
    m_pSelectHolidayGrp->setObjectName(QStringLiteral("m_pSelectHolidayGrp"));
    m_pSelectHolidayGrp->setFixedWidth(370);
    tableColumn->addWidget(label_13);
    tableColumn->addWidget(m_pSelectHolidayGrp);
    groupLayout->addLayout(tableColumn);
    m_pTabWidget->addTab(groupTab, Icon("Schedule", "holiday_group.png"), FormTr("Holiday Group"));
    outer->addWidget(m_pTabWidget);
    outer->addStretch(1);
}

// The context is the one given to SetupUi, so the page and the dialog may translate the same text
// differently.
QString CScheduleFrame::Tr(const char* text) const
{
    return QCoreApplication::translate(m_pContext, text);
}

// Plans with index 1 and 2 show a translated caption whatever name is stored with them. A plan
// with index 3 and the name "Office" shows as "Office".
QString CScheduleFrame::WeekPlanText(const stuWeekData& plan) const
{
    if (plan.nIndex == 1)
        return Tr("Enable Week Plan by Default");
    if (plan.nIndex == 2)
        return Tr("Disable Week Plan by Default");
    return plan.strName;
}

// Fills the combo box and the group tree from the managers and sets the buttons' first state. Each
// combo item carries its plan's GUID as data, and later lookups go by that GUID, never by the
// caption, which may be translated or changed.
void CScheduleFrame::InitLists(bool selectLast)
{
    for (const stuWeekData& plan : WeekPlans()->GetWeekPlanData())
        m_pComboBox->addItem(WeekPlanText(plan), plan.strGuid);
    // An empty QComboBox makes the first item it gets the current one, so without selectLast the
    // first plan stays chosen. With three plans, selectLast moves the choice to index 2.
    if (selectLast && m_pComboBox->count() > 0)
        m_pComboBox->setCurrentIndex(m_pComboBox->count() - 1);
    m_pHolidayGrpTree->SetScheduleMgr(HolidayGroups());
    const QVector<HolidayGroupPair> groups = HolidayGroups()->GetHolidayGroupData();
    for (int i = 0; i < groups.size(); ++i)
        m_pHolidayGrpTree->SetRowData(i, QVariant::fromValue(groups[i]));
    // No group is chosen yet, so this just lays out the blank rows.
    ResetSelectTable();
    SetElidedButtonText(m_pAddWeekPlan, Tr("Add Week Plan"));
    m_pBtnDelete->setEnabled(false);
    m_pBtnClear->setEnabled(false);
    m_pHolidayGrpTree->DisconnectButtons();
    m_pHolidayGrpTree->SetDeleteButtonHidden(true);
    SetElidedButtonText(m_pHolidayGrpTree->GetAddButton(), Tr("Add Holiday Group"));
    m_pWeekTimeSchedule->SetTimeEditOkBtnShown(false);
    // The preview is never stored: a template names its week plan by GUID only.
    m_pWeekTimeSchedule->SetEnableEdit(false);
    m_pWeekTimeSchedule->SetFilter(true);
}

// The last step of both constructors. Registering comes after the signals are connected, so that a
// notice from a manager finds its slot in place.
void CScheduleFrame::FinishConstruction(QWidget* validatorParent)
{
    // SetupUi gave these captions in the form's context; here they are set again in the editor's
    // own.
    m_names.nameLabel->SetText(Tr("Template Name"));
    m_names.nameLabel->SetPunctuation(QStringLiteral(":"));
    m_names.markLabel->SetText(Tr("Remark"));
    m_names.markLabel->SetPunctuation(QStringLiteral(":"));
    SetElidedButtonText(m_pBtnAdd, Tr("Add"));
    SetElidedButtonText(m_pBtnDelete, Tr("Delete"));
    SetElidedButtonText(m_pBtnClear, Tr("Clear"));
    m_names.name->setValidator(new TesselGUIToolkit::CRegExpValidator(32, validatorParent));
    m_pTabWidget->setCurrentIndex(0);
    WeekPlans()->RegisterObserver(static_cast<CWeekPlanMgrObserver*>(this));
    HolidayGroups()->RegisterObserver(static_cast<CHolidayGroupMgrObserver*>(this));
    m_bRegistered = true;
}

// The page and the dialog call this from their own destructors, because the OnNotify overrides
// live in those classes and must still exist until both managers have let go of the observer. The
// flag turns a second call, or one without a registration, into a no-op.
void CScheduleFrame::Unregister()
{
    if (!m_bRegistered)
        return;
    WeekPlans()->SyncUnregisterObserver(static_cast<CWeekPlanMgrObserver*>(this));
    HolidayGroups()->SyncUnregisterObserver(static_cast<CHolidayGroupMgrObserver*>(this));
    m_bRegistered = false;
}

// Redraws the table from m_vecHolidayGroup, so the vector has to be changed first. The table keeps
// kSelectRows rows however few groups there are: two groups fill rows 0 and 1, numbered 1 and 2,
// and the rest stay blank. A click can therefore land on a row without a group, which is why other
// methods compare the row with the vector's size.
void CScheduleFrame::ResetSelectTable()
{
    m_pSelectHolidayGrp->Clear();
    for (int i = 0; i < kSelectRows; ++i)
        m_pSelectHolidayGrp->AddBottomLevelItem();
    for (int r = 0; r < m_vecHolidayGroup.size() && r < kSelectRows; ++r) {
        m_pSelectHolidayGrp->SetText(r, 0, QString::number(r + 1));
        m_pSelectHolidayGrp->SetText(r, 1, m_vecHolidayGroup[r].strName);
        m_pSelectHolidayGrp->SetText(r, 2, m_vecHolidayGroup[r].strRemark);
    }
}

// Switches all these controls alike, whatever is chosen at the moment. ShowRecord therefore calls
// this first and narrows the Delete and Clear buttons afterwards; in the reverse order both would
// be enabled even with no group chosen.
void CScheduleFrame::SetEnableEdit(bool bEnable)
{
    QWidget* const controls[] = {m_names.name,
                                 m_names.mark,
                                 m_pHolidayGrpTree->m_pLocationViewWidget,
                                 m_pAddWeekPlan,
                                 m_title.save,
                                 m_pBtnAdd,
                                 m_pBtnDelete,
                                 m_pBtnClear,
                                 m_pComboBox,
                                 m_pHolidayGrpTree->GetAddButton()};
    for (QWidget* control : controls)
        control->setEnabled(bEnable);
}

// Leaves the preview as it stands when the index is out of range or the plan is no longer found.
// The range check also covers -1, which a combo box reports when no item is current.
void CScheduleFrame::LoadWeekPlanPreview(int index)
{
    if (index < 0 || index >= m_pComboBox->count())
        return;
    // The item's own week plan, found by its GUID: the list may lag behind a deletion.
    QVariant found;
    if (!WeekPlans()->FindByGuid(&found, m_pComboBox->itemData(index).toString().toStdString()))
        return;
    const stuWeekData plan = found.value<stuWeekData>();
    QMap<int, std::vector<TesselGUIToolkit::ScheduleData>> days;
    // The key is the day's position in vecDays, counted from 0, so seven days give the keys 0 to
    // 6.
    for (int j = 0; j < static_cast<int>(plan.vecDays.size()); ++j)
        days.insert(j, plan.vecDays[static_cast<size_t>(j)].vecSchedule);
    m_pWeekTimeSchedule->LoadScheduleTemplate(days);
}

// Fills the whole form from record, dropping unsaved input, and makes record the one being edited.
// Names and remarks of the records with index 1 and 2 are shown translated instead of as stored.
void CScheduleFrame::ShowRecord(const stuSchedule& record)
{
    if (record.nIndex == 1) {
        const QString remark = Tr("Default Enable Schedule Template indicates the persons have permission in every "
                                  "24-hour-day in a week.");
        m_names.name->setText(Tr("Default Enable Schedule Template"));
        m_names.mark->setPlainText(remark);
        m_names.mark->setToolTip(remark);
    } else if (record.nIndex == 2) {
        const QString remark = Tr("Default Disable Schedule Template indicates the persons have no permission in "
                                  "every 24-hour-day in a week.");
        m_names.name->setText(Tr("Default Disable Schedule Template"));
        m_names.mark->setPlainText(remark);
        m_names.mark->setToolTip(remark);
    } else {
        m_names.name->setText(record.strName);
        m_names.mark->setPlainText(record.strRemark);
        // Removes the tip that a record with index 1 or 2 may have left behind.
        m_names.mark->setToolTip(QString());
    }
    SetEnableEdit(record.bEditable);
    m_pWeekTimeSchedule->SetNoSelected();
    m_pWeekTimeSchedule->SetEnableEdit(false);
    m_pWeekTimeSchedule->SetFilter(true);

    // The preview is always reloaded, also when the plan's item is current already.
    const int index = m_pComboBox->findData(record.strWeekPlanGuid);
    {
        // Without the blocker, a changed index would load the preview through the connected slot
        // and then a second time below. The index is -1 if no item has the record's plan, and the
        // box then shows no choice.
        const QSignalBlocker block(m_pComboBox);
        m_pComboBox->setCurrentIndex(index);
    }
    // With no plan to show, the preview of the record shown before must not stay on view.
    if (index < 0)
        m_pWeekTimeSchedule->Clear();
    else
        LoadWeekPlanPreview(index);

    // Turns the stored GUIDs into the groups as they are now, in the stored order. Groups that are
    // gone, repeated or beyond kMaxHolidayGroups are passed over, so the GUIDs A, B, A give A and
    // B. The next save writes just the groups kept here.
    m_vecHolidayGroup.clear();
    for (const QString& guid : record.vecHolidayGroupGuids) {
        QVariant found;
        if (!HolidayGroups()->FindByGuid(&found, guid.toStdString()))
            continue;
        const stuHolidayGroup group = found.value<HolidayGroupPair>().first;
        if (m_vecHolidayGroup.size() < kMaxHolidayGroups && !IsHolidayGroupSelected(group))
            m_vecHolidayGroup.append(group);
    }
    ResetSelectTable();
    // Has to come before UpdateDeleteBtnState, which reads bEditable from m_stuSchedule.
    m_stuSchedule = record;
    UpdateDeleteBtnState();
    m_pBtnClear->setEnabled(record.bEditable && !m_vecHolidayGroup.isEmpty());
}

// Copies the form's state into out without checking or storing anything. The GUID and index in out
// stay as the caller set them. With no current item in the combo box the method returns early, and
// the plan and the groups in out also stay as they were.
void CScheduleFrame::FillFromForm(stuSchedule& out) const
{
    // simplified() trims the ends and turns each inner run of whitespace into one space: "  Day
    // shift " becomes "Day shift". In the remark, line breaks become spaces in the same way.
    out.strName = m_names.name->text().simplified();
    out.strRemark = m_names.mark->toPlainText().simplified();
    out.bEditable = m_stuSchedule.bEditable;
    const int index = m_pComboBox->currentIndex();
    if (index < 0 || index >= m_pComboBox->count())
        return;
    out.strWeekPlanGuid = m_pComboBox->itemData(index).toString();
    out.vecHolidayGroupGuids.clear();
    for (const stuHolidayGroup& group : m_vecHolidayGroup)
        out.vecHolidayGroupGuids.push_back(group.strGuid);
}

// The vector is emptied first, because both the table and the state of the Delete button are
// worked out from it.
void CScheduleFrame::ClearHolidayGroup()
{
    m_vecHolidayGroup.clear();
    ResetSelectTable();
    m_pSelectHolidayGrp->setCurrentIndex(QModelIndex());
    UpdateDeleteBtnState();
    m_pBtnClear->setEnabled(false);
}

// Groups are the same if their GUIDs are equal, so a group that was renamed after it was chosen is
// still recognized.
bool CScheduleFrame::IsHolidayGroupSelected(const stuHolidayGroup& group) const
{
    for (const stuHolidayGroup& chosen : m_vecHolidayGroup) {
        if (chosen.strGuid == group.strGuid)
            return true;
    }
    return false;
}

// Tells SelectHolidayGroup whether the tree's current group can be added: 2 means there is none, 0
// that the list is full, 1 that the group is chosen already, and 3 that it can go in. Full is
// tested before chosen, so a group that is already in a full list gives 0 and not 1.
int CScheduleFrame::CheckSelectHolidayGroup()
{
    const QModelIndex current = m_pHolidayGrpTree->GetCurrentIndex();
    // An invalid QModelIndex has row -1, which is the case when the tree has no current item.
    if (current.row() == -1)
        return 2;
    if (m_vecHolidayGroup.size() >= kMaxHolidayGroups)
        return 0;
    if (!m_pHolidayGrpTree->GetModel())
        return 2;
    if (IsHolidayGroupSelected(current.data(HolidayGroupDataRole).value<HolidayGroupPair>().first))
        return 1;
    return 3;
}

// A refusal is told to the user and changes nothing; the default branch takes the 3 that stands
// for a group that can be added.
void CScheduleFrame::SelectHolidayGroup()
{
    switch (CheckSelectHolidayGroup()) {
    case 0:
        Notice(Tr("The maximum holiday group per schedule is 4."), m_pHost);
        break;
    case 1:
        Notice(Tr("The select holiday group is already exists."), m_pHost);
        break;
    case 2:
        Notice(Tr("Please select the added holiday group first."), m_pHost);
        break;
    default:
        AddSelectHolidayGroup();
        break;
    }
}

// Repeats the checks for a full list and a repeated group, so the list keeps its limits whoever
// calls this. Here a refusal is silent.
void CScheduleFrame::AddSelectHolidayGroup()
{
    const QModelIndex current = m_pHolidayGrpTree->GetCurrentIndex();
    if (m_vecHolidayGroup.size() >= kMaxHolidayGroups || !current.isValid())
        return;
    const stuHolidayGroup group = current.data(HolidayGroupDataRole).value<HolidayGroupPair>().first;
    // An index without group data yields a default-made pair, whose GUID is empty; such an entry
    // is not added.
    if (group.strGuid.isEmpty() || IsHolidayGroupSelected(group))
        return;
    // The size before the append is the first blank row. With two groups chosen, r is 2, the row
    // is numbered 3, and the group lands at index 2 of the vector, so row and index stay equal.
    const int r = m_vecHolidayGroup.size();
    m_pSelectHolidayGrp->SetText(r, 0, QString::number(r + 1));
    m_pSelectHolidayGrp->SetText(r, 1, group.strName);
    m_pSelectHolidayGrp->SetText(r, 2, group.strRemark);
    m_vecHolidayGroup.append(group);
    UpdateDeleteBtnState();
    m_pBtnClear->setEnabled(true);
}

// The table's row is used directly as the index into the vector, so a blank row below the groups
// is turned away first.
void CScheduleFrame::RemoveHolidayGroup()
{
    const QModelIndex current = m_pSelectHolidayGrp->currentIndex();
    if (!current.isValid() || current.row() >= m_vecHolidayGroup.size())
        return;
    m_vecHolidayGroup.remove(current.row());
    // A full redraw closes the gap and numbers the rows anew: with the first of three groups
    // removed, the other two become 1 and 2.
    ResetSelectTable();
    // With no current index left, another call removes nothing until a row is picked again.
    m_pSelectHolidayGrp->setCurrentIndex(QModelIndex());
    UpdateDeleteBtnState();
    m_pBtnClear->setEnabled(!m_vecHolidayGroup.isEmpty());
}

// Delete needs an editable template and a selected row that holds a group. With two groups,
// selecting row 2 fails the last test, since that row is blank. Call this after each change to
// m_vecHolidayGroup or m_stuSchedule, as nothing here watches them.
void CScheduleFrame::UpdateDeleteBtnState()
{
    const QModelIndex selected = m_pSelectHolidayGrp->SelectedModeIndex();
    m_pBtnDelete->setEnabled(m_stuSchedule.bEditable && !m_vecHolidayGroup.isEmpty() && selected.row() != -1 &&
                             selected.column() != -1 && selected.row() < m_vecHolidayGroup.size());
}

void CScheduleFrame::OnTableClicked(const QModelIndex& index)
{
    if (index.isValid())
        UpdateDeleteBtnState();
}

// Checks the form and then stores it. A template without a GUID is first created by Add, which
// takes just the name, and Modify then brings in the rest. An empty or repeated name and a missing
// week plan are refused before the manager is asked to change anything. The new values are
// gathered in a copy, so a failure leaves m_stuSchedule alone, apart from the identity taken over
// after a successful Add.
CScheduleFrame::SaveResult CScheduleFrame::SaveScheduleData()
{
    const QString name = m_names.name->text().simplified();
    if (name.isEmpty())
        return SaveResult::NameEmpty;
    CSchedulePublicMgr* mgr = Templates();
    // A template that keeps its name would otherwise be at risk of clashing with itself. Without a
    // GUID it is not stored yet and owns no name, so the uniqueness check always applies to it.
    const bool ownName = !m_stuSchedule.strGuid.isEmpty() && name == m_stuSchedule.strName;
    if (!ownName && !mgr->IsNameUnique(name))
        return SaveResult::NameDuplicate;

    stuSchedule attempt = m_stuSchedule;
    attempt.strName = name;
    attempt.strRemark = m_names.mark->toPlainText().simplified();
    attempt.bEditable = true;
    // The plan of the chosen item, by its GUID: it must still exist.
    const int index = m_pComboBox->currentIndex();
    QVariant plan;
    if (index < 0 || index >= m_pComboBox->count() ||
        !WeekPlans()->FindByGuid(&plan, m_pComboBox->itemData(index).toString().toStdString()))
        return SaveResult::NoWeekPlan;
    attempt.strWeekPlanGuid = plan.value<stuWeekData>().strGuid;
    // attempt began as a copy of the old record, so its groups must go, or the new ones would be
    // appended to them.
    attempt.vecHolidayGroupGuids.clear();
    for (const stuHolidayGroup& group : m_vecHolidayGroup)
        attempt.vecHolidayGroupGuids.push_back(group.strGuid);

    // An empty GUID marks a template that has not been stored yet.
    if (attempt.strGuid.isEmpty()) {
        const std::string guid = mgr->Add(name);
        QVariant found;
        // An empty GUID from Add counts as failure. Otherwise the record is read back to learn the
        // index it was stored with.
        if (guid.empty() || !mgr->FindByGuid(&found, guid))
            return SaveResult::AddFailed;
        // The template exists from here on under its name: a retry changes it.
        const stuSchedule stored = found.value<stuSchedule>();
        // Say Add stores "Night" and Modify then fails. On the next save the GUID is set and
        // "Night" equals strName, so the uniqueness check and Add are both skipped and only Modify
        // runs again.
        m_stuSchedule.strGuid = stored.strGuid;
        m_stuSchedule.nIndex = stored.nIndex;
        m_stuSchedule.strName = stored.strName;
        // attempt was copied before Add, so it needs the new identity as well for Modify to find
        // the record.
        attempt.strGuid = stored.strGuid;
        attempt.nIndex = stored.nIndex;
    }
    if (!mgr->Modify(QVariant::fromValue(attempt), QVariant()))
        return SaveResult::ModifyFailed;
    QVariant stored;
    // The record is read back as stored, because the next name check and ResetScheduleData start
    // from it. If it can't be found, the values just sent take its place.
    m_stuSchedule = mgr->FindByGuid(&stored, attempt.strGuid.toStdString()) ? stored.value<stuSchedule>() : attempt;
    return SaveResult::Saved;
}

// The limit is tested before the dialog opens: a count of 63 still lets it open, 64 does not.
void CScheduleFrame::AddHolidayGroup()
{
    if (HolidayGroups()->GetCount() >= 64) {
        Notice(Tr("The maximum holiday group is 64."), m_pHost);
        return;
    }
    // The new group reaches the tree through the manager's notice.
    CHolidayGrpDialog dialog(m_pHost);
    dialog.exec();
}

void CScheduleFrame::AddWeekPlan()
{
    if (WeekPlans()->GetCount() >= 128) {
        Notice(Tr("At most 128 week plans can be added."), m_pHost);
        return;
    }
    // Asks UpdateWeekPlanList to select the plan that is added next. It is set before exec(),
    // since the notice may be handled while the dialog is still open. If the dialog ends with 0,
    // which is QDialog's rejected result, the request is withdrawn; otherwise it stands until a
    // notice has been dealt with, which may be after the dialog has closed.
    m_bAddWeekPlan = true;
    CWeekPlanDialog dialog(m_pHost);
    if (dialog.exec() == 0)
        m_bAddWeekPlan = false;
}

// Brings the combo box in line with one change reported by the manager. With renameItem the
// caption of a modified plan is renewed too; the page asks for that, the dialog does not. A change
// that is carried through ends any request to select an added plan.
void CScheduleFrame::UpdateWeekPlanList(const CWeekPlanMgrObserver::Param& param, bool renameItem)
{
    const QString guid = TesselGUIToolkit::ConvertToUnicode(param.strGuid);
    switch (param.nOperType) {
    case CWeekPlanMgrObserver::kDeleted: {
        const int item = m_pComboBox->findData(guid);
        if (item >= 0) {
            // Has to be found out before the removal, which shifts the box's current index by
            // itself.
            const bool current = item == m_pComboBox->currentIndex();
            {
                // Removing the current item and choosing another could each load a preview through
                // the slot. With signals blocked, the single load below does the work.
                const QSignalBlocker block(m_pComboBox);
                m_pComboBox->removeItem(item);
                // Falls back to the first plan in the list. In a box that is now empty the index
                // stays -1, and LoadWeekPlanPreview(0) returns at its range check.
                if (current)
                    m_pComboBox->setCurrentIndex(0);
            }
            if (current)
                LoadWeekPlanPreview(0);
        }
        break;
    }
    case CWeekPlanMgrObserver::kAdded: {
        QVariant found;
        // The plan may be gone again by the time the notice is handled, and then there is nothing
        // to add.
        if (!WeekPlans()->FindByGuid(&found, param.strGuid))
            return;
        m_pComboBox->addItem(WeekPlanText(found.value<stuWeekData>()), guid);
        // Signals are not blocked here, so the change of index loads the new plan's preview
        // through the slot.
        if (m_bAddWeekPlan)
            m_pComboBox->setCurrentIndex(m_pComboBox->count() - 1);
        break;
    }
    case CWeekPlanMgrObserver::kModified: {
        QVariant found;
        if (!WeekPlans()->FindByGuid(&found, param.strGuid))
            return;
        // Only the plan on view needs loading again. Any other is looked up afresh when its item
        // is chosen.
        if (m_pComboBox->currentIndex() >= 0 && m_pComboBox->currentData().toString() == guid)
            LoadWeekPlanPreview(m_pComboBox->currentIndex());
        const int item = m_pComboBox->findData(guid);
        if (renameItem && item >= 0)
            m_pComboBox->setItemText(item, WeekPlanText(found.value<stuWeekData>()));
        break;
    }
    default:
        return;
    }
    m_bAddWeekPlan = false;
}

// Deals with the chosen groups only. A group that is not among them leaves i at -1, and the notice
// is dropped. Names and remarks are held here as copies, so a modified group has to be read from
// the manager again.
void CScheduleFrame::UpdateHolidayGroupData(const CHolidayGroupMgrObserver::Param& param)
{
    const QString guid = TesselGUIToolkit::ConvertToUnicode(param.strGuid);
    int i = m_vecHolidayGroup.size() - 1;
    while (i >= 0 && m_vecHolidayGroup[i].strGuid != guid)
        --i;
    if (i < 0)
        return;
    if (param.nOperType == CHolidayGroupMgrObserver::kModified) {
        QVariant found;
        if (!HolidayGroups()->FindByGuid(&found, param.strGuid))
            return;
        const stuHolidayGroup group = found.value<HolidayGroupPair>().first;
        m_vecHolidayGroup[i].strName = group.strName;
        m_vecHolidayGroup[i].strRemark = group.strRemark;
        // Entry i of the vector is shown in row i, so two cells are enough and the number in
        // column 0 stays.
        m_pSelectHolidayGrp->SetText(i, 1, group.strName);
        m_pSelectHolidayGrp->SetText(i, 2, group.strRemark);
    } else if (param.nOperType == CHolidayGroupMgrObserver::kDeleted) {
        m_vecHolidayGroup.remove(i);
        // Redraws all rows, because the groups after the removed one move up and get new numbers.
        ResetSelectTable();
    }
}

// ---------------------------------------------------------------------------------------------

CSchedulePublicFrame::CSchedulePublicFrame(QWidget*) : QFrame(nullptr)
{
    // The constructor passes no parent on to QFrame, so the page has no owner until it is given a
    // parent or placed in a layout.
    SetupUi(this, "CSchedulePublicFrame");
    // Comes before the connections, so filling the combo box and selecting its last item do not
    // reach OnChangeWeekPlan. The preview is loaded once a record is shown or the choice changes.
    InitLists(true);
    connect(m_pAddWeekPlan, &QToolButton::clicked, this, &CSchedulePublicFrame::OnAddWeekPlan);
    // currentIndexChanged is overloaded, so the int version has to be picked by name.
    connect(m_pComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSchedulePublicFrame::OnChangeWeekPlan);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &CSchedulePublicFrame::OnSelectHolidayGrp);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CSchedulePublicFrame::OnRemoveHolidayGrp);
    connect(m_pBtnClear, &QPushButton::clicked, this, &CSchedulePublicFrame::OnClearHolidayGrp);
    connect(m_pHolidayGrpTree->GetAddButton(), &QPushButton::clicked, this, &CSchedulePublicFrame::OnAddHolidayGrp);
    connect(m_pHolidayGrpTree, &CGroupTreeView::SignalSelectionChanged, this,
            &CSchedulePublicFrame::OnSelectHolidayGrpTree);
    connect(m_title.save, &QPushButton::clicked, this, &CSchedulePublicFrame::OnSaveData);
    // The cast picks the overload of SignalClicked that takes a model index.
    connect(m_pSelectHolidayGrp,
            static_cast<void (TesselGUIToolkit::CAbstractItemView::*)(const QModelIndex&)>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CSchedulePublicFrame::OnSelectedHolidayGrpTable);
    // The notices are emitted on the page's thread (PostToGui): direct connections.
    connect(this, &CSchedulePublicFrame::SignalWeekPlanChanged, this, &CSchedulePublicFrame::OnUpdateWeekPlanData);
    connect(this, &CSchedulePublicFrame::SignalHolidayGroupChanged, this,
            &CSchedulePublicFrame::OnUpdateHolidayGrpData);
    FinishConstruction(this);
}

CSchedulePublicFrame::~CSchedulePublicFrame()
{
    Unregister();
}

void CSchedulePublicFrame::SetScheduleData(const stuSchedule& record)
{
    ShowRecord(record);
}

void CSchedulePublicFrame::GetCurScheduleData(stuSchedule& out) const
{
    FillFromForm(out);
}

void CSchedulePublicFrame::ResetScheduleData()
{
    // ShowRecord takes a reference and assigns to m_stuSchedule on the way, so it is given a copy.
    // The form goes back to the record last shown or saved.
    const stuSchedule kept = m_stuSchedule;
    ShowRecord(kept);
}

void CSchedulePublicFrame::OnNotify(const CWeekPlanMgrObserver::Param& param)
{
    // param is captured by value, because the manager's reference may be gone by the time the
    // posted call runs.
    PostToGui(this, [this, param] { emit SignalWeekPlanChanged(param); });
}

void CSchedulePublicFrame::OnNotify(const CHolidayGroupMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalHolidayGroupChanged(param); });
}

void CSchedulePublicFrame::OnSaveData()
{
    // The result is also kept in m_eLastResult. A refused name has a notice of its own, while a
    // missing week plan, a failed Add and a failed Modify share the general failure text.
    m_eLastResult = SaveScheduleData();
    if (ScheduleForm::NoticeNameRefused(m_eLastResult, m_pContext, this))
        return;
    if (m_eLastResult == SaveResult::Saved)
        Notice(Tr("Saving parameters succeeded."), this);
    else
        Notice(Tr("Saving failed, please check the database connection."), this);
}

void CSchedulePublicFrame::OnAddWeekPlan()
{
    AddWeekPlan();
}
void CSchedulePublicFrame::OnChangeWeekPlan(int index)
{
    LoadWeekPlanPreview(index);
}
void CSchedulePublicFrame::OnSelectHolidayGrp()
{
    SelectHolidayGroup();
}
void CSchedulePublicFrame::OnRemoveHolidayGrp()
{
    RemoveHolidayGroup();
}
void CSchedulePublicFrame::OnClearHolidayGrp()
{
    ClearHolidayGroup();
}
void CSchedulePublicFrame::OnAddHolidayGrp()
{
    AddHolidayGroup();
}
void CSchedulePublicFrame::OnUpdateWeekPlanData(CWeekPlanMgrObserver::Param param)
{
    UpdateWeekPlanList(param, true);
}
void CSchedulePublicFrame::OnUpdateHolidayGrpData(CHolidayGroupMgrObserver::Param param)
{
    UpdateHolidayGroupData(param);
}
// A new selection in the tree needs no work of its own: SelectHolidayGroup reads the tree's
// current index when the Add button is pressed.
void CSchedulePublicFrame::OnSelectHolidayGrpTree(const QModelIndex*) {}
void CSchedulePublicFrame::OnSelectedHolidayGrpTable(QModelIndex miIndex)
{
    OnTableClicked(miIndex);
}

// ---------------------------------------------------------------------------------------------

CSchedulePublicDialog::CSchedulePublicDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    SetupUi(GetSetUpUiWidget(), "CSchedulePublicDialog");
    // SetupUi made the inner form widget the host. From here on notices and the dialogs for new
    // plans and groups take the whole dialog as their parent.
    m_pHost = this;
    SetTitle(Tr("Add Template"));
    SetCloseBtnVisible(true);
    setFixedSize(800, 700);
    // The confirm button does the saving here. The strip is hidden rather than left out, because
    // SetEnableEdit still uses its Save button.
    m_title.strip->hide();
    InitLists(false);
    connect(m_pAddWeekPlan, &QToolButton::clicked, this, &CSchedulePublicDialog::OnAddWeekPlan);
    connect(m_pComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSchedulePublicDialog::OnChangeWeekPlan);
    connect(m_pBtnAdd, &QPushButton::clicked, this, &CSchedulePublicDialog::OnSelectHolidayGrp);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CSchedulePublicDialog::OnRemoveHolidayGrp);
    connect(m_pBtnClear, &QPushButton::clicked, this, &CSchedulePublicDialog::OnClearHolidayGrp);
    connect(m_pHolidayGrpTree->GetAddButton(), &QPushButton::clicked, this, &CSchedulePublicDialog::OnAddHolidayGrp);
    connect(m_pHolidayGrpTree, &CGroupTreeView::SignalSelectionChanged, this,
            &CSchedulePublicDialog::OnSelectHolidayGrpTree);
    // Confirming must not close the dialog by itself, or a refused name would lose the input.
    // OnSaveData calls accept() once the save has succeeded.
    disconnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CSchedulePublicDialog::accept);
    connect(GetConfirmBtn(), &QPushButton::clicked, this, &CSchedulePublicDialog::OnSaveData);
    connect(m_pSelectHolidayGrp,
            static_cast<void (TesselGUIToolkit::CAbstractItemView::*)(const QModelIndex&)>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CSchedulePublicDialog::OnSelectedHolidayGrpTable);
    // The combo box was filled before its signal was connected, so the preview of the first plan
    // has to be loaded by hand. Without any plan the call returns at once.
    LoadWeekPlanPreview(0);
    // The notices are emitted on the dialog's thread (PostToGui): direct connections.
    connect(this, &CSchedulePublicDialog::SignalWeekPlanChanged, this, &CSchedulePublicDialog::OnUpdateWeekPlanData);
    connect(this, &CSchedulePublicDialog::SignalHolidayGroupChanged, this,
            &CSchedulePublicDialog::OnUpdateHolidayGrpData);
    FinishConstruction(this);
}

CSchedulePublicDialog::~CSchedulePublicDialog()
{
    Unregister();
}

void CSchedulePublicDialog::OnNotify(const CWeekPlanMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalWeekPlanChanged(param); });
}

void CSchedulePublicDialog::OnNotify(const CHolidayGroupMgrObserver::Param& param)
{
    // Captured by value for the same reason as in the page: the lambda may outlive the manager's
    // reference.
    PostToGui(this, [this, param] { emit SignalHolidayGroupChanged(param); });
}

void CSchedulePublicDialog::keyPressEvent(QKeyEvent* event)
{
    TesselGUIToolkit::CBaseDialogWithBottom::keyPressEvent(event);
}

// The dialog closes only after a successful save. After any failure it stays open with its input,
// and if Add had already succeeded, confirming again changes that stored template instead of
// adding a second one.
void CSchedulePublicDialog::OnSaveData()
{
    const SaveResult result = SaveScheduleData();
    QWidget* window = TesselGUIToolkit::GetIndependentWindow(this, nullptr);
    // A refused name is shown at the field itself, which takes the focus so that the user can type
    // at once.
    if (ScheduleForm::TipNameRefused(result, m_pContext, m_names.name))
        return;
    if (result == SaveResult::Saved) {
        Notice(Tr("Saving parameters succeeded."), window);
        accept();
    } else {
        Notice(Tr("Saving failed, please check the database connection."), window);
    }
}

void CSchedulePublicDialog::OnAddWeekPlan()
{
    AddWeekPlan();
}
void CSchedulePublicDialog::OnChangeWeekPlan(int index)
{
    LoadWeekPlanPreview(index);
}
void CSchedulePublicDialog::OnSelectHolidayGrp()
{
    SelectHolidayGroup();
}
void CSchedulePublicDialog::OnRemoveHolidayGrp()
{
    RemoveHolidayGroup();
}
void CSchedulePublicDialog::OnClearHolidayGrp()
{
    ClearHolidayGroup();
}
void CSchedulePublicDialog::OnAddHolidayGrp()
{
    AddHolidayGroup();
}
void CSchedulePublicDialog::OnUpdateWeekPlanData(CWeekPlanMgrObserver::Param param)
{
    // Passing false leaves the captions in the dialog's list as they are when a plan is modified;
    // the preview of the current plan is still renewed.
    UpdateWeekPlanList(param, false);
}
void CSchedulePublicDialog::OnUpdateHolidayGrpData(CHolidayGroupMgrObserver::Param param)
{
    UpdateHolidayGroupData(param);
}
void CSchedulePublicDialog::OnSelectHolidayGrpTree(const QModelIndex*) {}
void CSchedulePublicDialog::OnSelectedHolidayGrpTable(QModelIndex miIndex)
{
    OnTableClicked(miIndex);
}

} // namespace Doorward
