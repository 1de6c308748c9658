/*
 * Shows the records of one schedule manager as rows of a one-column tree, with buttons to add and
 * delete them. Row n stands for record n of the manager, and each item carries its whole record
 * under a data role of its kind. Additions and deletions go to the manager and reach the tree
 * through its notices, which OnNotify passes to the GUI thread and emits again as signals. When
 * the selection leaves a row, its record is compared with the contents of the edit widget and the
 * user is asked whether to save.
 */
#include "ui/Schedule/GroupTreeView.h"

#include "controller/Schedule/GroupTreeModel.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "logical/PostToGui.h"
#include "controller/Schedule/ScheduleRecordCompare.h"
#include "ui/Schedule/AddShowWidget.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/SchedulePublicFrame.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QStandardItem>
#include <QVBoxLayout>

namespace Doorward {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

namespace {
// Translates at run time; the literals are marked with QT_TRANSLATE_NOOP where they are used, so
// that the translation tools find them.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CGroupTreeView", text);
}

// Takes the untranslated source text and translates it itself, so callers must not pass a text
// that has been through Tr.
void Notice(const char* text, QWidget* parent)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(Tr(text), parent, false, false, false);
}

const char* const kWeekPlanIcon = ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/WeekPlan.png";
const char* const kHolidayGroupIcon = ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/holiday_group.png";
const char* const kTemplateIcon = ":/Orvane/Doorward/Images/Doorward/Doorward/Schedule/schedule_template.png";
} // namespace

// The parent argument is not used: the frame is created without one, and its creator has to put it
// into a layout or delete it.
CGroupTreeView::CGroupTreeView(QWidget*) : QFrame(nullptr)
{
    setObjectName(QStringLiteral("CGroupTreeView"));
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "CGroupResourceMgr")));
    resize(291, 678);
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuter = new QWidget(this);
    m_pOuter->setObjectName(QStringLiteral("widget"));
    // The selector matches the object name set just above, which keeps the border image off the
    // child widgets. Renaming the widget means changing both.
    m_pOuter->setStyleSheet(QStringLiteral("#widget{border-image: url(:/Orvane/Tree/Images/Public/Control/Tree/"
                                           "TreeBgExA.png) 34 5 16 5; border-width: 34 5 16 5;}"));
    frameLayout->addWidget(m_pOuter);
    auto* outerLayout = new QVBoxLayout(m_pOuter);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    m_pGroupBox = new QGroupBox(m_pOuter);
    m_pGroupBox->setObjectName(QStringLiteral("groupBox"));
    outerLayout->addWidget(m_pGroupBox);
    auto* boxLayout = new QVBoxLayout(m_pGroupBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);

    m_pTitleGroupTree = new QFrame(m_pGroupBox);
    m_pTitleGroupTree->setObjectName(QStringLiteral("m_pTitleGroupTree"));
    m_pTitleGroupTree->setFrameShape(QFrame::StyledPanel);
    m_pTitleGroupTree->setFixedHeight(30);
    auto* titleLayout = new QHBoxLayout(m_pTitleGroupTree);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    m_pBtnAdd = new TesselGUIToolkit::CPushButton(m_pTitleGroupTree);
    m_pBtnAdd->setObjectName(QStringLiteral("m_pBtnAdd"));
    m_pBtnAdd->setFixedSize(105, 23);
    m_pBtnAdd->setIcon(QIcon(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Add.png")));
    m_pBtnAdd->setText(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Add")));
    m_pBtnDelete = new TesselGUIToolkit::CPushButton(m_pTitleGroupTree);
    m_pBtnDelete->setObjectName(QStringLiteral("m_pBtnDelete"));
    m_pBtnDelete->setFixedSize(105, 23);
    m_pBtnDelete->setIcon(QIcon(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Delete.png")));
    m_pBtnDelete->setText(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Delete")));
    titleLayout->addWidget(m_pBtnAdd);
    titleLayout->addStretch();
    titleLayout->addWidget(m_pBtnDelete);
    boxLayout->addWidget(m_pTitleGroupTree);

    auto* listLayout = new QVBoxLayout;
    listLayout->setSpacing(1);
    m_pLocationViewWidget = new TesselGUIToolkit::CLocationViewWidget(m_pGroupBox);
    m_pLocationViewWidget->setObjectName(QStringLiteral("m_pLocationViewWidget"));
    m_pLocationViewWidget->setMinimumHeight(23);
    m_pGroupTreeView = new TesselGUIToolkit::CTreeView(m_pGroupBox);
    m_pGroupTreeView->setObjectName(QStringLiteral("m_pGroupTreeView"));
    listLayout->addWidget(m_pLocationViewWidget);
    listLayout->addWidget(m_pGroupTreeView);
    boxLayout->addLayout(listLayout);

    connect(m_pBtnAdd, &QPushButton::clicked, this, &CGroupTreeView::OnAddTreeItem);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CGroupTreeView::OnDeleteTreeItem);

    m_pTreeModel = new CGroupTreeModel(this);
    m_pGroupTreeView->setModel(m_pTreeModel);
    // setModel has just installed this selection model. The connection has to follow it, and
    // another setModel call would need a new connection.
    connect(m_pGroupTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CGroupTreeView::OnSlotSelectionChanged);
    m_pGroupTreeView->header()->hide();
    // The one column takes the view's whole width, so that record names are not cut short.
    m_pGroupTreeView->header()->setStretchLastSection(true);
    m_pLocationViewWidget->SetView(m_pGroupTreeView);

    TesselGUIToolkit::RegisterScheduleMetaTypes();
    // Connected before registering, so that no notice can be emitted into an unconnected signal.
    // The notices are emitted on the view's thread (PostToGui): direct connections.
    connect(this, &CGroupTreeView::SignalWeekDataChanged, this, &CGroupTreeView::OnUpdateWeekData);
    connect(this, &CGroupTreeView::SignalHolidayGrpChanged, this, &CGroupTreeView::OnUpdataHolidayGrpData);
    connect(this, &CGroupTreeView::SignalScheduleChanged, this, &CGroupTreeView::OnUpdateScheduleData);
    // The frame implements three observer interfaces, and the casts name the one meant. The
    // destructor uses the same casts, so each manager gets back the very pointer it was given.
    Keel::CSingleton<CWeekPlanMgr>::Instance()->RegisterObserver(static_cast<CWeekPlanMgrObserver*>(this));
    Keel::CSingleton<CHolidayGroupMgr>::Instance()->RegisterObserver(static_cast<CHolidayGroupMgrObserver*>(this));
    Keel::CSingleton<CSchedulePublicMgr>::Instance()->RegisterObserver(static_cast<CSchedulePublicMgrObserver*>(this));
    // While no manager is set, this turns the delete button off.
    RefreshDeleteButton();
}

// Unregisters while the signals and widgets still exist; a manager that kept the pointer would
// call into a destroyed object.
CGroupTreeView::~CGroupTreeView()
{
    Keel::CSingleton<CWeekPlanMgr>::Instance()->SyncUnregisterObserver(static_cast<CWeekPlanMgrObserver*>(this));
    Keel::CSingleton<CHolidayGroupMgr>::Instance()->SyncUnregisterObserver(
        static_cast<CHolidayGroupMgrObserver*>(this));
    Keel::CSingleton<CSchedulePublicMgr>::Instance()->SyncUnregisterObserver(
        static_cast<CSchedulePublicMgrObserver*>(this));
}

// Without a manager the kind is kScheduleMgrNone, which takes the default branch of the switches
// below and fails the kind tests of the notice handlers.
int CGroupTreeView::Kind() const
{
    return m_pScheduleMgr ? m_pScheduleMgr->GetScheduleType() : kScheduleMgrNone;
}

// Null is ignored, so a manager once set can be replaced but not cleared. The rows are not loaded
// here; they come in through SetRowData.
void CGroupTreeView::SetScheduleMgr(CScheduleTemplateMgr* pScheduleMgr)
{
    if (pScheduleMgr)
        m_pScheduleMgr = pScheduleMgr;
}

// The widget must be the editor for the manager's kind. With another type the qobject_cast calls
// below give null, and the record then counts as unmodified and is not saved.
void CGroupTreeView::SetEditWidget(QWidget* pEditWidget)
{
    m_pEditWidget = pEditWidget;
}

QPushButton* CGroupTreeView::GetAddButton() const
{
    return m_pBtnAdd;
}

QPushButton* CGroupTreeView::GetDeleteButton() const
{
    return m_pBtnDelete;
}

QModelIndex CGroupTreeView::GetCurrentIndex() const
{
    return m_pGroupTreeView ? m_pGroupTreeView->currentIndex() : QModelIndex();
}

// Afterwards a click reaches just the handlers that others connect through GetAddButton and
// GetDeleteButton.
void CGroupTreeView::DisconnectButtons()
{
    disconnect(m_pBtnAdd, &QPushButton::clicked, this, &CGroupTreeView::OnAddTreeItem);
    disconnect(m_pBtnDelete, &QPushButton::clicked, this, &CGroupTreeView::OnDeleteTreeItem);
}

void CGroupTreeView::SetDeleteButtonHidden(bool bHidden)
{
    m_pBtnDelete->setHidden(bHidden);
}

// Builds a fresh item from the record and puts it in the row, replacing the one there. A row equal
// to the row count extends the tree by one, which AddedRecord relies on.
void CGroupTreeView::SetRowData(int row, const QVariant& data)
{
    if (!m_pScheduleMgr)
        return;
    auto* item = new QStandardItem;
    switch (Kind()) {
    case kScheduleMgrWeekPlan: {
        const stuWeekData plan = data.value<stuWeekData>();
        // Records with index 1 and 2 are the built-in ones and show a translated fixed name. The
        // change affects the row's text alone; the record stored in the item keeps its own name.
        item->setText(plan.nIndex == 1   ? Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Enable Week Plan by Default"))
                      : plan.nIndex == 2 ? Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Disable Week Plan by Default"))
                                         : plan.strName);
        item->setIcon(QIcon(QString::fromLatin1(kWeekPlanIcon)));
        item->setData(data, WeekPlanDataRole);
        break;
    }
    case kScheduleMgrHolidayGroup: {
        const HolidayGroupPair pair = data.value<HolidayGroupPair>();
        item->setText(pair.first.strName);
        item->setIcon(QIcon(QString::fromLatin1(kHolidayGroupIcon)));
        item->setData(data, HolidayGroupDataRole);
        break;
    }
    case kScheduleMgrTemplate: {
        const stuSchedule schedule = data.value<stuSchedule>();
        // As with the week plans, index 1 and 2 are the built-in templates. Record indexes start
        // at 1 here while rows start at 0.
        item->setText(schedule.nIndex == 1 ? Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Default Enable Schedule Template"))
                      : schedule.nIndex == 2
                          ? Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Default Disable Schedule Template"))
                          : schedule.strName);
        item->setIcon(QIcon(QString::fromLatin1(kTemplateIcon)));
        item->setData(data, ScheduleDataRole);
        break;
    }
    default:
        // The model does not own the item yet, so it has to be deleted before leaving.
        delete item;
        return;
    }
    item->setEditable(false);
    // The model takes ownership of the new item and deletes the one it replaces, so item pointers
    // must not be kept across this call.
    m_pTreeModel->setItem(row, 0, item);
    if (Kind() == kScheduleMgrHolidayGroup)
        RefreshDeleteButton();
}

// A row outside the tree gives an invalid index and leaves no current row. Setting the current
// index can run OnSlotSelectionChanged before it returns, including its question about unsaved
// edits.
void CGroupTreeView::SelectRow(int row, bool bEmit)
{
    if (!m_pTreeModel)
        return;
    const QModelIndex index = m_pTreeModel->index(row, 0);
    m_pGroupTreeView->setCurrentIndex(index);
    RefreshDeleteButton();
    // The pointer refers to a local index, so receivers have to use it during the call and must
    // not keep it.
    if (bEmit)
        emit SignalSelectionChanged(&index);
}

// The flag also decides in OnSlotSelectionChanged whether edits to the row being left may be
// saved.
void CGroupTreeView::SetEnableEdit(bool bEnable)
{
    m_bEnableEdit = bEnable;
    m_pBtnAdd->setEnabled(bEnable);
    RefreshDeleteButton();
}

void CGroupTreeView::RefreshDeleteButton()
{
    // With nothing current the row is -1, which turns the button off for week plans and templates.
    RefreshDeleteButtonFor(GetCurrentIndex().row());
}

// Takes the row as an argument because during a selection change the view's current index is still
// the old one.
void CGroupTreeView::RefreshDeleteButtonFor(int row)
{
    // The built-in week plans and templates (rows 0 and 1) are what the default template and
    // every group on it rely on: whatever refreshes the button, it stays off while one of them
    // is current.
    if (!m_pScheduleMgr) {
        m_pBtnDelete->setEnabled(false);
        return;
    }
    const bool builtInFirst = Kind() == kScheduleMgrWeekPlan || Kind() == kScheduleMgrTemplate;
    // With five templates, rows 2 to 4 enable the button and rows 0, 1 and -1 do not. For holiday
    // groups the row is not looked at; OnDeleteTreeItem stops by itself when nothing is current.
    m_pBtnDelete->setEnabled(m_bEnableEdit && (!builtInFirst || (row >= 2 && row < m_pTreeModel->rowCount())));
}

// Shows the notice itself, so the caller just leaves when it returns true.
bool CGroupTreeView::IsCountLimitReached()
{
    struct Limit {
        int count;
        const char* notice;
    };
    Limit limit{0, nullptr};
    switch (Kind()) {
    case kScheduleMgrWeekPlan:
        limit = {128, QT_TRANSLATE_NOOP("CGroupTreeView", "At most 128 week plans can be added.")};
        break;
    case kScheduleMgrHolidayGroup:
        limit = {64, QT_TRANSLATE_NOOP("CGroupTreeView", "The maximum holiday group is 64.")};
        break;
    case kScheduleMgrTemplate:
        limit = {255, QT_TRANSLATE_NOOP("CGroupTreeView", "The maximum template is 255.")};
        break;
    default:
        return false;
    }
    // At 127 week plans one more is allowed, at 128 it is refused. The manager cannot be null
    // here, since without one the switch has already returned.
    if (m_pScheduleMgr->GetCount() < limit.count)
        return false;
    Notice(limit.notice, this);
    return true;
}

void CGroupTreeView::OnAddTreeItem()
{
    if (!m_pScheduleMgr || IsCountLimitReached())
        return;
    // Leaving the current record first gives its unsaved edits their question; coming back
    // reloads it into the editor.
    const QModelIndex current = GetCurrentIndex();
    // Row -1 makes an invalid index, so this clears the current row and thereby triggers
    // OnSlotSelectionChanged.
    m_pGroupTreeView->setCurrentIndex(m_pTreeModel->index(-1, 0));
    RefreshDeleteButton();
    // The index is made anew from the remembered row number. If nothing was current before, the
    // row is -1 and nothing is current afterwards either.
    m_pGroupTreeView->setCurrentIndex(m_pTreeModel->index(current.row(), 0));
    RefreshDeleteButton();

    // The dialog gets the same manager that will receive the record, so the name is checked
    // against the right set.
    CAddShowWidget popup(this, m_pScheduleMgr);
    switch (Kind()) {
    case kScheduleMgrWeekPlan:
        popup.SetLabelText(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Week Plan Name")));
        popup.SetTitle(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Add Week Plan")));
        break;
    case kScheduleMgrHolidayGroup:
        popup.SetLabelText(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Holiday Group Name")));
        popup.SetTitle(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Add Holiday Group")));
        break;
    default:
        popup.SetLabelText(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Template Name")));
        popup.SetTitle(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Add Template")));
        break;
    }
    if (popup.exec() == QDialog::Accepted)
        m_pScheduleMgr->Add(popup.GetInputName()); // the row follows with the addition notice
}

// Asks for confirmation and hands the row number to the manager, which works only while tree and
// manager keep the same order. The built-in rows are held back by the disabled button, not by a
// test here.
void CGroupTreeView::OnDeleteTreeItem()
{
    const int row = GetCurrentIndex().row();
    if (row == -1 || !m_pScheduleMgr)
        return;
    QString question = Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Delete the selected items?"));
    if (Kind() == kScheduleMgrTemplate) {
        const stuSchedule schedule = GetCurrentIndex().data(ScheduleDataRole).value<stuSchedule>();
        std::vector<CRefPtr<CAcessGroup>> groups;
        // A template without an identifier skips the lookup. If groups use the template, the plain
        // question gives way to one that lists their names, one on each line, and tells what
        // happens to them.
        if (!schedule.strGuid.isEmpty() &&
            Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupsByPlanTemplate(
                groups, TesselGUIToolkit::ConvertFromUnicode(schedule.strGuid))) {
            QStringList names;
            for (const CRefPtr<CAcessGroup>& group : groups)
                names << TesselGUIToolkit::ConvertToUnicode(group->GetGroupName());
            question = Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "The template is used by the group")) +
                       QStringLiteral(":\n") + names.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                       Tr(QT_TRANSLATE_NOOP("CGroupTreeView",
                                            "Deleting it will reset the template to default.Sure to delete it?"));
        }
    }
    // An answer of 1 means yes, here as in OnSlotSelectionChanged; any other result leaves the
    // record in place.
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Information")),
                                                        question, this, QPixmap()) == 1)
        m_pScheduleMgr->Delete(row); // the row goes with the deletion notice
}

// Handles a row change in a fixed order: first the row being left, then the button, then the
// signal. The editor still holds the old record until SignalSelectionChanged goes out, so
// comparing and saving must come before it.
void CGroupTreeView::OnSlotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (selected == deselected || (selected.indexes().isEmpty() && deselected.indexes().isEmpty()))
        return;
    // The flag is off for the selection change that RemoveRowOfNotice causes: the row being left
    // is deleted, so there is nothing to save it to.
    if (m_bCheckModified && IsItemModified(deselected)) {
        const int answer = TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Information")),
            Tr(QT_TRANSLATE_NOOP("CGroupTreeView", "Save new settings?")), this, QPixmap());
        if (answer == 1) {
            if (!m_bEnableEdit) {
                Notice(QT_TRANSLATE_NOOP("CGroupTreeView", "Saving settings failed due to insufficient permission."),
                       this);
                return;
            }
            // IsItemModified returned true, which implies exactly one deselected index, so first()
            // has something to return.
            SaveLeftRecord(deselected.indexes().first());
        }
    }
    // The view's own current index serves when the selection was cleared or a row is being
    // removed; otherwise the newly selected index replaces it.
    QModelIndex current = GetCurrentIndex();
    if (m_bCheckModified && selected.indexes().size() == 1)
        current = selected.indexes().first();
    // The view makes the index current only after this notice, so the new row is taken from it.
    RefreshDeleteButtonFor(current.row());
    emit SignalSelectionChanged(&current);
    // Skipping the question lasts for one selection change, after which the check is on again.
    m_bCheckModified = true;
}

// Compares the record stored in the row being left with what the editor holds now. A missing
// manager, an editor of another type or a selection of several rows counts as unmodified, so no
// question is asked.
bool CGroupTreeView::IsItemModified(const QItemSelection& deselected) const
{
    if (!m_pScheduleMgr || !m_pTreeModel || deselected.indexes().size() != 1)
        return false;
    const QModelIndex left = deselected.indexes().first();
    switch (Kind()) {
    case kScheduleMgrWeekPlan: {
        auto* editor = qobject_cast<CWeekPlanPublicFrame*>(m_pEditWidget);
        if (!editor)
            return false;
        stuWeekData current;
        editor->GetCurWeekPlanData(current);
        return IsWeekPlanModified(left.data(WeekPlanDataRole).value<stuWeekData>(), current);
    }
    case kScheduleMgrHolidayGroup: {
        auto* editor = qobject_cast<CHolidayPublicFrame*>(m_pEditWidget);
        if (!editor)
            return false;
        HolidayGroupPair current;
        editor->GetCurHolidayGroupData(current);
        return IsHolidayGroupModified(left.data(HolidayGroupDataRole).value<HolidayGroupPair>(), current);
    }
    case kScheduleMgrTemplate: {
        auto* editor = qobject_cast<CSchedulePublicFrame*>(m_pEditWidget);
        if (!editor)
            return false;
        const stuSchedule stored = left.data(ScheduleDataRole).value<stuSchedule>();
        // Starting from the stored record makes fields that the editor does not fill in compare as
        // equal.
        stuSchedule current = stored;
        editor->GetCurScheduleData(current);
        return IsScheduleModified(stored, current);
    }
    default:
        return false;
    }
}

// Has the editor save, then copies the record it stored into the row's item. Without that copy the
// item would keep the old values, and leaving the row again would compare the editor with an
// outdated record.
void CGroupTreeView::SaveLeftRecord(const QModelIndex& left)
{
    QStandardItem* item = m_pTreeModel ? m_pTreeModel->itemFromIndex(left) : nullptr;
    if (!item)
        return;
    // A refused save leaves the row with what is really stored.
    switch (Kind()) {
    case kScheduleMgrWeekPlan: {
        auto* editor = qobject_cast<CWeekPlanPublicFrame*>(m_pEditWidget);
        if (!editor)
            return;
        editor->OnSaveWeekPlan();
        // The save slot's outcome is read from the editor afterwards; anything but Saved leaves
        // the item untouched.
        if (editor->LastSaveResult() != ScheduleSaveResult::Saved)
            return;
        const stuWeekData& stored = editor->GetStoredWeekPlanData();
        item->setText(stored.strName);
        item->setData(QVariant::fromValue(stored), WeekPlanDataRole);
        break;
    }
    case kScheduleMgrHolidayGroup: {
        auto* editor = qobject_cast<CHolidayPublicFrame*>(m_pEditWidget);
        if (!editor)
            return;
        editor->OnSaveHoliday();
        if (editor->LastSaveResult() != ScheduleSaveResult::Saved)
            return;
        const HolidayGroupPair& stored = editor->GetStoredHolidayGroupData();
        item->setText(stored.first.strName);
        item->setData(QVariant::fromValue(stored), HolidayGroupDataRole);
        break;
    }
    case kScheduleMgrTemplate: {
        auto* editor = qobject_cast<CSchedulePublicFrame*>(m_pEditWidget);
        if (!editor)
            return;
        editor->OnSaveData();
        if (editor->LastSaveResult() != ScheduleSaveResult::Saved)
            return;
        const stuSchedule& stored = editor->GetStoredScheduleData();
        item->setText(stored.strName);
        item->setData(QVariant::fromValue(stored), ScheduleDataRole);
        break;
    }
    default:
        break;
    }
}

// The notice carries just an identifier, so the record is fetched from the manager; if it is no
// longer there, nothing is added. The manager is not null here, because the callers have matched
// its kind first.
void CGroupTreeView::AddedRecord(const std::string& guid)
{
    QVariant record;
    if (!m_pScheduleMgr->FindByGuid(&record, guid))
        return;
    // With three rows the new record goes to row 3, the count becomes 4, and the next line selects
    // row 4 - 1 = 3.
    SetRowData(m_pTreeModel->rowCount(), record);
    SelectRow(m_pTreeModel->rowCount() - 1, true);
}

// A row number outside the tree is ignored, which covers a notice for a row that was never shown.
void CGroupTreeView::RemoveRowOfNotice(int row)
{
    if (row < 0 || row >= m_pTreeModel->rowCount())
        return;
    // The selection change the removal causes asks no save question.
    m_bCheckModified = false;
    m_pTreeModel->removeRow(row);
    // The removal can leave a built-in row current without a selection change to say so.
    RefreshDeleteButton();
}

// The parameter is captured by copy, because the reference need not outlive this call while the
// posted function may run later. The signal then runs its handler on the GUI thread.
void CGroupTreeView::OnNotify(const CWeekPlanMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalWeekDataChanged(param); });
}

void CGroupTreeView::OnNotify(const CHolidayGroupMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalHolidayGrpChanged(param); });
}

void CGroupTreeView::OnNotify(const CSchedulePublicMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalScheduleChanged(param); });
}

// The view observes the three managers whatever its own kind is, so each handler first drops the
// notices that belong to another kind.
void CGroupTreeView::OnUpdateWeekData(CWeekPlanMgrObserver::Param struParam)
{
    if (Kind() != kScheduleMgrWeekPlan)
        return;
    switch (struParam.nOperType) {
    case CWeekPlanMgrObserver::kAdded:
        AddedRecord(struParam.strGuid);
        break;
    case CWeekPlanMgrObserver::kDeleted:
        RemoveRowOfNotice(struParam.nRow);
        break;
    case CWeekPlanMgrObserver::kModified: {
        const QModelIndex current = GetCurrentIndex();
        const QVector<stuWeekData> list = Keel::CSingleton<CWeekPlanMgr>::Instance()->GetWeekPlanData();
        // The list is read afresh and can be shorter than the tree, so the row is checked against
        // it before use.
        if (current.isValid() && current.row() < list.size()) {
            SetRowData(current.row(), QVariant::fromValue(list[current.row()]));
            // Makes the row current again after its item was replaced, without the extra signal
            // that SelectRow can send.
            SelectRow(current.row(), false);
        }
        break;
    }
    default:
        break;
    }
}

// Searches the rows in order by the identifier in their stored records and gives -1 if none
// matches. The identifier is converted once up front, since the records hold it as a QString.
int CGroupTreeView::FindHolidayGroupIndex(const std::string& guid) const
{
    const QString text = TesselGUIToolkit::ConvertToUnicode(guid);
    for (int row = 0; row < m_pTreeModel->rowCount(); ++row) {
        const HolidayGroupPair pair = m_pTreeModel->index(row, 0).data(HolidayGroupDataRole).value<HolidayGroupPair>();
        if (pair.first.strGuid == text)
            return row;
    }
    return -1;
}

void CGroupTreeView::OnUpdataHolidayGrpData(CHolidayGroupMgrObserver::Param struParam)
{
    if (Kind() != kScheduleMgrHolidayGroup)
        return;
    switch (struParam.nOperType) {
    case CHolidayGroupMgrObserver::kAdded:
        AddedRecord(struParam.strGuid);
        RefreshDeleteButton();
        break;
    case CHolidayGroupMgrObserver::kDeleted:
        RemoveRowOfNotice(struParam.nRow);
        RefreshDeleteButton();
        break;
    case CHolidayGroupMgrObserver::kModified: {
        // The changed group is found by its identifier and need not be the current row. The tree
        // row then serves as the index into the manager's list, which again needs both in the same
        // order.
        const int row = FindHolidayGroupIndex(struParam.strGuid);
        const QVector<HolidayGroupPair> list = Keel::CSingleton<CHolidayGroupMgr>::Instance()->GetHolidayGroupData();
        if (row >= 0 && row < list.size()) {
            SetRowData(row, QVariant::fromValue(list[row]));
            // Selects the row that is current, not the changed one, so an update elsewhere does
            // not move the user.
            SelectRow(GetCurrentIndex().row(), false);
        }
        break;
    }
    default:
        break;
    }
}

void CGroupTreeView::OnUpdateScheduleData(CSchedulePublicMgrObserver::Param struParam)
{
    if (Kind() != kScheduleMgrTemplate)
        return;
    switch (struParam.nOperType) {
    case CSchedulePublicMgrObserver::kAdded:
        AddedRecord(struParam.strGuid);
        break;
    case CSchedulePublicMgrObserver::kDeleted:
        RemoveRowOfNotice(struParam.nRow);
        break;
    case CSchedulePublicMgrObserver::kModified: {
        const QModelIndex current = GetCurrentIndex();
        if (!current.isValid())
            break;
        const QVector<stuSchedule> list = Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData();
        // Rewrites the rows from the manager's whole list, not just the current one. Since the
        // items are replaced, the row number remembered above is used to select the same place
        // again.
        for (int i = 0; i < list.size(); ++i)
            SetRowData(i, QVariant::fromValue(list[i]));
        SelectRow(current.row(), false);
        break;
    }
    default:
        break;
    }
}

} // namespace Doorward
