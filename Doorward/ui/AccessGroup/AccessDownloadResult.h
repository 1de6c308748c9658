#pragma once

#include "logical/NetWork/AccessDownLoadMgr.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace Doorward {

// Follows one download of access rights: every group with its devices, each device's progress
// and result, the overall progress, and cancelling.
class CAccessDownloadResult : public TesselGUIToolkit::CBaseDialogWithBottom, public CDoorAccessDownloadMgrObserver {
    Q_OBJECT

public:
    explicit CAccessDownloadResult(QWidget* parent = nullptr);
    ~CAccessDownloadResult() override;

    void SetDownloadGroups(const std::vector<std::string>& groupIds);
    void OnNotify(const CDoorAccessDownloadMgrObserver::Param& param) override;

    // The texts of a device result.
    static QString ResultText(int result);
    static QString RemarkText(int result, int code);

    bool IsFinished() const { return m_bFinished; }
    // True only when every device of the download reported success or partial success.
    bool AllDevicesSucceeded() const;
    int Percent() const;
    QStandardItemModel* StatusModel() const { return m_pModel; }

signals:
    void SignalUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& param);

private slots:
    void OnCancelDownload();
    void OnUpdateDownloadState(const CDoorAccessDownloadMgrObserver::Param& param);

private:
    using Key = std::pair<std::string, std::string>; // group, device
    QStandardItem* DeviceRow(const Key& key) const;
    void UpdateProgress();

    QLabel* m_pLabelTip = nullptr;
    QLabel* m_pLabelResult = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QTreeView* m_pTableView = nullptr;
    QStandardItemModel* m_pModel = nullptr;

    std::map<std::string, std::vector<std::string>> m_mapGroupDevices;
    std::map<Key, QStandardItem*> m_mapRows;
    std::map<Key, int> m_mapProgress;
    // The final result of each (group, device): counted once; a later notice does not overwrite it.
    std::map<Key, int> m_mapResults;
    bool m_bFinished = false;
};

} // namespace Doorward
