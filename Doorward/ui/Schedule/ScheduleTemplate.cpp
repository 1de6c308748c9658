/*
 * Fills three tabs, for week plans, holiday groups and templates, each pairing a tree of stored
 * records with an editor for the current one. Records come from the managers into tree rows; a
 * selection signal then takes the row's record into the editor, and a successful save on leaving a
 * tab puts the editor's stored record back into the row. Leaving a tab compares the form with its
 * row and asks whether to save if they differ. Two members are shared by these paths: m_nCurTab
 * remembers the tab being left, and m_bHasRight decides whether editors may stay enabled. Widgets
 * must exist before the trees are filled, and rights are applied last, because that step reads the
 * trees' current rows.
 */
#include "ui/Schedule/ScheduleTemplate.h"

#include "controller/Schedule/GroupTreeModel.h"
#include "controller/Schedule/ScheduleRecordCompare.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/Schedule/ElidedButtonText.h"
#include "ui/Schedule/GroupTreeView.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/ScheduleFormParts.h"
#include "ui/Schedule/SchedulePublicFrame.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollArea>

namespace Doorward {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

namespace {

// Looks the text up in the "UiScheduleFrame" context, whereas tr() uses the class's own context. A
// string moved from one to the other needs its translation entry moved as well.
QString FormTr(const char* text)
{
    return QCoreApplication::translate("UiScheduleFrame", text);
}

QIcon ScheduleIcon(const char* file)
{
    return QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/") + QString::fromLatin1(file));
}

// Reads through the pointer without a null test, so callers must rule out null first. A
// default-constructed QModelIndex has row and column -1 and therefore gives false.
bool IsValidIndex(const QModelIndex* index)
{
    return index->row() != -1 && index->column() != -1;
}

using ScheduleForm::HolidayGroups;
using ScheduleForm::Templates;
using ScheduleForm::WeekPlans;

} // namespace

CScheduleTemplate::CScheduleTemplate(QWidget* parent) : QFrame(parent)
{
    SetupUi();

    SetElidedButtonText(m_pWeekGroupView->GetAddButton(), tr("Add Week Plan"));
    SetElidedButtonText(m_pWeekGroupView->GetDeleteButton(), tr("Delete Week Plan"));
    m_pWeekGroupView->SetScheduleMgr(WeekPlans());
    const QVector<stuWeekData> plans = WeekPlans()->GetWeekPlanData();
    for (int i = 0; i < plans.size(); ++i)
        m_pWeekGroupView->SetRowData(i, QVariant::fromValue(plans[i]));
    // Connected before row 0 is selected, so that a signal raised by that selection can already
    // reach the editor. The other two trees keep the same order.
    connect(m_pWeekGroupView, &CGroupTreeView::SignalSelectionChanged, this,
            &CScheduleTemplate::OnWeekPlanSelectChanged);
    if (!plans.isEmpty())
        m_pWeekGroupView->SelectRow(0, true);
    m_pWeekGroupView->SetEditWidget(m_pPublicWeekPlan);

    SetElidedButtonText(m_pGroupHolidayTreeView->GetAddButton(), tr("Add Holiday Group"));
    SetElidedButtonText(m_pGroupHolidayTreeView->GetDeleteButton(), tr("Delete Holiday Group"));
    m_pGroupHolidayTreeView->SetScheduleMgr(HolidayGroups());
    const QVector<HolidayGroupPair> groups = HolidayGroups()->GetHolidayGroupData();
    for (int i = 0; i < groups.size(); ++i)
        m_pGroupHolidayTreeView->SetRowData(i, QVariant::fromValue(groups[i]));
    connect(m_pGroupHolidayTreeView, &CGroupTreeView::SignalSelectionChanged, this,
            &CScheduleTemplate::OnHolidayGroupChanged);
    // With no group there is no row whose selection could set the editor's state, so it is
    // disabled here directly.
    if (!groups.isEmpty())
        m_pGroupHolidayTreeView->SelectRow(0, true);
    else
        m_pPublicHoliday->SetDisableEdit(true);
    m_pGroupHolidayTreeView->SetEditWidget(m_pPublicHoliday);

    SetElidedButtonText(m_pGroupScheduleTreeView->GetAddButton(), tr("Add Template"));
    SetElidedButtonText(m_pGroupScheduleTreeView->GetDeleteButton(), tr("Delete Template"));
    m_pGroupScheduleTreeView->SetScheduleMgr(Templates());
    const QVector<stuSchedule> templates = Templates()->GetScheduleData();
    for (int i = 0; i < templates.size(); ++i)
        m_pGroupScheduleTreeView->SetRowData(i, QVariant::fromValue(templates[i]));
    connect(m_pGroupScheduleTreeView, &CGroupTreeView::SignalSelectionChanged, this,
            &CScheduleTemplate::OnScheduleChanged);
    if (!templates.isEmpty())
        m_pGroupScheduleTreeView->SelectRow(0, true);
    m_pGroupScheduleTreeView->SetEditWidget(m_pPublicFrame);

    m_pTabWidget->setCurrentIndex(kWeekPlanTab);
    // The starting tab is recorded before currentChanged is connected; setting it up therefore
    // cannot run the save question, and the first real switch knows which tab it leaves.
    m_nCurTab = m_pTabWidget->currentIndex();
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &CScheduleTemplate::OnTabPageChanged);
    // Comes last because it reads the current index of all three trees and passes two of them on
    // to the selection handlers.
    RefreshRights();
}

// The layouts, scroll area and tab widget make the trees, editors and pages descendants of this
// frame, so Qt deletes them with it.
CScheduleTemplate::~CScheduleTemplate() = default;

// Puts the tree at a fixed width on the left and the editor on the right. Both arrive without a
// parent and become children of the page through its layout; the page itself is returned without a
// parent, and addTab takes it over. The editor's minimum width is the larger of two values: a hint
// of 820 gives 820, a hint of 480 gives 600.
QWidget* CScheduleTemplate::TabPage(const char* name, CGroupTreeView* tree, QWidget* editor)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(page);
    grid->setSpacing(0);
    grid->setContentsMargins(2, 5, 2, 2);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    tree->setFixedWidth(245);
    tree->setMinimumHeight(600);
    tree->setFrameShape(QFrame::NoFrame);
    // At least 600, and never narrower than what the editor's own layout needs: a minimum set
    // below that would let the page squeeze the fixed-size week editors and cut their last
    // hours off instead of scrolling to them.
    editor->setMinimumWidth(qMax(600, editor->minimumSizeHint().width()));
    row->addWidget(tree);
    // Stretch 1 gives the editor any spare width, as the tree cannot grow.
    row->addWidget(editor, 1);
    grid->addLayout(row, 0, 0);
    return page;
}

void CScheduleTemplate::SetupUi()
{
    setObjectName(QStringLiteral("UiScheduleFrame"));
    resize(1092, 801);
    setWindowTitle(FormTr("Schedule"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_pTabWidget = new TesselGUIToolkit::CTabWidget;
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    m_pTabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The editors keep their sizes; a window smaller than them scrolls instead of growing.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the tab widget grow with the viewport, while its minimum size still holds and brings up
    // scroll bars in a small window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_pTabWidget);
    grid->addWidget(scroll, 0, 0);

    m_pWeekGroupView = new CGroupTreeView;
    m_pWeekGroupView->setObjectName(QStringLiteral("m_pWeekGroupView"));
    m_pPublicWeekPlan = new CWeekPlanPublicFrame;
    m_pPublicWeekPlan->setObjectName(QStringLiteral("m_pPublicWeekPlan"));
    m_pWeekPlan = TabPage("m_pWeekPlan", m_pWeekGroupView, m_pPublicWeekPlan);

    m_pGroupHolidayTreeView = new CGroupTreeView;
    m_pGroupHolidayTreeView->setObjectName(QStringLiteral("m_pGroupHolidayTreeView"));
    m_pPublicHoliday = new CHolidayPublicFrame;
    m_pPublicHoliday->setObjectName(QStringLiteral("m_pPublicHoliday"));
    m_pHolidayGrp = TabPage("m_pHolidayGrp", m_pGroupHolidayTreeView, m_pPublicHoliday);

    m_pGroupScheduleTreeView = new CGroupTreeView;
    m_pGroupScheduleTreeView->setObjectName(QStringLiteral("m_pGroupScheduleTreeView"));
    m_pPublicFrame = new CSchedulePublicFrame;
    m_pPublicFrame->setObjectName(QStringLiteral("m_pPublicFrame"));
    m_pSchedule = TabPage("m_pSchedule", m_pGroupScheduleTreeView, m_pPublicFrame);

    struct TabDef {
        QWidget* page;
        const char* text;
        const char* icon;
    };
    // The order here sets the tab indexes, which must agree with kWeekPlanTab, kHolidayGroupTab
    // and kTemplateTab, since OnTabPageChanged hands raw indexes to code that switches on them.
    // QT_TRANSLATE_NOOP only marks the text for extraction; FormTr translates it in the loop
    // below.
    const TabDef tabs[] = {
        {m_pWeekPlan, QT_TRANSLATE_NOOP("UiScheduleFrame", "Week Plan"), "WeekPlan.png"},
        {m_pHolidayGrp, QT_TRANSLATE_NOOP("UiScheduleFrame", "Holiday Group"), "holiday_group.png"},
        {m_pSchedule, QT_TRANSLATE_NOOP("UiScheduleFrame", "Template"), "schedule_template.png"},
    };
    for (const TabDef& tab : tabs) {
        const int index = m_pTabWidget->addTab(tab.page, ScheduleIcon(tab.icon), FormTr(tab.text));
        m_pTabWidget->setTabToolTip(index, FormTr(tab.text));
    }
    m_pTabWidget->setCurrentIndex(0);
}

QString CScheduleTemplate::GetFrameName()
{
    return QStringLiteral("ScheduleFrame");
}

QString CScheduleTemplate::GetFrameTitle()
{
    return tr("Schedule Template");
}

QPixmap CScheduleTemplate::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/PlanTemplate.png"));
}

QWidget* CScheduleTemplate::GetFrameWidget()
{
    return this;
}

// Loads the selected row's plan into the editor. A null pointer changes nothing, while an invalid
// index, as after the last row has gone, loads an empty plan and locks the editor.
void CScheduleTemplate::OnWeekPlanSelectChanged(const QModelIndex* pIndex)
{
    if (!pIndex)
        return;
    const stuWeekData plan = pIndex->data(WeekPlanDataRole).value<stuWeekData>();
    m_pPublicWeekPlan->SetWeekPlanData(pIndex->isValid() ? plan : stuWeekData());
    // The lock follows the load, so that loading a record cannot undo it.
    if (!IsValidIndex(pIndex) || !m_bHasRight)
        m_pPublicWeekPlan->SetEnableEdit(false);
}

void CScheduleTemplate::OnHolidayGroupChanged(const QModelIndex* pIndex)
{
    // Also leaves the editor untouched while the tree has no model.
    if (!pIndex || !m_pGroupHolidayTreeView->GetModel())
        return;
    const HolidayGroupPair pair =
        pIndex->isValid() ? pIndex->data(HolidayGroupDataRole).value<HolidayGroupPair>() : HolidayGroupPair();
    m_pPublicHoliday->SetHolidayGroupData(pair);
    // Unlike the other two selection handlers, this sets the state both ways: a valid row with the
    // right passes false, and either one missing passes true.
    m_pPublicHoliday->SetDisableEdit(!IsValidIndex(pIndex) || !m_bHasRight);
}

void CScheduleTemplate::OnScheduleChanged(const QModelIndex* pIndex)
{
    if (!pIndex)
        return;
    const stuSchedule record = pIndex->isValid() ? pIndex->data(ScheduleDataRole).value<stuSchedule>() : stuSchedule();
    m_pPublicFrame->SetScheduleData(record);
    if (!IsValidIndex(pIndex) || !m_bHasRight)
        m_pPublicFrame->SetEnableEdit(false);
}

// Compares the record in the tree's current row with what the form holds now. Without a current
// row there is nothing to compare with, so the answer is false and no save question follows.
bool CScheduleTemplate::IsTabModified(int tab)
{
    switch (tab) {
    case kWeekPlanTab: {
        const QModelIndex current = m_pWeekGroupView->GetCurrentIndex();
        if (!current.isValid())
            return false;
        stuWeekData edited;
        m_pPublicWeekPlan->GetCurWeekPlanData(edited);
        return IsWeekPlanModified(current.data(WeekPlanDataRole).value<stuWeekData>(), edited);
    }
    case kHolidayGroupTab: {
        const QModelIndex current = m_pGroupHolidayTreeView->GetCurrentIndex();
        if (!current.isValid())
            return false;
        HolidayGroupPair edited;
        m_pPublicHoliday->GetCurHolidayGroupData(edited);
        return IsHolidayGroupModified(current.data(HolidayGroupDataRole).value<HolidayGroupPair>(), edited);
    }
    case kTemplateTab: {
        const QModelIndex current = m_pGroupScheduleTreeView->GetCurrentIndex();
        if (!current.isValid())
            return false;
        const stuSchedule stored = current.data(ScheduleDataRole).value<stuSchedule>();
        // Starts from the stored record, so that any field GetCurScheduleData leaves alone
        // compares as unchanged.
        stuSchedule edited = stored;
        m_pPublicFrame->GetCurScheduleData(edited);
        return IsScheduleModified(stored, edited);
    }
    default:
        return false;
    }
}

// Runs the editor's own save and reads its outcome from LastSaveResult straight afterwards, as the
// save slots are not used for a return value. Any result other than Saved returns false and leaves
// the row as it was. The tree must have a current row, which OnTabPageChanged ensures by calling
// IsTabModified first.
bool CScheduleTemplate::SaveTab(int tab)
{
    // A stored save goes into the tree's row at once, so that the row and the editor agree
    // before the manager's notice arrives.
    switch (tab) {
    case kWeekPlanTab: {
        m_pPublicWeekPlan->OnSaveWeekPlan();
        if (m_pPublicWeekPlan->LastSaveResult() != ScheduleSaveResult::Saved)
            return false;
        m_pWeekGroupView->SetRowData(m_pWeekGroupView->GetCurrentIndex().row(),
                                     QVariant::fromValue(m_pPublicWeekPlan->GetStoredWeekPlanData()));
        return true;
    }
    case kHolidayGroupTab: {
        m_pPublicHoliday->OnSaveHoliday();
        if (m_pPublicHoliday->LastSaveResult() != ScheduleSaveResult::Saved)
            return false;
        m_pGroupHolidayTreeView->SetRowData(m_pGroupHolidayTreeView->GetCurrentIndex().row(),
                                            QVariant::fromValue(m_pPublicHoliday->GetStoredHolidayGroupData()));
        return true;
    }
    case kTemplateTab: {
        m_pPublicFrame->OnSaveData();
        if (m_pPublicFrame->LastSaveResult() != ScheduleSaveResult::Saved)
            return false;
        m_pGroupScheduleTreeView->SetRowData(m_pGroupScheduleTreeView->GetCurrentIndex().row(),
                                             QVariant::fromValue(m_pPublicFrame->GetStoredScheduleData()));
        return true;
    }
    default:
        return false;
    }
}

// Puts the editor's stored record back on show, dropping unsaved input. An unknown tab returns
// before the rights step.
void CScheduleTemplate::ResetTab(int tab)
{
    switch (tab) {
    case kWeekPlanTab:
        m_pPublicWeekPlan->ResetWeekPlanData();
        break;
    case kHolidayGroupTab:
        m_pPublicHoliday->ResetHolidayGroupData();
        break;
    case kTemplateTab:
        m_pPublicFrame->ResetScheduleData();
        break;
    default:
        return;
    }
    // Showing the stored record again must not give back what the right takes away.
    if (!m_bHasRight) {
        m_pPublicWeekPlan->SetEnableEdit(false);
        m_pPublicHoliday->SetEnableEdit(false);
        m_pPublicFrame->SetEnableEdit(false);
    }
}

void CScheduleTemplate::OnTabPageChanged(int index)
{
    // Disables the editor again on entering the holiday tab if the manager holds no groups by
    // then.
    if (index == kHolidayGroupTab && HolidayGroups()->GetHolidayGroupData().isEmpty())
        m_pPublicHoliday->SetDisableEdit(true);
    // The switch has already happened when this runs, so the tab to check is the remembered one.
    // Going from week plans to templates gives left = kWeekPlanTab and m_nCurTab = kTemplateTab.
    // The member is updated before the early returns, or the next switch would check the wrong
    // tab.
    const int left = m_nCurTab;
    m_nCurTab = index;
    if (!IsTabModified(left))
        return;
    const int answer =
        TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this, QPixmap());
    // A confirmed save that fails keeps the edits in the editor for another try; only a
    // declined question or a stored save shows the stored record again.
    if (answer == 1 && m_bHasRight && !SaveTab(left))
        return;
    ResetTab(left);
}

// Asks for the edit right again and applies it to the editors and trees. A missing controller
// counts as no right.
void CScheduleTemplate::RefreshRights()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    m_bHasRight =
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kScheduleEditRight, this, kShowNoPrivilegeWay);
    // The handlers read m_bHasRight, so it must be set before they run. They load the current rows
    // again, which replaces whatever the template and week-plan editors were showing.
    if (m_bHasRight) {
        const QModelIndex schedule = m_pGroupScheduleTreeView->GetCurrentIndex();
        OnScheduleChanged(&schedule);
        const QModelIndex plan = m_pWeekGroupView->GetCurrentIndex();
        OnWeekPlanSelectChanged(&plan);
    } else {
        m_pPublicWeekPlan->SetEnableEdit(false);
        m_pPublicFrame->SetEnableEdit(false);
    }
    // Without a holiday group there is nothing to edit, whatever the right.
    m_pPublicHoliday->SetEnableEdit(m_bHasRight && m_pGroupHolidayTreeView->GetCurrentIndex().isValid());
    // The trees follow the right alone, so an empty holiday tree is still enabled for a user who
    // holds it, even though the editor beside it is not.
    m_pGroupHolidayTreeView->SetEnableEdit(m_bHasRight);
    m_pGroupScheduleTreeView->SetEnableEdit(m_bHasRight);
    m_pWeekGroupView->SetEnableEdit(m_bHasRight);
}

} // namespace Doorward
