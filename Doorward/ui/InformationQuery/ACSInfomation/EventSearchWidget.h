#pragma once

#include "logical/ACSEvent/AlarmDisplayRecord.h"
#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QFileDialog;
class QStackedWidget;
class QTimer;

namespace TesselGUIToolkit {
class CToolPushButton;
}

namespace Doorward {

class CAlarmDisplayModel;
class CAlarmSearchObject;
class CBackupAlarmSearchObject;
class CBackupProgressBar;
class CCardholderInfoWidget;
class CEventMutiPageWidget;
class CEventSearchConditionWidget;
class CIDCardInfoWidget;
class CSortFilterModel;
class CVideoPlayDlg;
class CWaitingWithDlg;

// The "Access Event" tab: conditions, a paged table of the events found in the local store or
// on one device, the holder beside it, the capture picture and the event's video, and a CSV
// backup of the results.
class CEventSearchWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageSize = 100;
    static constexpr int kDeviceBatch = 2000;
    static constexpr int kBackupLimit = 10000;
    static constexpr int kMaxPathLength = 218;
    static constexpr int kMinFreeMB = 10;
    // How long a device search may run before it is given up.
    static constexpr int kDeviceSearchBoundMs = 60000;

    explicit CEventSearchWidget(QWidget* parent = nullptr);
    ~CEventSearchWidget() override;

    void SetOperRight(bool hasRight);

    CEventSearchConditionWidget* GetConditionWidget() const { return m_pSearchConditionWidget; }
    CEventMutiPageWidget* GetPager() const { return m_pMutipageWidget; }
    CAlarmDisplayModel* GetModel() const { return m_pModel; }
    CSortFilterModel* GetSortModel() const { return m_pSortModel; }
    CVideoPlayDlg* GetVideoDlg() const { return m_pVideoPlayDlg; }
    CIDCardInfoWidget* GetIDCardWidget() const { return m_pIDCardInfoWidget; }
    int GetResultCount() const { return m_iResultCount; }
    int GetEarlierCount() const { return m_iEarlierCount; }
    const ACCAlarmSearchParamStruct& GetSearchParam() const { return m_struSearchParam; }

    // Tests: the bound of a device search, and the save dialog's answer (the hook gets the
    // prepared dialog and returns the chosen path, empty for cancel).
    static void SetDeviceSearchBoundMsForTesting(int ms);
    static void SetSaveFileHookForTesting(std::function<QString(QFileDialog&)> hook);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

public slots:
    void OnSortIndicatorShown(bool shown);
    void OnTableItemClicked(QModelIndex miIndex, TesselGUIToolkit::CItemDataRole iRole);
    void OnSearchFailed();
    void OnStartBackup();
    void OnStopBackup();
    void OnAutoStopBackup(bool success);
    void OnSearchBtnClicked();
    void OnEventSourceChanged(bool bLocalSource);
    void OnPageChanged(int iIdexBtns);
    void OnCurrentIndexChanged(QModelIndex miCurIndex);
    void OnExportBtnClicked();
    void OnGetDatasandShowResult(int ierrorCode);
    void OnSort();
    void OnVideoPlayWndHide();

private:
    void BuildForm();
    void InitTable();
    void ShowResults();
    void ExportEvents();
    void RunBackup();
    bool LocalSource() const { return m_struSearchParam.iSearchKind == kSearchEventDatabases; }
    void ConnectResults();
    // Starts the search and waits only when one started or still runs; a device search ends
    // at the bound.
    void SearchAndWait(const ACCAlarmSearchParamStruct& param);
    // The state a failed search leaves: nothing held, nothing to export, an empty pager.
    void ShowFailedState();
    // A search that could not be started has no end to wait for: the tab shows it as failed.
    void ReportRefusedSearch();
    void WaitForResult();
    void StopWaiting();
    void OnSearchBoundReached();
    static int BatchPosition(int page);
    // Fetches the held batch again (the device had nothing after it) and shows its last page.
    void RestoreHeldBatch(const ACCAlarmSearchParamStruct& held);
    CBackupAlarmSearchObject* BackupObject();

    CEventSearchConditionWidget* m_pSearchConditionWidget = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    CCardholderInfoWidget* m_pCardholderWidget = nullptr;
    CIDCardInfoWidget* m_pIDCardInfoWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pExportBtn = nullptr;
    CEventMutiPageWidget* m_pMutipageWidget = nullptr;

    CAlarmSearchObject* m_pAlarmSearchObject = nullptr;
    CBackupProgressBar* m_pProgressBar = nullptr;
    int m_iResultCount = 0;
    int m_iEarlierCount = 0;
    int m_iHeldCounted = 0; // what the held device batch added to m_iEarlierCount
    bool m_bTotalFinal = true;
    int m_iCurrentPage = 1;
    QString m_strTargetPath;
    std::vector<AlarmDisplayRecord> m_vecPageRows;
    ACCAlarmSearchParamStruct m_struSearchParam;
    CAlarmDisplayModel* m_pModel = nullptr;
    CSortFilterModel* m_pSortModel = nullptr;
    CWaitingWithDlg* m_pWaiting = nullptr;
    CVideoPlayDlg* m_pVideoPlayDlg = nullptr;
    bool m_bVideoShown = false;
    QTimer* m_pSearchBound = nullptr;
    bool m_bStopPressed = false;
    bool m_bAwaitingResult = false; // a search's result is awaited by the waiting dialog
    bool m_bOperRight = true;
    ACCAlarmSearchParamStruct m_struFetching;  // the device fetch running or last run
    ACCAlarmSearchParamStruct m_struHeldFetch; // the device fetch that brought the held batch
    bool m_bFetchingNext = false;              // the fetch after a full batch runs
    bool m_bNextBroughtNothing = false;        // and the device had nothing after the batch
    bool m_bRestoringHeld = false;             // the held batch is being fetched again
};

} // namespace Doorward
