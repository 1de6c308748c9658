#include "ui/AccessGroup/AccessGroupFrame.h"

#include "HostPointerHolder.h"
#include "controller/AccessGroup/AccessGroupListModel.h"
#include "ui/AccessGroup/AccessDownloadResult.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/IntArrayText.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "ui/MainFrame/DataSyncWidget.h"

#include "Keel/Singleton.h"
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
#include "Viewhub/IGroupManager.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSpacerItem>

#include <chrono>
#include <set>

namespace Doorward {

namespace {

constexpr int kOperRight = 4;
const char kLoadingGif[] = ":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif";

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

CDoorAccessDownloadMgr* Downloads()
{
    return Keel::CSingleton<CDoorAccessDownloadMgr>::Instance();
}

int PlanIndexOf(const std::string& planTemplate)
{
    TesselGUIToolkit::stuSchedule schedule;
    if (!Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(planTemplate, schedule))
        return -1;
    return schedule.nIndex;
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

} // namespace

CAccessGroupFrame::CAccessGroupFrame(QWidget* parent) : QFrame(parent)
{
    SetupUi();
    connect(m_pBtnAddGroup, SIGNAL(clicked()), this, SLOT(OnAddAccessGroup()));
    connect(m_pBtnEditGroup, SIGNAL(clicked()), this, SLOT(OnEditAccessGroup()));
    connect(m_pBtnDelGroup, SIGNAL(clicked()), this, SLOT(OnDelAccessGroup()));
    connect(m_pBtnSend2Dev, SIGNAL(clicked()), this, SLOT(OnSendAllData2Dev()));
    connect(m_pBtnSend2Dev_2, SIGNAL(clicked()), this, SLOT(OnSendChangesData2Dev()));

    m_pListModel = new CAccessGroupListModel(this);
    m_pGroupTable->SetModel(m_pListModel);
    connect(m_pListModel, SIGNAL(rowsInserted(const QModelIndex&, int, int)), this, SLOT(OnSuorceRowsChanged()));
    connect(m_pListModel, SIGNAL(rowsRemoved(const QModelIndex&, int, int)), this, SLOT(OnSuorceRowsChanged()));
    connect(m_pListModel, SIGNAL(SignalGroupEvent(const CAccessGroupObserver::Param&)), this,
            SLOT(OnAccessGroupDataUpdated(const CAccessGroupObserver::Param&)));

    TesselGUIToolkit::CTableView* view = m_pGroupTable->GetTableView();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGroupTable->m_nRowsPerPage = 200;
    m_pGroupTable->SetSortingEnabled(true, 0);
    connect(m_pGroupTable, SIGNAL(SignalSelectionChanged()), this, SLOT(OnSelectionChanged()));
    if (view->selectionModel())
        connect(view->selectionModel(), SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)), this,
                SLOT(OnSelectionChanged()));
    connect(m_pGroupTable, SIGNAL(SignalClicked(const QModelIndex&, TesselGUIToolkit::CItemDataRole)), this,
            SLOT(OnShowDetails(const QModelIndex&, TesselGUIToolkit::CItemDataRole)));

    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param&)), this,
            SLOT(OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param&)));
    Downloads()->RegisterObserver(this);

    // Without the right until the host says otherwise.
    RefreshRights();
}

CAccessGroupFrame::~CAccessGroupFrame()
{
    // A notice may be in delivery on the notification loop at this moment.
    Downloads()->SyncUnregisterObserver(this);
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
    row->addItem(new QSpacerItem(429, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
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
    m_bOperRight = controller && controller->CheckAcsOperRight(kAcsPermissionType, kOperRight, this, kShowNoPrivilegeWay);
    OnSelectionChanged();
}

void CAccessGroupFrame::SetDataSyncWidget(CDataSyncWidget* widget)
{
    m_pDataSyncWidget = widget;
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

void CAccessGroupFrame::OnAccessGroupDataUpdated(const CAccessGroupObserver::Param& param)
{
    if (param.nType == 9 && (param.nDownloadStatus == kGroupNotDownloaded || param.nDownloadStatus == kGroupModified))
        emit SignalShowDataSynUI(param.strGroupID);
}

void CAccessGroupFrame::CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo)
{
    Q_UNUSED(nArraySize); // the mask always has four words
    if (!DoorRight || nDoorNo < 1 || nDoorNo > 128)
        return;
    DoorRight[(nDoorNo - 1) / 32] |= 1u << ((nDoorNo - 1) % 32);
}

int CAccessGroupFrame::DoorNumberOf(int doorId)
{
    auto* groups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    GroupResourceInfo info;
    if (!groups || !groups->GetGroupResourceInfo(doorId, info))
        return -1;
    return info.iDoorNo;
}

std::string CAccessGroupFrame::DoorMaskText(const std::vector<int>& doorNumbers)
{
    uint32_t mask[4] = {0, 0, 0, 0};
    for (int n : doorNumbers)
        CombinDoorRight(mask, 4, n);
    return JoinIntArray(mask, 4);
}

// ---- Add and edit ----

void CAccessGroupFrame::OnAddAccessGroup()
{
    if (Groups()->GetAcessGroupCount() >= kMaxGroupCount) {
        ShowNotice(tr("No more groups can be added."));
        return;
    }
    GroupEditResult result;
    if (!m_fnEditor || !m_fnEditor(this, nullptr, result))
        return;
    CRefPtr<CAcessGroup> group =
        Groups()->AddAcessGroup(result.GroupName, result.ScheduleGUID, "", OrgnizationsOf(result.Data.Objects), false);
    if (!group)
        return;
    TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
        this, &CAccessGroupFrame::FillNewGroup, group, result.Data, this, QString::fromLatin1(kLoadingGif),
        TesselGUIToolkit::CWaitWatcher::LoadingText());
}

int CAccessGroupFrame::FillNewGroup(CRefPtr<CAcessGroup> group, GroupData data)
{
    const int planIndex = PlanIndexOf(group->GetPlanTemplate());
    Groups()->BatchOperate(true);
    for (const std::string& id : data.PersonelIDs)
        group->AddPersonel(id, true, true);
    // Device to the numbers of its chosen doors; a whole device keeps an empty list.
    std::map<std::string, std::vector<int>> devices;
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType == 1)
            group->AddDoor(o.DoorID, o.DeviceID, true);
        else
            group->AddDevice(o.DeviceID, true);
        devices[o.DeviceID];
    }
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType != 1)
            continue;
        const int number = DoorNumberOf(o.DoorID);
        if (number > 0)
            devices[o.DeviceID].push_back(number);
    }
    std::vector<std::string> cardIds;
    group->GetCardIDs(cardIds);
    const std::string groupId = group->GetAcessGroupID();
    CardStatusTableSession::BeginTransaction();
    for (const std::string& cardId : cardIds) {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(cardId);
        if (!card)
            continue;
        for (const auto& kv : devices) {
            // One row per group, device and card, whoever wrote it first.
            if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(groupId, kv.first, cardId))
                continue;
            CardStatusInfo row;
            row.CardGuid = cardId;
            row.CardNo = card->GetCardNo();
            row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = kCardNotDownloaded;
            row.CardState = card->GetCardStatus() ? kCardLost : kCardFound;
            row.PlanIndex = planIndex;
            for (int n : kv.second)
                CombinDoorRight(row.DoorRight, 4, n);
            CardStatusTableSession::AddCardStatus(groupId, kv.first, row);
        }
    }
    CardStatusTableSession::CommitTransaction();
    Groups()->BatchOperate(false);
    return 0;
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
    if (!m_fnEditor || !m_fnEditor(this, group.get(), result))
        return;
    group->SetOrgnizationGuid(OrgnizationsOf(result.Data.Objects), 0);
    if (group->GetGroupName() != result.GroupName)
        group->SetGroupName(result.GroupName);
    if (group->GetPlanTemplate() != result.ScheduleGUID)
        group->SetPlanTemplate(result.ScheduleGUID);
    TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
        this, &CAccessGroupFrame::ApplyGroupChanges, group, result.Data, this, QString::fromLatin1(kLoadingGif),
        TesselGUIToolkit::CWaitWatcher::LoadingText());
}

int CAccessGroupFrame::ApplyGroupChanges(CRefPtr<CAcessGroup> group, GroupData data)
{
    const std::string groupId = group->GetAcessGroupID();
    Groups()->BatchOperate(true);
    std::vector<std::string> oldPersons;
    group->GetPersonelIDs(oldPersons);
    const std::set<std::string> newPersons(data.PersonelIDs.begin(), data.PersonelIDs.end());
    std::vector<std::string> removedPersons;
    for (const std::string& id : oldPersons) {
        if (!newPersons.count(id))
            removedPersons.push_back(id);
    }
    for (const std::string& id : data.PersonelIDs) {
        if (!id.empty())
            group->AddPersonel(id, true, false);
    }

    std::vector<AccessGroupDoorRecord> oldObjects;
    group->GetDoors(oldObjects);
    std::set<std::pair<int, std::string>> newDoors;
    std::set<std::string> newDevices;
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType == 1)
            newDoors.insert({o.DoorID, o.DeviceID});
        else
            newDevices.insert(o.DeviceID);
    }
    CardStatusTableSession::BeginTransaction();
    for (const AccessGroupDoorRecord& o : oldObjects) {
        if (o.ObjectType == 1) {
            if (newDoors.count({o.DoorID, o.DeviceID}) || !group->RemoveDoor(o.DoorID))
                continue;
            std::vector<int> remaining;
            group->GetDoorsOfDevice(o.DeviceID, remaining);
            std::vector<int> numbers;
            for (int doorId : remaining)
                numbers.push_back(DoorNumberOf(doorId));
            const std::string mask = DoorMaskText(numbers);
            std::vector<std::string> cardIds;
            group->GetCardIDs(cardIds);
            for (const std::string& cardId : cardIds) {
                if (!Keel::CSingleton<CCardManager>::Instance()->GetCardByID(cardId))
                    continue;
                if (!remaining.empty())
                    CardStatusTableSession::ModifyDoorRightAndDownStatus(groupId, o.DeviceID, cardId, mask);
                else
                    CardStatusTableSession::ModifyRemoveFlag(groupId, o.DeviceID, cardId, kCardRemove);
            }
        } else if (!newDevices.count(o.DeviceID)) {
            group->RemoveDevice(o.DeviceID);
        }
    }
    CardStatusTableSession::CommitTransaction();
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType == 1)
            group->AddDoor(o.DoorID, o.DeviceID, false);
        else
            group->AddDevice(o.DeviceID, false);
    }
    Groups()->BatchOperate(false);
    for (const std::string& id : removedPersons)
        group->RemovePersonel(id, true);
    if (group->GetDownloadStatus() == kGroupException)
        group->SetDownloadStatus(kGroupModified);
    return 0;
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
    const int result = TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
        this, &CAccessGroupFrame::RemoveGroups, ids, this, QString::fromLatin1(kLoadingGif),
        TesselGUIToolkit::CWaitWatcher::LoadingText());
    if (result == 0)
        return;
    // Whatever was not confirmed stays, marked failed, for another try.
    QStringList names;
    for (const std::string& id : ids) {
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(id)) {
            g->SetDownloadStatus(kGroupDownloadFailed);
            names << QString::fromStdString(g->GetGroupName());
        }
    }
    if (!names.isEmpty())
        ShowNotice(tr("The groups could not be removed from the devices:") + QStringLiteral("\n") + JoinNames(names));
}

int CAccessGroupFrame::RemoveGroups(std::vector<std::string> groupIds)
{
    std::vector<std::string> toDownload;
    for (const std::string& id : groupIds) {
        std::vector<std::string> devices;
        if (!CardStatusTableSession::QueryDevicesByGroupGuid(id, devices)) {
            // No device holds anything of the group: nothing to take back.
            Groups()->DeleteAcessGroup(id);
            CardStatusTableSession::DeleteCardStatusByGroupGuid(id);
            std::lock_guard<std::mutex> lock(m_deletionMutex);
            m_mapPendingDeletions[id] = true;
            continue;
        }
        CardStatusTableSession::ModifyGroupStatus(id, kCardRemove);
        toDownload.push_back(id);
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

void CAccessGroupFrame::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    emit SignalUpdateDoorAccessDownloadMgrState(param);
}

void CAccessGroupFrame::OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param)
{
    if (param.iKind != 2)
        return;
    if (!param.bDeletion) {
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupGUID)) {
            const int status = param.iState == 0   ? kGroupDownloadSucceeded
                               : param.iState == 2 ? kGroupPartlySucceeded
                                                   : kGroupDownloadFailed;
            g->SetDownloadStatus(status);
        }
    } else {
        // Only a confirmed removal may drop the group and its rows: otherwise the rights would
        // stay on the devices with no record of them.
        if (param.iState == 0) {
            Groups()->DeleteAcessGroup(param.strGroupGUID);
            CardStatusTableSession::DeleteCardStatusByGroupGuid(param.strGroupGUID);
        } else if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupGUID)) {
            g->SetDownloadStatus(kGroupDownloadFailed);
        }
        std::lock_guard<std::mutex> lock(m_deletionMutex);
        m_mapPendingDeletions[param.strGroupGUID] = true;
        m_deletionEnded.notify_all();
    }
    if (m_pDataSyncWidget)
        m_pDataSyncWidget->RemoveGroup(param.strGroupGUID);
}

} // namespace Doorward
