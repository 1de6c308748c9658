#pragma once

#include "logical/NetWork/BlacklistDownloadMgr.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QMetaType>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace TesselGUIToolkit {
class CSecondarySortFilterModelEx;
class CTableView;
class CTreeViewModel;
} // namespace TesselGUIToolkit

Q_DECLARE_METATYPE(Doorward::CBlacklistDownloadMgrObserver::Param)

namespace Doorward {

// "UpLoad Result": follows one face-blacklist transfer to a list of devices through the
// download manager's notices, with a progress bar and one row per device that answered. The
// opener builds it before starting the transfer, so that no notice is missed, then runs it.
class CUpLoadProgressDlg : public TesselGUIToolkit::CBaseDialogWithBottom, public CBlacklistDownloadMgrObserver {
    Q_OBJECT

public:
    CUpLoadProgressDlg(const std::vector<std::string>& devices, QWidget* parent = nullptr);
    ~CUpLoadProgressDlg() override;

    // Called on the notification loop's thread.
    void OnNotify(const CBlacklistDownloadMgrObserver::Param& param) override;

    // The remark of a device that failed, by the manager's notice code.
    static QString GetResultText(int code);

    bool IsFinished() const { return m_bFinished; }
    int ResultCount() const { return m_iResultCount; }
    QProgressBar* ProgressBar() const { return m_pProgressBar; }
    TesselGUIToolkit::CTreeViewModel* ResultModel() const { return m_pResultModel; }
    TesselGUIToolkit::CTableView* TableView() const { return m_pTableView; }

signals:
    void SignalBlackListDownLoad(CBlacklistDownloadMgrObserver::Param struParam);

private slots:
    void OnBlackListDownLoaded(CBlacklistDownloadMgrObserver::Param struParam);
    void OnCancelDownload();

private:
    QLabel* m_pLabelResult = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    TesselGUIToolkit::CTableView* m_pTableView = nullptr;
    TesselGUIToolkit::CTreeViewModel* m_pResultModel = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pResultFilterModel = nullptr;
    bool m_bFinished = false;
    std::vector<std::string> m_vecDevices;
    int m_iResultCount = 0;
};

} // namespace Doorward
