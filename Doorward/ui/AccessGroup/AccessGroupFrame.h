#pragma once

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AccessGroupObserver.h"
#include "logical/RefPtr.h"
#include "ui/MainFrame/BaseFrame.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QFrame>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class QModelIndex;

namespace TesselGUIToolkit {
class CMultiPageTableView;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;
class CAccessGroupListModel;
class CDataSyncWidget;

// What the operator chose in the access-group dialog.
struct GroupData {
    std::vector<std::string> PersonelIDs;
    std::vector<AccessGroupObjectInfo> Objects;
};

// What the add and edit dialogs hand back.
struct GroupEditResult {
    std::string GroupName;
    std::string ScheduleGUID;
    GroupData Data;
};

// The access-group page: lists the groups, adds, edits and deletes them, and downloads their
// rights to the devices.
class CAccessGroupFrame : public QFrame, public CBaseFrame, public CDoorAccessDownloadMgrObserver {
    Q_OBJECT

public:
    // The add and edit dialog. Null group: add mode. True when the operator accepted.
    using GroupEditor = std::function<bool(QWidget* parent, CAcessGroup* group, GroupEditResult& result)>;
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

    void OnNotify(const CDoorAccessDownloadMgrObserver::Param& param) override;

    // Seams to the dialogs that other pages provide.
    void SetGroupEditor(GroupEditor editor) { m_fnEditor = std::move(editor); }
    void SetDownloadRunner(DownloadRunner runner) { m_fnDownloadRunner = std::move(runner); }
    // How long a deletion waits for the removal download's end notices.
    void SetDeleteTimeoutMs(int ms) { m_nDeleteTimeoutMs = ms; }

    // Sets the bit of a door number 1 to 128 in the four-word mask; other numbers set nothing.
    static void CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo);

    // Pool tasks; 0 when done, -1 for a deletion that did not end within the time limit.
    int FillNewGroup(CRefPtr<CAcessGroup> group, GroupData data);
    int ApplyGroupChanges(CRefPtr<CAcessGroup> group, GroupData data);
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
    void OnAccessGroupDataUpdated(const CAccessGroupObserver::Param& param);
    void OnUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param);

signals:
    void SignalShowDataSynUI(const std::string& strGroupGuid);
    void SignalUpdateDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& param);

private:
    void SetupUi();
    // The groups of the selected rows, in selection order, skipping the ones that are gone.
    std::vector<CRefPtr<CAcessGroup>> SelectedGroups() const;
    void RunDownload(const std::vector<std::string>& groupIds, bool changesOnly);
    void ShowNotice(const QString& text);
    // The door-right mask of door ids on a device; a door the host cannot name adds nothing.
    static std::string DoorMaskText(const std::vector<int>& doorNumbers);
    static int DoorNumberOf(int doorId);

    TesselGUIToolkit::CToolPushButton* m_pBtnAddGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnEditGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelGroup = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSend2Dev = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSend2Dev_2 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAdvancedSearch = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pGroupTable = nullptr;
    CAccessGroupListModel* m_pListModel = nullptr;

    bool m_bOperRight = false;
    // AcessGroupID to: its removal download has ended.
    std::map<std::string, bool> m_mapPendingDeletions;
    std::mutex m_deletionMutex;
    std::condition_variable m_deletionEnded;
    CDataSyncWidget* m_pDataSyncWidget = nullptr;

    GroupEditor m_fnEditor;
    DownloadRunner m_fnDownloadRunner;
    int m_nDeleteTimeoutMs = 60000;
};

} // namespace Doorward
