#pragma once

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AccessGroupRights.h"
#include "logical/Orgnization/AccessGroupMgrObserver.h"
#include "logical/Orgnization/AccessGroupObserver.h"
#include "logical/RefPtr.h"
#include "logical/Schedule/HolidayGroupMgrObserver.h"
#include "logical/Schedule/SchedulePublicMgrObserver.h"
#include "logical/Schedule/WeekPlanMgrObserver.h"
#include "ui/MainFrame/BaseFrame.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/AreaEvent.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"
#include "Viewhub/ICardMgrObserver.h"
#include "Viewhub/ICardObserver.h"
#include "Viewhub/IGroupManagerObserver.h"
#include "Viewhub/IGroupObserver.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"
#include "Viewhub/IResourceGroup.h"

#include <QFrame>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QModelIndex;

namespace TesselGUIToolkit {
class CMultiPageTableView;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;
class CAccessGroupListModel;
class CCard;
class CDataSyncWidget;
class CPersonel;

// What the add and edit dialogs hand back.
struct GroupEditResult {
    std::string GroupName;
    std::string ScheduleGUID;
    GroupData Data;
};

// The access-group page: lists the groups, adds, edits and deletes them, and downloads their
// rights to the devices.
//
// While it lives it keeps each group's card-status rows and download state in step with the
// persons, cards, schedules, devices and host resource groups they depend on.
class CAccessGroupFrame : public QFrame,
                          public CBaseFrame,
                          public orvane::ICardObserver,
                          public orvane::ICardMgrObserver,
                          public orvane::IPersonelObserver,
                          public orvane::IPersonelManagerObserver,
                          public CWeekPlanMgrObserver,
                          public CHolidayGroupMgrObserver,
                          public CSchedulePublicMgrObserver,
                          public CDoorAccessDownloadMgrObserver,
                          public orvane::IAbstractZebDeviceManagerObserver,
                          public orvane::IGroupObserver,
                          public orvane::IGroupManagerObserver {
    Q_OBJECT

public:
    // The result dialog of a download: shown modally around the start of the download.
    using DownloadRunner =
        std::function<void(QWidget* parent, const std::vector<std::string>& groups, std::function<void()> start)>;

    static constexpr int kMaxGroupCount = 128;

    explicit CAccessGroupFrame(QWidget* parent = nullptr);
    ~CAccessGroupFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    void OnNotify(const orvane::ICardObserver::Param& param) override;
    void OnNotify(const orvane::ICardMgrObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;
    void OnNotify(const CWeekPlanMgrObserver::Param& param) override;
    void OnNotify(const CHolidayGroupMgrObserver::Param& param) override;
    void OnNotify(const CSchedulePublicMgrObserver::Param& param) override;
    void OnNotify(const CDoorAccessDownloadMgrObserver::Param& param) override;
    // Runs on the delivering thread: a deleted device's rows go at once.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override;
    void OnNotify(const orvane::IGroupObserver::Param& param) override;
    void OnNotify(const orvane::IGroupManagerObserver::Param& param) override;

    // How many cards, persons and host resource groups the page watches now.
    size_t WatchedCardCount() const { return m_mapWatchedCards.size(); }
    size_t WatchedPersonelCount() const { return m_mapWatchedPersonels.size(); }
    size_t WatchedHostGroupCount() const { return m_vecHostGroups.size(); }

    // Runs the result dialog of a download in place of the real one (tests).
    void SetDownloadRunner(DownloadRunner runner) { m_fnDownloadRunner = std::move(runner); }
    // How long a deletion waits for the removal download's end notices.
    void SetDeleteTimeoutMs(int ms) { m_nDeleteTimeoutMs = ms; }

    // Sets the bit of a door number 1 to 128 in the four-word mask; other numbers set nothing.
    static void CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo);

    // Pool tasks; 0 when done, -1 for a deletion that did not end within the time limit.
    int FillNewGroup(CRefPtr<CAcessGroup> group, GroupData data);
    int ApplyGroupChanges(CRefPtr<CAcessGroup> group, GroupData data);
    // The members and card-status rows of a new group, once per group, device and card.
    // The OrgIDs bound to the chosen whole devices as outdoor devices, joined by "@".
    static std::string GroupOrgnizations(const std::vector<AccessGroupObjectInfo>& objects);
    static int FillGroup(const CRefPtr<CAcessGroup>& group, const GroupData& data);
    // A group's members become the chosen ones; removed doors and devices mark their rows.
    static int ApplyChanges(const CRefPtr<CAcessGroup>& group, const GroupData& data);
    int RemoveGroups(std::vector<std::string> groupIds);

    CAccessGroupListModel* ListModel() const { return m_pListModel; }
    TesselGUIToolkit::CMultiPageTableView* GroupTable() const { return m_pGroupTable; }

public slots:
    void SetDataSyncWidget(CDataSyncWidget* widget);
    void DownloadGroups(std::vector<std::string> groupIds);

    void OnAddAccessGroup();
    void OnEditAccessGroup();
    void OnDelAccessGroup();
    void OnSendAllData2Dev();
    void OnSendChangesData2Dev();
    void OnSelectionChanged();
    void OnShowDetails(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role);
    void OnSuorceRowsChanged();
    void OnRefreshTable();
    void OnAdvancedSearch();
    void OnAccessGroupDataUpdated(const CAccessGroupObserver::Param& param);
    void OnUpdateCardState(const ICardObserver::Param& param);
    void OnUpdateCardManagerState(const ICardMgrObserver::Param& param);
    void OnUpdatePersonelState(const IPersonelObserver::Param& param);
    void OnUpdatePersonelManagerState(const IPersonelManagerObserver::Param& param);
    void OnUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param& param);
    void OnUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param& param);
    void OnUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param& param);
    void OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param);
    void OnUpdateGroupState(const Viewhub::CAreaEvent& param);
    void OnGroupManagerStateChanged(const Viewhub::CSiteEvent& param);
    // A group left the store: the data-sync prompt drops it.
    void OnAccessGroupMgrEvent(const CAccessGroupMgrObserver::Param& param);

signals:
    void SignalShowDataSynUI(const std::string& strGroupGuid);
    void SignalUpdateCardState(const ICardObserver::Param& param);
    void SignalUpdateCardManagerState(const ICardMgrObserver::Param& param);
    void SignalUpdatePersonelState(const IPersonelObserver::Param& param);
    void SignalUpdatePersonelManagerState(const IPersonelManagerObserver::Param& param);
    void SignalUpdateWeekPlanMgrState(const CWeekPlanMgrObserver::Param& param);
    void SignalUpdateHoliadyGroupMgrState(const CHolidayGroupMgrObserver::Param& param);
    void SignalUpdateScheduleMgrState(const CSchedulePublicMgrObserver::Param& param);
    void SignalUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param);
    void SignalUpdateGroupState(const Viewhub::CAreaEvent& param);
    void SignalGroupManagerStateChanged(const Viewhub::CSiteEvent& param);

private:
    void SetupUi();
    // Runs the access-group dialog; null group: add. True when the operator accepted.
    bool RunGroupDialog(const CRefPtr<CAcessGroup>& group, GroupEditResult& result);
    // The groups of the selected rows, in selection order, skipping the ones that are gone.
    std::vector<CRefPtr<CAcessGroup>> SelectedGroups() const;
    void RunDownload(const std::vector<std::string>& groupIds, bool changesOnly);
    void ShowNotice(const QString& text);
    static void MarkChanged(const CRefPtr<CAcessGroup>& group);
    void WatchCard(const std::string& cardId);
    void WatchPersonel(const std::string& personelId);
    void UnwatchAll();

    TesselGUIToolkit::CToolPushButton* m_pBtnAddGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnEditGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSend2Dev = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSend2Dev_2 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAdvancedSearch = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pGroupTable = nullptr;
    CAccessGroupListModel* m_pListModel = nullptr;

    bool m_bOperRight = false;
    // CardID / PersonelID to the watched entity; a removed one leaves the map. Keyed by a view
    // of the entity's own id, which lives as long as the entry holds the entity: a hundred
    // thousand cards keep no second copy of their ids here.
    std::unordered_map<std::string_view, CRefPtr<CCard>> m_mapWatchedCards;
    std::unordered_map<std::string_view, CRefPtr<CPersonel>> m_mapWatchedPersonels;
    std::vector<orvane::IResourceGroup*> m_vecHostGroups;
    // AcessGroupID to: its removal download has ended.
    std::map<std::string, bool> m_mapPendingDeletions;
    std::mutex m_deletionMutex;
    std::condition_variable m_deletionEnded;
    // Groups of the running deletion that stayed because this computer's own write failed.
    std::set<std::string> m_setLocalDeleteFailures;
    CDataSyncWidget* m_pDataSyncWidget = nullptr;

    DownloadRunner m_fnDownloadRunner;
    int m_nDeleteTimeoutMs = 60000;
};

} // namespace Doorward
