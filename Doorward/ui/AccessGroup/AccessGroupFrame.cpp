#include "ui/AccessGroup/AccessGroupFrame.h"

#include "logical/HostPointerHolder.h"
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
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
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
const char kLoadingGif[] = ":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif";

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

CPersonelManager* Personels()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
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

// One notice's row writes in one transaction; a failed commit is logged, the rest of the
// notice is not undone (the group still shows a change waiting for the devices).
class CRowBatch {
public:
    CRowBatch() : m_bBegun(CardStatusTableSession::BeginTransaction()) {}
    ~CRowBatch()
    {
        if (m_bBegun && !CardStatusTableSession::CommitTransaction())
            KLOG_ERROR("ACC", "The card-status rows of an access-group change could not be committed.");
    }
    CRowBatch(const CRowBatch&) = delete;
    CRowBatch& operator=(const CRowBatch&) = delete;

private:
    bool m_bBegun;
};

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

std::vector<std::string> SplitIds(const std::string& text)
{
    std::vector<std::string> ids;
    Keel::StringUtil::SplitString(ids, text, ',');
    return ids;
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
    connect(m_pBtnAdvancedSearch, SIGNAL(clicked()), this, SLOT(OnAdvancedSearch()));

    m_pListModel = new CAccessGroupListModel(this);
    m_pGroupTable->SetModel(m_pListModel);
    connect(m_pListModel, SIGNAL(rowsInserted(const QModelIndex&, int, int)), this, SLOT(OnSuorceRowsChanged()));
    connect(m_pListModel, SIGNAL(rowsRemoved(const QModelIndex&, int, int)), this, SLOT(OnSuorceRowsChanged()));
    connect(m_pListModel, SIGNAL(SignalGroupEvent(const CAccessGroupObserver::Param&)), this,
            SLOT(OnAccessGroupDataUpdated(const CAccessGroupObserver::Param&)));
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
    connect(m_pGroupTable, SIGNAL(SignalSelectionChanged()), this, SLOT(OnSelectionChanged()));
    if (view->selectionModel())
        connect(view->selectionModel(), SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)), this,
                SLOT(OnSelectionChanged()));
    connect(m_pGroupTable, SIGNAL(SignalClicked(const QModelIndex&, TesselGUIToolkit::CItemDataRole)), this,
            SLOT(OnShowDetails(const QModelIndex&, TesselGUIToolkit::CItemDataRole)));

    // Without the right until the host says otherwise.
    RefreshRights();

    qRegisterMetaType<orvane::ICardObserver::Param>("ICardObserver::Param");
    connect(this, SIGNAL(SignalUpdateCardState(const ICardObserver::Param&)), this,
            SLOT(OnUpdateCardState(const ICardObserver::Param&)));
    qRegisterMetaType<orvane::ICardMgrObserver::Param>("ICardMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateCardManagerState(const ICardMgrObserver::Param&)), this,
            SLOT(OnUpdateCardManagerState(const ICardMgrObserver::Param&)));
    qRegisterMetaType<orvane::IPersonelObserver::Param>("IPersonelObserver::Param");
    connect(this, SIGNAL(SignalUpdatePersonelState(const IPersonelObserver::Param&)), this,
            SLOT(OnUpdatePersonelState(const IPersonelObserver::Param&)));
    qRegisterMetaType<orvane::IPersonelManagerObserver::Param>("IPersonelManagerObserver::Param");
    connect(this, SIGNAL(SignalUpdatePersonelManagerState(const IPersonelManagerObserver::Param&)), this,
            SLOT(OnUpdatePersonelManagerState(const IPersonelManagerObserver::Param&)));
    qRegisterMetaType<CWeekPlanMgrObserver::Param>("CWeekPlanMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param&)), this,
            SLOT(OnUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param&)));
    qRegisterMetaType<CHolidayGroupMgrObserver::Param>("CHolidayGroupMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param&)), this,
            SLOT(OnUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param&)));
    qRegisterMetaType<CSchedulePublicMgrObserver::Param>("CSchedulePublicMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param&)), this,
            SLOT(OnUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param&)));
    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    connect(this, SIGNAL(SignalUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param&)), this,
            SLOT(OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param&)));
    qRegisterMetaType<Viewhub::CAreaEvent>("Viewhub::CAreaEvent");
    connect(this, SIGNAL(SignalUpdateGroupState(const Viewhub::CAreaEvent&)), this,
            SLOT(OnUpdateGroupState(const Viewhub::CAreaEvent&)));
    qRegisterMetaType<Viewhub::CSiteEvent>("Viewhub::CSiteEvent");
    connect(this, SIGNAL(SignalGroupManagerStateChanged(const Viewhub::CSiteEvent&)), this,
            SLOT(OnGroupManagerStateChanged(const Viewhub::CSiteEvent&)));

    Cards()->RegisterObserver(this);
    std::vector<CRefPtr<CCard>> cards;
    Cards()->GetAllCards(cards);
    for (const CRefPtr<CCard>& c : cards) {
        if (m_mapWatchedCards.emplace(c->GetCardID(), c).second)
            c->RegisterObserver(this);
    }
    Personels()->RegisterObserver(this);
    std::vector<CRefPtr<CPersonel>> persons;
    Personels()->GetAllPersonels(persons);
    for (const CRefPtr<CPersonel>& p : persons) {
        if (m_mapWatchedPersonels.emplace(p->GetPersonelID(), p).second)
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
    if (TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
            this, &CAccessGroupFrame::FillNewGroup, group, result.Data, this, QString::fromLatin1(kLoadingGif),
            TesselGUIToolkit::CWaitWatcher::LoadingText()) != 0)
        ShowNotice(tr("Saving failed, please check the database connection."));
}

int CAccessGroupFrame::FillGroup(const CRefPtr<CAcessGroup>& group, const GroupData& data)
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
    const bool rowsStored = CardStatusTableSession::CommitTransaction();
    // A batch that did not stand leaves the group as the tables hold it: report it.
    return Groups()->BatchOperate(false) && rowsStored ? 0 : -1;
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
    if (TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
            this, &CAccessGroupFrame::ApplyGroupChanges, group, result.Data, this, QString::fromLatin1(kLoadingGif),
            TesselGUIToolkit::CWaitWatcher::LoadingText()) != 0)
        ShowNotice(tr("Saving failed, please check the database connection."));
}

int CAccessGroupFrame::ApplyChanges(const CRefPtr<CAcessGroup>& group, const GroupData& data)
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
    const bool stood = Groups()->BatchOperate(false);
    for (const std::string& id : removedPersons)
        group->RemovePersonel(id, true);
    if (group->GetDownloadStatus() == kGroupException)
        group->SetDownloadStatus(kGroupModified);
    return stood ? 0 : -1;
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
    const int result = TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
        this, &CAccessGroupFrame::RemoveGroups, ids, this, QString::fromLatin1(kLoadingGif),
        TesselGUIToolkit::CWaitWatcher::LoadingText());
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
        std::vector<std::string> devices;
        bool readFailed = false;
        if (!CardStatusTableSession::QueryDevicesByGroupGuid(id, devices, &readFailed)) {
            // Unknown what the devices hold: deleting now could leave rights on them unrecorded.
            if (readFailed) {
                localFailure(id);
                continue;
            }
            // No device holds anything of the group: nothing to take back.
            if (!Groups()->DeleteAcessGroup(id) || !CardStatusTableSession::DeleteCardStatusByGroupGuid(id)) {
                localFailure(id);
                continue;
            }
            std::lock_guard<std::mutex> lock(m_deletionMutex);
            m_mapPendingDeletions[id] = true;
            continue;
        }
        // Unmarked rows would be sent as grants and the group then dropped: the devices would keep
        // rights that nothing records.
        if (!CardStatusTableSession::ModifyGroupStatus(id, kCardRemove)) {
            localFailure(id);
            continue;
        }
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

// ---- Notices: each crosses to the GUI thread as a copy ----

void CAccessGroupFrame::OnNotify(const orvane::ICardObserver::Param& param)
{
    emit SignalUpdateCardState(param);
}

void CAccessGroupFrame::OnNotify(const orvane::ICardMgrObserver::Param& param)
{
    emit SignalUpdateCardManagerState(param);
}

void CAccessGroupFrame::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    emit SignalUpdatePersonelState(param);
}

void CAccessGroupFrame::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    emit SignalUpdatePersonelManagerState(param);
}

void CAccessGroupFrame::OnNotify(const CWeekPlanMgrObserver::Param& param)
{
    emit SignalUpdateWeekPlanMgrState(param);
}

void CAccessGroupFrame::OnNotify(const CHolidayGroupMgrObserver::Param& param)
{
    emit SignalUpdateHoliadyGroupMgrState(param);
}

void CAccessGroupFrame::OnNotify(const CSchedulePublicMgrObserver::Param& param)
{
    emit SignalUpdateScheduleMgrState(param);
}

void CAccessGroupFrame::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    emit SignalUpdateDoorAccessDownloadMgrState(param);
}

void CAccessGroupFrame::OnNotify(const orvane::IGroupObserver::Param& param)
{
    emit SignalUpdateGroupState(Viewhub::CAreaEvent(param));
}

void CAccessGroupFrame::OnNotify(const orvane::IGroupManagerObserver::Param& param)
{
    emit SignalGroupManagerStateChanged(Viewhub::CSiteEvent(param));
}

void CAccessGroupFrame::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    if (param.nType != 1 || param.strDeviceGUID.empty())
        return;
    // The managers and the table lock for themselves, so this runs on the delivering thread.
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByDevice(groups, param.strDeviceGUID);
    for (const CRefPtr<CAcessGroup>& g : groups)
        g->SetDownloadStatus(kGroupException);
    CardStatusTableSession::DeleteCardStatusByDeviceGuid(param.strDeviceGUID);
}

// ---- Watch lists ----

void CAccessGroupFrame::WatchCard(const std::string& cardId)
{
    if (m_mapWatchedCards.count(cardId))
        return;
    if (CRefPtr<CCard> card = Cards()->GetCardByID(cardId)) {
        card->RegisterObserver(this);
        m_mapWatchedCards.emplace(cardId, card);
    }
}

void CAccessGroupFrame::WatchPersonel(const std::string& personelId)
{
    if (m_mapWatchedPersonels.count(personelId))
        return;
    if (CRefPtr<CPersonel> p = Personels()->GetPersonelByID(personelId)) {
        p->RegisterObserver(this);
        m_mapWatchedPersonels.emplace(personelId, p);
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

std::vector<std::string> CAccessGroupFrame::DevicesOf(const CRefPtr<CAcessGroup>& group)
{
    std::vector<std::string> doorDevices, devices;
    group->GetDeviceIDs(doorDevices, devices);
    doorDevices.insert(doorDevices.end(), devices.begin(), devices.end());
    return doorDevices;
}

std::string CAccessGroupFrame::DeviceMaskOf(const CRefPtr<CAcessGroup>& group, const std::string& deviceId)
{
    std::vector<int> doorIds;
    group->GetDoorsOfDevice(deviceId, doorIds);
    std::vector<int> numbers;
    numbers.reserve(doorIds.size());
    for (int doorId : doorIds)
        numbers.push_back(DoorNumberOf(doorId));
    return DoorMaskText(numbers);
}

void CAccessGroupFrame::UpsertRow(const std::string& groupId, const std::string& deviceId, const std::string& cardId,
                                  const std::string& mask, int planIndex)
{
    if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(groupId, deviceId, cardId)) {
        CardStatusTableSession::ModifyDoorRightAndDownStatus(groupId, deviceId, cardId, mask);
        return;
    }
    CRefPtr<CCard> card = Cards()->GetCardByID(cardId);
    if (!card)
        return;
    CardStatusInfo row;
    row.CardGuid = cardId;
    row.CardNo = card->GetCardNo();
    row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = kCardNotDownloaded;
    row.CardState = card->GetCardStatus() ? kCardLost : kCardFound;
    row.PlanIndex = planIndex;
    SplitIntArray(mask, row.DoorRight, 4);
    CardStatusTableSession::AddCardStatus(groupId, deviceId, row);
}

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
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(param.strGroupID);
    if (!group)
        return;
    const std::string groupId = group->GetAcessGroupID();
    const int planIndex = PlanIndexOf(group->GetPlanTemplate());
    // Members added while a new group is filled: the filling task writes every row of the
    // group itself, once per group, device and card.
    if (param.bNewGroup && group->GetDownloadStatus() == kGroupNotDownloaded)
        return;
    std::vector<std::string> cardIds;
    group->GetCardIDs(cardIds);
    bool changed = false;
    {
        CRowBatch batch;
        switch (param.nType) {
        case 1: { // door added
            const std::string device = group->GetDoorDeviceID(param.nDoorID);
            const std::string mask = DeviceMaskOf(group, device);
            for (const std::string& cardId : cardIds)
                UpsertRow(groupId, device, cardId, mask, planIndex);
            changed = !cardIds.empty();
            break;
        }
        case 2: // door removed: the edit road rewrote the rows
            changed = true;
            break;
        case 3: { // whole device added
            for (const std::string& cardId : cardIds) {
                if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(
                        groupId, param.strObjectID, cardId))
                    CardStatusTableSession::ModifyRemoveFlag(groupId, param.strObjectID, cardId, kCardChanged);
                else
                    UpsertRow(groupId, param.strObjectID, cardId, DoorMaskText({}), planIndex);
            }
            changed = !cardIds.empty() && group->GetDownloadStatus() != kGroupNotDownloaded;
            break;
        }
        case 4: // whole device removed
            for (const std::string& cardId : cardIds)
                CardStatusTableSession::ModifyRemoveFlag(groupId, param.strObjectID, cardId, kCardRemove);
            changed = !cardIds.empty();
            break;
        case 5:
        case 11:
        case 6:
        case 12: {
            const bool adding = param.nType == 5 || param.nType == 11;
            const std::vector<std::string> devices = DevicesOf(group);
            std::map<std::string, std::string> masks;
            if (adding) {
                for (const std::string& d : devices)
                    masks.emplace(d, DeviceMaskOf(group, d));
            }
            for (const std::string& personelId : SplitIds(param.strObjectID)) {
                if (personelId.empty())
                    continue;
                CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
                if (!person)
                    continue;
                std::vector<std::string> personCards;
                person->GetCardIDs(personCards);
                for (const std::string& cardId : personCards) {
                    for (const std::string& d : devices) {
                        if (adding)
                            UpsertRow(groupId, d, cardId, masks[d], planIndex);
                        else
                            CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardRemove);
                    }
                }
                if (!personCards.empty() && !devices.empty())
                    changed = true;
            }
            break;
        }
        case 7: { // schedule template changed
            TesselGUIToolkit::stuSchedule schedule;
            const int index = Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(param.strObjectID, schedule)
                                  ? schedule.nIndex
                                  : 0;
            CardStatusTableSession::ModifyDownStatusAndPlanIndexByGroupGuid(groupId, index);
            changed = true;
            break;
        }
        default:
            break;
        }
    }
    if (changed)
        MarkChanged(group);
}

void CAccessGroupFrame::OnUpdateCardState(const ICardObserver::Param& param)
{
    CRefPtr<CCard> card = Cards()->GetCardByID(param.strCardID);
    if (!card)
        return;
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfPersonel(card->GetCardHolderID());
    if (groups.empty())
        return;
    const std::string cardId = card->GetCardID();
    bool handled = true;
    {
        CRowBatch batch;
        for (const CRefPtr<CAcessGroup>& group : groups) {
            const std::string groupId = group->GetAcessGroupID();
            std::vector<std::string> doorDevices, wholeDevices;
            group->GetDeviceIDs(doorDevices, wholeDevices);
            std::vector<std::string> devices = doorDevices;
            devices.insert(devices.end(), wholeDevices.begin(), wholeDevices.end());
            switch (param.iChangeType) {
            case orvane::ICardObserver::CardNoChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyCardNoAndDownStatus(groupId, d, cardId, param.strValue);
                break;
            case orvane::ICardObserver::CardTypeChanged:
            case orvane::ICardObserver::PasswordChanged:
            case orvane::ICardObserver::ValidTimeChanged:
            case orvane::ICardObserver::MaxCardTimesChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardChanged);
                break;
            case orvane::ICardObserver::FingersChanged:
            case orvane::ICardObserver::BindFaceChanged: {
                // A face change marks the face column, a fingerprint change the finger column.
                const bool face = param.iChangeType == orvane::ICardObserver::BindFaceChanged;
                const auto mark = face ? &CardStatusTableSession::ModifyFaceDownStatus
                                       : &CardStatusTableSession::ModifyFingerDownStatus;
                for (const std::string& d : doorDevices) {
                    // The card leaves the device under a row of its own, so what it held there
                    // is cleared before the new data goes down.
                    CardStatusInfo removal;
                    removal.CardGuid = Keel::GuidUtil::CreateGuid();
                    removal.CardNo = card->GetCardNo();
                    removal.DownStatus = kCardRemove;
                    removal.FingerDownStatus = removal.FaceDownStatus = 0;
                    removal.PlanIndex = 0;
                    CardStatusTableSession::AddCardStatus(groupId, d, removal);
                    mark(groupId, d, cardId, kCardChanged);
                }
                for (const std::string& d : wholeDevices)
                    mark(groupId, d, cardId, kCardChanged);
                break;
            }
            case orvane::ICardObserver::CardStatusChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId,
                                                             card->GetCardStatus() ? kCardLost : kCardFound);
                break;
            default:
                handled = false;
                break;
            }
        }
    }
    if (!handled)
        return;
    for (const CRefPtr<CAcessGroup>& group : groups)
        MarkChanged(group);
}

void CAccessGroupFrame::OnUpdatePersonelState(const IPersonelObserver::Param& param)
{
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfPersonel(param.strPersonelID);
    if (groups.empty())
        return;
    const int kind = param.iChangeType;
    CRefPtr<CPersonel> person = Personels()->GetPersonelByID(param.strPersonelID);
    if ((kind == orvane::IPersonelObserver::FingerprintsChanged || kind == orvane::IPersonelObserver::FaceChanged ||
         kind == orvane::IPersonelObserver::NameChanged || kind == orvane::IPersonelObserver::RoomNoChanged) &&
        !person)
        return;
    std::vector<CRefPtr<CAcessGroup>> changed;
    {
        CRowBatch batch;
        for (const CRefPtr<CAcessGroup>& group : groups) {
            const std::string groupId = group->GetAcessGroupID();
            const std::vector<std::string> devices = DevicesOf(group);
            switch (kind) {
            case orvane::IPersonelObserver::CardAdded: {
                const int planIndex = PlanIndexOf(group->GetPlanTemplate());
                for (const std::string& d : devices)
                    UpsertRow(groupId, d, param.strValue, DeviceMaskOf(group, d), planIndex);
                changed.push_back(group);
                break;
            }
            case orvane::IPersonelObserver::CardRemoved:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, param.strValue, kCardRemove);
                changed.push_back(group);
                break;
            case orvane::IPersonelObserver::FingerprintsChanged:
            case orvane::IPersonelObserver::FaceChanged: {
                const bool face = kind == orvane::IPersonelObserver::FaceChanged;
                const auto mark = face ? &CardStatusTableSession::ModifyFaceDownStatus
                                       : &CardStatusTableSession::ModifyFingerDownStatus;
                std::vector<std::string> cards;
                group->GetPersonelCardIDs(cards, param.strPersonelID);
                for (const std::string& cardId : cards) {
                    for (const std::string& d : devices)
                        mark(groupId, d, cardId, kCardChanged);
                }
                if (face ? person->IsBindFace() : person->IsBindFinger())
                    changed.push_back(group);
                break;
            }
            case orvane::IPersonelObserver::NameChanged:
            case orvane::IPersonelObserver::RoomNoChanged: {
                std::vector<std::string> cards;
                group->GetPersonelCardIDs(cards, param.strPersonelID);
                for (const std::string& cardId : cards) {
                    for (const std::string& d : devices)
                        CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardChanged);
                }
                changed.push_back(group);
                break;
            }
            default:
                break;
            }
        }
    }
    for (const CRefPtr<CAcessGroup>& group : changed) {
        MarkChanged(group);
        if (kind == orvane::IPersonelObserver::NameChanged && m_pListModel)
            m_pListModel->UpdatePersonelText(group->GetAcessGroupID());
    }
}

void CAccessGroupFrame::OnUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param& param)
{
    if (param.nOperType != CSchedulePublicMgrObserver::kDeleted &&
        param.nOperType != CSchedulePublicMgrObserver::kModified)
        return;
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfTemplate(param.strGuid);
    for (const CRefPtr<CAcessGroup>& group : groups) {
        CardStatusTableSession::ModifyGroupStatus(group->GetAcessGroupID(), kCardChanged);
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

namespace {
void MarkTemplateGroups(const std::string& planTemplate)
{
    if (planTemplate.empty())
        return;
    for (const CRefPtr<CAcessGroup>& group : GroupsOfTemplate(planTemplate)) {
        group->SetDownloadStatus(kGroupModified);
        CardStatusTableSession::ModifyGroupStatus(group->GetAcessGroupID(), kCardChanged);
    }
}
} // namespace

void CAccessGroupFrame::OnUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param& param)
{
    if (param.nOperType != CHolidayGroupMgrObserver::kModified && param.nOperType != CHolidayGroupMgrObserver::kDeleted)
        return;
    MarkTemplateGroups(Keel::CSingleton<CSchedulePublicMgr>::Instance()->FindTemplateByHolidayGroup(param.strGuid));
}

void CAccessGroupFrame::OnUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param& param)
{
    if (param.nOperType != CWeekPlanMgrObserver::kModified && param.nOperType != CWeekPlanMgrObserver::kDeleted)
        return;
    MarkTemplateGroups(Keel::CSingleton<CSchedulePublicMgr>::Instance()->FindTemplateByWeekPlan(param.strGuid));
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
        if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(param.strGroupGUID)) {
            const int status = param.iState == 0   ? kGroupDownloadSucceeded
                               : param.iState == 2 ? kGroupPartlySucceeded
                                                   : kGroupDownloadFailed;
            g->SetDownloadStatus(status);
        }
    } else {
        // Only a confirmed removal may drop the group and its rows: otherwise the rights would
        // stay on the devices with no record of them.
        bool localFailure = false;
        if (param.iState == 0) {
            // The devices gave the rights up; what is left to fail is this computer's own write.
            localFailure = !Groups()->DeleteAcessGroup(param.strGroupGUID) ||
                           !CardStatusTableSession::DeleteCardStatusByGroupGuid(param.strGroupGUID);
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
