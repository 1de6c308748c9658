#include "ui/AccessGroup/AccessGroupFrame.h"

#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/HostPointerHolder.h"
#include "controller/AccessGroup/AccessGroupListModel.h"
#include "ui/AccessGroup/AccessDownloadResult.h"
#include "logical/Orgnization/AccessGroupRights.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/ScheduleMetaTypes.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/AccessGroup/AccessGroupAdvancedSearch.h"
#include "ui/AccessGroup/AccessGroupConfig.h"
#include "ui/MainFrame/DataSyncWidget.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSpacerItem>

#include <chrono>
#include <memory>
#include <set>

namespace Doorward {

namespace {

constexpr int kOperRight = 4;

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

CDoorAccessDownloadMgr* Downloads()
{
    return Keel::CSingleton<CDoorAccessDownloadMgr>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

orvane::IGroupManager* HostGroups()
{
    return static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
}

orvane::IAbstractZebDeviceManager* HostDevices()
{
    return CHostPointerHolder::Instance()->GetDeviceManager();
}

std::vector<CRefPtr<CAcessGroup>> GroupsOfPersonel(const std::string& personelId)
{
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByPersonel(groups, personelId);
    return groups;
}

std::vector<CRefPtr<CAcessGroup>> GroupsOfTemplate(const std::string& planTemplate)
{
    std::vector<CRefPtr<CAcessGroup>> groups;
    if (!planTemplate.empty())
        Groups()->GetAcessGroupsByPlanTemplate(groups, planTemplate);
    return groups;
}

// The organisations bound to the chosen whole devices, joined by "@".
std::string OrgnizationsOf(const std::vector<AccessGroupObjectInfo>& objects)
{
    std::string out;
    for (const AccessGroupObjectInfo& o : objects) {
        if (o.ObjectType != 2)
            continue;
        if (CRefPtr<COrgnization> org =
                Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnizationByOutDoorDev(o.DeviceID)) {
            if (!out.empty())
                out += "@";
            out += org->GetOrgID();
        }
    }
    return out;
}

QString JoinNames(const QStringList& names)
{
    return names.join(QStringLiteral("\n"));
}

// Marks the groups of every template for downloading again; false when any mark did not stand.
bool MarkGroupsOfTemplates(const std::vector<std::string>& templates)
{
    bool marked = true;
    for (const std::string& planTemplate : templates)
        marked = CAccessGroupRights::MarkTemplateGroups(planTemplate) && marked;
    return marked;
}

} // namespace

CAccessGroupFrame::CAccessGroupFrame(QWidget* parent) : QFrame(parent)
{
    SetupUi();
    connect(m_pBtnAddGroup, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnAddAccessGroup);
    connect(m_pBtnEditGroup, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnEditAccessGroup);
    connect(m_pBtnDelGroup, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnDelAccessGroup);
    connect(m_pBtnSend2Dev, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnSendAllData2Dev);
    connect(m_pBtnSend2Dev_2, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnSendChangesData2Dev);
    connect(m_pBtnAdvancedSearch, &QAbstractButton::clicked, this, &CAccessGroupFrame::OnAdvancedSearch);

    m_pListModel = new CAccessGroupListModel(this);
    m_pGroupTable->SetModel(m_pListModel);
    connect(m_pListModel, &QAbstractItemModel::rowsInserted, this, &CAccessGroupFrame::OnSuorceRowsChanged);
    connect(m_pListModel, &QAbstractItemModel::rowsRemoved, this, &CAccessGroupFrame::OnSuorceRowsChanged);
    connect(m_pListModel, &CAccessGroupListModel::SignalGroupEvent, this, &CAccessGroupFrame::OnAccessGroupDataUpdated);
    // Whatever road deleted a group, the data-sync prompt must not offer it any more.
    connect(m_pListModel, &CAccessGroupListModel::SignalAccessGroupMgrEvent, this,
            &CAccessGroupFrame::OnAccessGroupMgrEvent);

    TesselGUIToolkit::CTableView* view = m_pGroupTable->GetTableView();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The status column takes what the others leave, so the table has no empty strip.
    view->header()->setStretchLastSection(true);
    m_pGroupTable->m_nRowsPerPage = 200;
    m_pGroupTable->SetSortingEnabled(true, 0);
    connect(m_pGroupTable, &TesselGUIToolkit::CMultiPageTableView::SignalSelectionChanged, this,
            &CAccessGroupFrame::OnSelectionChanged);
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CAccessGroupFrame::OnSelectionChanged);
    connect(m_pGroupTable, &TesselGUIToolkit::CMultiPageTableView::SignalClicked, this,
            &CAccessGroupFrame::OnShowDetails);

    // Without the right until the host says otherwise.
    RefreshRights();

    // The observer notices are posted to the page's thread and emitted there (PostToGui), so
    // these connections call the slots directly and the records need no meta-type.
    connect(this, &CAccessGroupFrame::SignalUpdateCardState, this, &CAccessGroupFrame::OnUpdateCardState);
    connect(this, &CAccessGroupFrame::SignalUpdateCardManagerState, this, &CAccessGroupFrame::OnUpdateCardManagerState);
    connect(this, &CAccessGroupFrame::SignalUpdatePersonelState, this, &CAccessGroupFrame::OnUpdatePersonelState);
    connect(this, &CAccessGroupFrame::SignalUpdatePersonelManagerState, this,
            &CAccessGroupFrame::OnUpdatePersonelManagerState);
    connect(this, &CAccessGroupFrame::SignalUpdateWeekPlanMgrState, this, &CAccessGroupFrame::OnUpdateWeekPlanMgrState);
    connect(this, &CAccessGroupFrame::SignalUpdateHoliadyGroupMgrState, this,
            &CAccessGroupFrame::OnUpdateHoliadyGroupMgrState);
    connect(this, &CAccessGroupFrame::SignalUpdateScheduleMgrState, this, &CAccessGroupFrame::OnUpdateScheduleMgrState);
    connect(this, &CAccessGroupFrame::SignalUpdateDoorAccessDownloadMgrState, this,
            &CAccessGroupFrame::OnUpdateDoorAccessDownloadMgrState);
    connect(this, &CAccessGroupFrame::SignalUpdateGroupState, this, &CAccessGroupFrame::OnUpdateGroupState);
    connect(this, &CAccessGroupFrame::SignalGroupManagerStateChanged, this,
            &CAccessGroupFrame::OnGroupManagerStateChanged);

    Cards()->RegisterObserver(this);
    std::vector<CRefPtr<CCard>> cards;
    Cards()->GetAllCards(cards);
    m_mapWatchedCards.reserve(cards.size());
    for (const CRefPtr<CCard>& c : cards) {
        if (m_mapWatchedCards.emplace(c->GetKey(), c).second)
            c->RegisterObserver(this);
    }
    Personels()->RegisterObserver(this);
    std::vector<CRefPtr<CPersonel>> persons;
    Personels()->GetAllPersonels(persons);
    m_mapWatchedPersonels.reserve(persons.size());
    for (const CRefPtr<CPersonel>& p : persons) {
        if (m_mapWatchedPersonels.emplace(p->GetKey(), p).second)
            p->RegisterObserver(this);
    }
    Keel::CSingleton<CSchedulePublicMgr>::Instance()->RegisterObserver(this);
    Keel::CSingleton<CWeekPlanMgr>::Instance()->RegisterObserver(this);
    Keel::CSingleton<CHolidayGroupMgr>::Instance()->RegisterObserver(this);
    Downloads()->RegisterObserver(this);
    if (orvane::IAbstractZebDeviceManager* devices = HostDevices())
        devices->RegisterObserver(this);
    if (orvane::IGroupManager* hostGroups = HostGroups()) {
        hostGroups->RegisterObserver(this);
        hostGroups->GetAllGroups(m_vecHostGroups);
        for (orvane::IResourceGroup* g : m_vecHostGroups)
            g->RegisterObserver(this);
    }
}

CAccessGroupFrame::~CAccessGroupFrame()
{
    UnwatchAll();
}

void CAccessGroupFrame::UnwatchAll()
{
    // Notices may be in delivery on the notification loop at this moment: every subject is
    // left with the waiting form.
    for (auto& kv : m_mapWatchedCards)
        kv.second->SyncUnregisterObserver(this);
    Cards()->SyncUnregisterObserver(this);
    for (auto& kv : m_mapWatchedPersonels)
        kv.second->SyncUnregisterObserver(this);
    Personels()->SyncUnregisterObserver(this);
    Keel::CSingleton<CSchedulePublicMgr>::Instance()->SyncUnregisterObserver(this);
    Keel::CSingleton<CWeekPlanMgr>::Instance()->SyncUnregisterObserver(this);
    Keel::CSingleton<CHolidayGroupMgr>::Instance()->SyncUnregisterObserver(this);
    Downloads()->SyncUnregisterObserver(this);
    if (orvane::IAbstractZebDeviceManager* devices = HostDevices())
        devices->UnregisterObserver(this);
    if (orvane::IGroupManager* hostGroups = HostGroups()) {
        for (orvane::IResourceGroup* g : m_vecHostGroups) {
            g->UnregisterObserver(this);
            hostGroups->ReleaseGroup(g);
        }
        hostGroups->UnregisterObserver(this);
    }
    m_vecHostGroups.clear();
    m_mapWatchedCards.clear();
    m_mapWatchedPersonels.clear();
}

void CAccessGroupFrame::SetupUi()
{
    setObjectName(QStringLiteral("UiAccessGroupFrame"));
    resize(1015, 793);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("frame"));
    bar->setMaximumHeight(30);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setFrameShadow(QFrame::Plain);
    auto* barGrid = new QGridLayout(bar);
    barGrid->setObjectName(QStringLiteral("gridLayout"));
    barGrid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    barGrid->addLayout(row, 0, 0);

    const auto make = [&](const char* name, const char* text, const char* icon) {
        auto* b = new TesselGUIToolkit::CToolPushButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QCoreApplication::translate("UiAccessGroupFrame", text));
        // The tool bar shrinks with the window instead of widening the main frame.
        b->setMinimumSize(1, 28);
        if (icon) {
            b->setIcon(QIcon(QString::fromLatin1(icon)));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
        return b;
    };
    m_pBtnAddGroup = make("m_pBtnAddGroup", "Add", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Add.png");
    m_pBtnEditGroup = make("m_pBtnEditGroup", "Modify", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Edit.png");
    m_pBtnDelGroup = make("m_pBtnDelGroup", "Delete", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Delete.png");
    m_pBtnSend2Dev =
        make("m_pBtnSend2Dev", "Download All", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/AccessDown.png");
    m_pBtnSend2Dev_2 =
        make("m_pBtnSend2Dev_2", "Download Changes", ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/AccessDown.png");
    m_pBtnAdvancedSearch = make("m_pBtnAdvancedSearch", "Advanced Search", nullptr);
    for (QWidget* b : {m_pBtnAddGroup, m_pBtnEditGroup, m_pBtnDelGroup, m_pBtnSend2Dev, m_pBtnSend2Dev_2})
        row->addWidget(b);
    // The gap asks for no width of its own: a narrow window takes its room first, and the
    // buttons shrink only once it is gone.
    row->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_pBtnAdvancedSearch);
    grid->addWidget(bar, 0, 0);

    m_pGroupTable = new TesselGUIToolkit::CMultiPageTableView(this);
    m_pGroupTable->setObjectName(QStringLiteral("m_pGroupTable"));
    grid->addWidget(m_pGroupTable, 1, 0);
}

QString CAccessGroupFrame::GetFrameName()
{
    return QStringLiteral("AccessGroupFrame");
}

QString CAccessGroupFrame::GetFrameTitle()
{
    return tr("Access Group");
}

QPixmap CAccessGroupFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/AccessGroup.png"));
}

QWidget* CAccessGroupFrame::GetFrameWidget()
{
    return this;
}

void CAccessGroupFrame::RefreshRights()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    m_bOperRight =
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kOperRight, this, kShowNoPrivilegeWay);
    OnSelectionChanged();
}

void CAccessGroupFrame::SetDataSyncWidget(CDataSyncWidget* widget)
{
    m_pDataSyncWidget = widget;
}

void CAccessGroupFrame::OnAccessGroupMgrEvent(const CAccessGroupMgrObserver::Param& param)
{
    if (param.nType == 2 && m_pDataSyncWidget)
        m_pDataSyncWidget->RemoveGroup(param.strGroupID);
}

void CAccessGroupFrame::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

void CAccessGroupFrame::OnSelectionChanged()
{
    const int selected = m_pGroupTable->GetTableView()->selectionModel()
                             ? m_pGroupTable->GetTableView()->selectionModel()->selectedRows().size()
                             : 0;
    m_pBtnAddGroup->setEnabled(m_bOperRight);
    m_pBtnEditGroup->setEnabled(m_bOperRight && selected == 1);
    m_pBtnDelGroup->setEnabled(m_bOperRight && selected >= 1);
    m_pBtnSend2Dev->setEnabled(m_bOperRight && selected >= 1);
    m_pBtnSend2Dev_2->setEnabled(m_bOperRight && selected >= 1);
}

void CAccessGroupFrame::OnShowDetails(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role)
{
    Q_UNUSED(index);
    if (role == TesselGUIToolkit::HyperlinkRole && m_bOperRight)
        OnEditAccessGroup();
}

void CAccessGroupFrame::OnSuorceRowsChanged()
{
    m_pGroupTable->UpdatePage();
}

void CAccessGroupFrame::OnRefreshTable()
{
    m_pGroupTable->DoPaging();
}

void CAccessGroupFrame::OnAdvancedSearch()
{
    CAccessGroupAdvancedSearch dialog(this);
    dialog.exec();
}

void CAccessGroupFrame::CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo)
{
    CAccessGroupRights::CombinDoorRight(DoorRight, nArraySize, nDoorNo);
}

// ---- Add and edit ----

int CAccessGroupFrame::FillNewGroup(CRefPtr<CAcessGroup> group, GroupData data)
{
    return FillGroup(group, data);
}

int CAccessGroupFrame::ApplyGroupChanges(CRefPtr<CAcessGroup> group, GroupData data)
{
    return ApplyChanges(group, data);
}

std::string CAccessGroupFrame::GroupOrgnizations(const std::vector<AccessGroupObjectInfo>& objects)
{
    return OrgnizationsOf(objects);
}

bool CAccessGroupFrame::RunGroupDialog(const CRefPtr<CAcessGroup>& group, GroupEditResult& result)
{
    std::unique_ptr<CAccessGroupConfig> dialog(group ? new CAccessGroupConfig(group, this)
                                                     : new CAccessGroupConfig(this));
    if (dialog->exec() != QDialog::Accepted || !dialog->IsCheckPassed())
        return false;
    result.GroupName = dialog->GetGroupName();
    result.ScheduleGUID = dialog->GetScheduleGUID();
    dialog->GetSelectedPersonelIDs(result.Data.PersonelIDs);
    dialog->GetSelectedDoors(result.Data.Objects);
    return true;
}

void CAccessGroupFrame::OnAddAccessGroup()
{
    if (Groups()->GetAcessGroupCount() >= kMaxGroupCount) {
        ShowNotice(tr("No more groups can be added."));
        return;
    }
    GroupEditResult result;
    if (!RunGroupDialog(CRefPtr<CAcessGroup>(), result))
        return;
    CRefPtr<CAcessGroup> group =
        Groups()->AddAcessGroup(result.GroupName, result.ScheduleGUID, "", OrgnizationsOf(result.Data.Objects), false);
    if (!group)
        return;
    if (RunWithChaseDialog(this, &CAccessGroupFrame::FillNewGroup, group, result.Data, this) != 0)
        ShowNotice(tr("Saving failed, please check the database connection."));
}

int CAccessGroupFrame::FillGroup(const CRefPtr<CAcessGroup>& group, const GroupData& data)
{
    // A batch that did not stand leaves the group as the tables hold it: report it.
    return CAccessGroupRights::FillGroup(group, data) ? 0 : -1;
}

void CAccessGroupFrame::OnEditAccessGroup()
{
    const QModelIndex current = m_pGroupTable->MapToSourceIndex(m_pGroupTable->GetTableView()->currentIndex());
    if (!current.isValid())
        return;
    const std::string id = current.data(CAccessGroupListModel::kGroupIdRole).toString().toStdString();
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(id);
    if (!group)
        return;
    GroupEditResult result;
    if (!RunGroupDialog(group, result))
        return;
    group->SetOrgnizationGuid(OrgnizationsOf(result.Data.Objects), 0);
    if (group->GetGroupName() != result.GroupName)
        group->SetGroupName(result.GroupName);
    if (group->GetPlanTemplate() != result.ScheduleGUID)
        group->SetPlanTemplate(result.ScheduleGUID);
    if (RunWithChaseDialog(this, &CAccessGroupFrame::ApplyGroupChanges, group, result.Data, this) != 0)
        ShowNotice(tr("Saving failed, please check the database connection."));
}

int CAccessGroupFrame::ApplyChanges(const CRefPtr<CAcessGroup>& group, const GroupData& data)
{
    return CAccessGroupRights::ApplyChanges(group, data) ? 0 : -1;
}

// ---- Delete ----

void CAccessGroupFrame::OnDelAccessGroup()
{
    QItemSelectionModel* selection = m_pGroupTable->GetTableView()->selectionModel();
    if (!selection || selection->selectedRows().isEmpty())
        return;
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"),
                                                        tr("Are you sure to delete the selected group?"), this) != 1)
        return;
    std::vector<std::string> ids;
    {
        std::lock_guard<std::mutex> lock(m_deletionMutex);
        m_mapPendingDeletions.clear();
        m_setLocalDeleteFailures.clear();
        const QModelIndexList rows = selection->selectedRows();
        for (int i = rows.size() - 1; i >= 0; --i) {
            const QModelIndex source = m_pGroupTable->MapToSourceIndex(rows.at(i));
            if (!source.isValid())
                continue;
            const std::string id = source.data(CAccessGroupListModel::kGroupIdRole).toString().toStdString();
            if (Groups()->GetAcessGroupByID(id)) {
                ids.push_back(id);
                m_mapPendingDeletions[id] = false;
            }
        }
    }
    const int result = RunWithChaseDialog(this, &CAccessGroupFrame::RemoveGroups, ids, this);
    std::set<std::string> localFailures;
    {
        std::lock_guard<std::mutex> lock(m_deletionMutex);
        localFailures.swap(m_setLocalDeleteFailures);
    }
    if (result == 0 && localFailures.empty())
        return;
    // Whatever was not confirmed stays for another try. A group the devices gave up is marked
    // failed; one that this computer could not write keeps its status, since no device is at fault.
    QStringList deviceNames, localNames;
    for (const std::string& id : ids) {
        CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(id);
        if (!g)
            continue;
        const QString name = QString::fromStdString(g->GetGroupName());
        if (localFailures.count(id)) {
            localNames << name;
        } else {
            g->SetDownloadStatus(kGroupDownloadFailed);
            deviceNames << name;
        }
    }
    if (!localNames.isEmpty())
        ShowNotice(tr("The groups could not be deleted because the database could not be written:") +
                   QStringLiteral("\n") + JoinNames(localNames));
    if (!deviceNames.isEmpty())
        ShowNotice(tr("The groups could not be removed from the devices:") + QStringLiteral("\n") +
                   JoinNames(deviceNames));
}

int CAccessGroupFrame::RemoveGroups(std::vector<std::string> groupIds)
{
    std::vector<std::string> toDownload;
    const auto localFailure = [this](const std::string& id) {
        std::lock_guard<std::mutex> lock(m_deletionMutex);
        m_setLocalDeleteFailures.insert(id);
        m_mapPendingDeletions[id] = true;
    };
    for (const std::string& id : groupIds) {
        switch (CAccessGroupRights::BeginGroupRemoval(id)) {
        case CAccessGroupRights::kRemovalFailed:
            localFailure(id);
            break;
        case CAccessGroupRights::kRemovedHere: {
            std::lock_guard<std::mutex> lock(m_deletionMutex);
            m_mapPendingDeletions[id] = true;
            break;
        }
        case CAccessGroupRights::kRemovalOnDevices:
            toDownload.push_back(id);
            break;
        }
    }
    if (!toDownload.empty())
        Downloads()->StartGroupDownload(toDownload, true, true);

    // The end notices arrive on the GUI thread while the busy dialog spins; bounded, so a lost
    // notice cannot keep the page behind the dialog.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nDeleteTimeoutMs);
    {
        std::unique_lock<std::mutex> lock(m_deletionMutex);
        const bool ended = m_deletionEnded.wait_until(lock, deadline, [this] {
            for (const auto& kv : m_mapPendingDeletions) {
                if (!kv.second)
                    return false;
            }
            return true;
        });
        if (!ended)
            return -1;
    }
    // Every end came in; a group still present was not confirmed removed.
    for (const std::string& id : groupIds) {
        if (Groups()->GetAcessGroupByID(id))
            return -1;
    }
    return 0;
}

// ---- Download ----

std::vector<CRefPtr<CAcessGroup>> CAccessGroupFrame::SelectedGroups() const
{
    std::vector<CRefPtr<CAcessGroup>> out;
    QItemSelectionModel* selection = m_pGroupTable->GetTableView()->selectionModel();
    if (!selection)
        return out;
    for (const QModelIndex& row : selection->selectedRows()) {
        const QModelIndex source = m_pGroupTable->MapToSourceIndex(row);
        if (!source.isValid())
            continue;
        if (CRefPtr<CAcessGroup> g =
                Groups()->GetAcessGroupByID(source.data(CAccessGroupListModel::kGroupIdRole).toString().toStdString()))
            out.push_back(g);
    }
    return out;
}

void CAccessGroupFrame::RunDownload(const std::vector<std::string>& groupIds, bool changesOnly)
{
    if (groupIds.empty())
        return;
    auto start = [groupIds, changesOnly] { Downloads()->StartGroupDownload(groupIds, changesOnly, false); };
    if (m_fnDownloadRunner) {
        m_fnDownloadRunner(this, groupIds, start);
        return;
    }
    CAccessDownloadResult dialog(this);
    dialog.SetDownloadGroups(groupIds);
    start();
    dialog.exec();
}

void CAccessGroupFrame::OnSendAllData2Dev()
{
    const std::vector<CRefPtr<CAcessGroup>> groups = SelectedGroups();
    if (groups.empty() && !m_pGroupTable->GetTableView()->selectionModel()->hasSelection()) {
        ShowNotice(tr("Please select at least one group."));
        return;
    }
    QStringList exceptions;
    std::vector<std::string> ids;
    for (const CRefPtr<CAcessGroup>& g : groups) {
        if (g->GetDownloadStatus() == kGroupException)
            exceptions << TesselGUIToolkit::ConvertToUnicode(g->GetGroupName());
        else
            ids.push_back(g->GetAcessGroupID());
    }
    if (!exceptions.isEmpty()) {
        ShowNotice(tr("The groups are in exception status,please repair them first:") + QStringLiteral("\n") +
                   JoinNames(exceptions));
        return;
    }
    RunDownload(ids, false);
}

void CAccessGroupFrame::OnSendChangesData2Dev()
{
    const std::vector<CRefPtr<CAcessGroup>> groups = SelectedGroups();
    if (groups.empty() && !m_pGroupTable->GetTableView()->selectionModel()->hasSelection()) {
        ShowNotice(tr("Please select at least one group."));
        return;
    }
    QStringList exceptions, upToDate;
    std::vector<std::string> ids;
    for (const CRefPtr<CAcessGroup>& g : groups) {
        const int status = g->GetDownloadStatus();
        if (status == kGroupException)
            exceptions << TesselGUIToolkit::ConvertToUnicode(g->GetGroupName());
        else if (status == kGroupDownloadSucceeded)
            upToDate << TesselGUIToolkit::ConvertToUnicode(g->GetGroupName());
        else
            ids.push_back(g->GetAcessGroupID());
    }
    if (!exceptions.isEmpty()) {
        ShowNotice(tr("The groups are in exception status,please repair them first:") + QStringLiteral("\n") +
                   JoinNames(exceptions));
        return;
    }
    if (!upToDate.isEmpty())
        ShowNotice(tr("Data not Updated,the groups do not need to download:") + QStringLiteral("\n") +
                   JoinNames(upToDate));
    RunDownload(ids, true);
}

void CAccessGroupFrame::DownloadGroups(std::vector<std::string> groupIds)
{
    RunDownload(groupIds, true);
}

// ---- Notices: each crosses to the GUI thread as a copy ----

void CAccessGroupFrame::OnNotify(const orvane::ICardObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateCardState(param); });
}

void CAccessGroupFrame::OnNotify(const orvane::ICardMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateCardManagerState(param); });
}

void CAccessGroupFrame::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdatePersonelState(param); });
}

void CAccessGroupFrame::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdatePersonelManagerState(param); });
}

void CAccessGroupFrame::OnNotify(const CWeekPlanMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateWeekPlanMgrState(param); });
}

void CAccessGroupFrame::OnNotify(const CHolidayGroupMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateHoliadyGroupMgrState(param); });
}

void CAccessGroupFrame::OnNotify(const CSchedulePublicMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateScheduleMgrState(param); });
}

void CAccessGroupFrame::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    PostToGui(this, [this, param] { emit SignalUpdateDoorAccessDownloadMgrState(param); });
}

void CAccessGroupFrame::OnNotify(const orvane::IGroupObserver::Param& param)
{
    PostToGui(this, [this, event = Viewhub::CAreaEvent(param)] { emit SignalUpdateGroupState(event); });
}

void CAccessGroupFrame::OnNotify(const orvane::IGroupManagerObserver::Param& param)
{
    PostToGui(this, [this, event = Viewhub::CSiteEvent(param)] { emit SignalGroupManagerStateChanged(event); });
}

void CAccessGroupFrame::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    if (param.nType != 1 || param.strDeviceGUID.empty())
        return;
    // The managers and the table lock for themselves, so this runs on the delivering thread.
    CAccessGroupRights::ForgetDevice(param.strDeviceGUID);
}

// ---- Watch lists ----

void CAccessGroupFrame::WatchCard(const std::string& cardId)
{
    if (m_mapWatchedCards.count(cardId))
        return;
    if (CRefPtr<CCard> card = Cards()->GetCardByID(cardId)) {
        card->RegisterObserver(this);
        m_mapWatchedCards.emplace(card->GetKey(), card);
    }
}

void CAccessGroupFrame::WatchPersonel(const std::string& personelId)
{
    if (m_mapWatchedPersonels.count(personelId))
        return;
    if (CRefPtr<CPersonel> p = Personels()->GetPersonelByID(personelId)) {
        p->RegisterObserver(this);
        m_mapWatchedPersonels.emplace(p->GetKey(), p);
    }
}

void CAccessGroupFrame::OnUpdateCardManagerState(const ICardMgrObserver::Param& param)
{
    if (param.iChangeType == orvane::ICardMgrObserver::CardAdded) {
        WatchCard(param.strCardID);
    } else if (param.iChangeType == orvane::ICardMgrObserver::CardDeleted) {
        // The list would otherwise only grow with every card ever made.
        auto it = m_mapWatchedCards.find(param.strCardID);
        if (it != m_mapWatchedCards.end()) {
            it->second->UnregisterObserver(this);
            m_mapWatchedCards.erase(it);
        }
    }
}

void CAccessGroupFrame::OnUpdatePersonelManagerState(const IPersonelManagerObserver::Param& param)
{
    if (param.iChangeType == orvane::IPersonelManagerObserver::PersonelAdded) {
        WatchPersonel(param.strPersonelID);
    } else if (param.iChangeType == orvane::IPersonelManagerObserver::PersonelDeleted) {
        auto it = m_mapWatchedPersonels.find(param.strPersonelID);
        if (it != m_mapWatchedPersonels.end()) {
            it->second->UnregisterObserver(this);
            m_mapWatchedPersonels.erase(it);
        }
        if (m_pListModel) {
            for (const CRefPtr<CAcessGroup>& g : GroupsOfPersonel(param.strPersonelID))
                m_pListModel->UpdatePersonelText(g->GetAcessGroupID());
        }
    }
}

void CAccessGroupFrame::OnGroupManagerStateChanged(const Viewhub::CSiteEvent& param)
{
    orvane::IGroupManager* hostGroups = HostGroups();
    if (!hostGroups)
        return;
    if (param.GetStateType() == orvane::IGroupManagerObserver::GroupAdded) {
        if (orvane::IResourceGroup* g = hostGroups->FindGroup(param.GetChildAreaID())) {
            g->RegisterObserver(this);
            m_vecHostGroups.push_back(g);
        }
    } else if (param.GetStateType() == orvane::IGroupManagerObserver::GroupRemoved) {
        for (auto it = m_vecHostGroups.begin(); it != m_vecHostGroups.end(); ++it) {
            if ((*it)->GetGroupID() == param.GetChildAreaID()) {
                (*it)->UnregisterObserver(this);
                hostGroups->ReleaseGroup(*it);
                m_vecHostGroups.erase(it);
                break;
            }
        }
    }
}

// ---- Upkeep of the card-status rows ----

void CAccessGroupFrame::MarkChanged(const CRefPtr<CAcessGroup>& group)
{
    group->SetDownloadStatus(kGroupModified);
}

void CAccessGroupFrame::OnAccessGroupDataUpdated(const CAccessGroupObserver::Param& param)
{
    if (param.nType == 9) {
        if (param.nDownloadStatus == kGroupNotDownloaded || param.nDownloadStatus == kGroupModified)
            emit SignalShowDataSynUI(param.strGroupID);
        return;
    }
    CAccessGroupRights::ApplyGroupNotice(param);
}

void CAccessGroupFrame::OnUpdateCardState(const ICardObserver::Param& param)
{
    std::vector<CRefPtr<CAcessGroup>> changed;
    CAccessGroupRights::ApplyCardChange(param, changed);
}

void CAccessGroupFrame::OnUpdatePersonelState(const IPersonelObserver::Param& param)
{
    std::vector<CRefPtr<CAcessGroup>> changed;
    CAccessGroupRights::ApplyPersonelChange(param, changed);
    if (param.iChangeType != orvane::IPersonelObserver::NameChanged || !m_pListModel)
        return;
    for (const CRefPtr<CAcessGroup>& group : changed)
        m_pListModel->UpdatePersonelText(group->GetAcessGroupID());
}

void CAccessGroupFrame::OnUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param& param)
{
    if (param.nOperType != CSchedulePublicMgrObserver::kDeleted &&
        param.nOperType != CSchedulePublicMgrObserver::kModified)
        return;
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfTemplate(param.strGuid);
    for (const CRefPtr<CAcessGroup>& group : groups) {
        CAccessGroupRights::MarkRowsChanged(group->GetAcessGroupID());
        if (param.nOperType == CSchedulePublicMgrObserver::kDeleted) {
            // The group falls back on the first template; its own notice rewrites the plan.
            const std::string first = Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetEnableTemplateGuid();
            group->SetPlanTemplate(first);
            if (m_pListModel)
                m_pListModel->UpdatePlanTemplateText(first, group->GetAcessGroupID());
        } else {
            MarkChanged(group);
            if (m_pListModel)
                m_pListModel->UpdatePlanTemplateText(param.strGuid, group->GetAcessGroupID());
        }
    }
}

void CAccessGroupFrame::OnUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param& param)
{
    if (param.nOperType != CHolidayGroupMgrObserver::kModified && param.nOperType != CHolidayGroupMgrObserver::kDeleted)
        return;
    // A plan or holiday group can serve several templates: every one of them changed.
    if (!MarkGroupsOfTemplates(
            Keel::CSingleton<CSchedulePublicMgr>::Instance()->FindTemplatesByHolidayGroup(param.strGuid)))
        ShowNotice(tr("Saving failed, please check the database connection."));
}

void CAccessGroupFrame::OnUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param& param)
{
    if (param.nOperType != CWeekPlanMgrObserver::kModified && param.nOperType != CWeekPlanMgrObserver::kDeleted)
        return;
    // A plan or holiday group can serve several templates: every one of them changed.
    if (!MarkGroupsOfTemplates(
            Keel::CSingleton<CSchedulePublicMgr>::Instance()->FindTemplatesByWeekPlan(param.strGuid)))
        ShowNotice(tr("Saving failed, please check the database connection."));
}

void CAccessGroupFrame::OnUpdateGroupState(const Viewhub::CAreaEvent& param)
{
    if (param.GetStateType() != orvane::IGroupObserver::ResourceRemoved)
        return;
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByDoor(groups, param.GetRegionInputID());
    for (const CRefPtr<CAcessGroup>& g : groups)
        g->SetDownloadStatus(kGroupException);
}

void CAccessGroupFrame::OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param)
{
    if (param.iKind != 2)
        return;
    if (!param.bDeletion) {
        CAccessGroupRights::StoreDownloadEnd(param.strGroupGUID, param.iState);
    } else {
        // Only a confirmed removal may drop the group and its rows: otherwise the rights would
        // stay on the devices with no record of them.
        bool localFailure = false;
        if (param.iState == 0) {
            // The devices gave the rights up; what is left to fail is this computer's own write.
            localFailure = !CAccessGroupRights::DeleteGroupWithRows(param.strGroupGUID);
        } else if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupGUID)) {
            g->SetDownloadStatus(kGroupDownloadFailed);
        }
        std::lock_guard<std::mutex> lock(m_deletionMutex);
        if (localFailure)
            m_setLocalDeleteFailures.insert(param.strGroupGUID);
        m_mapPendingDeletions[param.strGroupGUID] = true;
        m_deletionEnded.notify_all();
    }
    if (m_pDataSyncWidget)
        m_pDataSyncWidget->RemoveGroup(param.strGroupGUID);
}

} // namespace Doorward
