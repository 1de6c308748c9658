#pragma once

#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/RefPtr.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"
#include "Viewhub/ZebDeviceEvent.h"

#include <QModelIndex>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;

namespace orvane {
class IAbstractZebDevice;
} // namespace orvane

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CSecondarySortFilterModelEx;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;
class CGroupStatusModel;
class CGroupStatusModelMgr;

// Follows one download of access rights: every group with its devices, each device's progress
// and result, the overall progress, the per-card details of a device that did not fully
// succeed, and cancelling.
class CAccessDownloadResult : public TesselGUIToolkit::CBaseDialogWithBottom,
                              public CDoorAccessDownloadMgrObserver,
                              public orvane::IAbstractZebDeviceObserver {
    Q_OBJECT

public:
    explicit CAccessDownloadResult(QWidget* parent = nullptr);
    ~CAccessDownloadResult() override;

    void SetDownloadGroups(const std::vector<std::string>& groupIds);
    void OnNotify(const CDoorAccessDownloadMgrObserver::Param& param) override;
    void OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param) override;

    // The texts of a device result.
    static QString ResultText(int result);
    static QString RemarkText(int result, int code);

    bool IsFinished() const { return m_bFinished; }
    // The result value last handled; -1 before any.
    int GetLastResult() const { return m_nLastResult; }
    // True only when every device of the download reported success or partial success.
    bool AllDevicesSucceeded() const;
    int Percent() const;
    CGroupStatusModelMgr* StatusModel() const { return m_pStatusModel; }
    CGroupStatusModel* GroupModel(const std::string& groupId) const;
    TesselGUIToolkit::CFilterLineEdit* FilterEdit() const { return m_pFilterLineEdit; }
    QAbstractItemModel* ShownModel() const;

signals:
    void SignalUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& struParam);
    void SignalUpdateDeviceState(const Viewhub::CZebDeviceEvent& struParam);

public slots:
    void OnShowDetails(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumType);

private slots:
    void OnCancelDownload();
    void OnReapplyLineEditFilter(const QString& text);
    void OnUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& struParam);
    void OnUpdateDeviceState(const Viewhub::CZebDeviceEvent& struParam);

private:
    using Key = std::pair<std::string, std::string>; // group, device
    void Progress(const std::string& groupId, const std::string& deviceGuid, int progress);
    void Result(const std::string& groupId, const std::string& deviceGuid, int result, int code);
    void UpdateProgress();
    size_t DeviceEntries() const;
    void ReleaseDevices();

    QLabel* m_pLabelTip = nullptr;
    QLabel* m_pLabelResult = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_pTableView = nullptr;

    std::vector<CRefPtr<CAcessGroup>> m_vecGroups;
    std::map<std::string, std::vector<std::string>> m_mapGroupDevices;
    bool m_bFinished = false;
    CGroupStatusModelMgr* m_pStatusModel = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pFilterModel = nullptr;
    // The final result of each (group, device): counted once; a later notice does not overwrite it.
    std::map<Key, int> m_mapResults;
    std::vector<orvane::IAbstractZebDevice*> m_vecWatchedDevices;
    int m_nLastResult = -1;
};

} // namespace Doorward
