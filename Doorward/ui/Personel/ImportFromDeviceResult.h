#pragma once

#include "logical/NetWork/ImportFromDevice.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CSecondarySortFilterModelEx;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CImportStatusModel;

// The form of the import result dialogs: a status line, the progress (0 to 100), the filter
// field and the result tree.
struct ImportResultForm {
    QLabel* tip = nullptr;
    QLabel* result = nullptr;
    QProgressBar* progress = nullptr;
    TesselGUIToolkit::CFilterLineEdit* filter = nullptr;
    TesselGUIToolkit::CTreeView* tree = nullptr;
};
ImportResultForm BuildImportResultForm(QWidget* form);

// "Getting Person Result": the progress and the per-card outcome of an import from a device.
// Closing it while the import runs asks first and then cancels the import.
class CImportFromDeviceResult : public TesselGUIToolkit::CBaseDialogWithBottom, public CImportFromDevdMgrObserver {
    Q_OBJECT

public:
    CImportFromDeviceResult(const std::string& deviceGuid, QWidget* parent = nullptr);
    ~CImportFromDeviceResult() override;

    void OnNotify(const CImportFromDevdMgrObserver::Param& param) override;

    CImportStatusModel* Model() const { return m_pModel; }
    QProgressBar* ProgressBar() const { return m_pProgressBar; }
    bool IsIdle() const { return m_bIdle; }
    // The end notice has been shown.
    bool HasEnded() const { return m_bEnded; }

signals:
    void SignalCardCount(int nCount);
    void SignalImportResult(std::string strPersonName, std::string strCardNo, bool bResult, int iErrorCode);
    void SignalImportEnd(int iErrorCode);
    void SignalImportStart();

private slots:
    void SetAllCardCount(int nCount);
    void AddResultRow(std::string strPersonName, std::string strCardNo, bool bResult, int iErrorCode);
    void OnReapplyLineEditFilter(QString text);
    void OnCancelImport();
    void OnImportStart();
    void OnImportEnd(int iErrorCode);

private:
    QLabel* m_pLabelTip = nullptr;
    QLabel* m_pLabelResult = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_pTableView = nullptr;
    int m_nTotal = 0;
    CImportStatusModel* m_pModel = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pProxy = nullptr;
    bool m_bIdle = true;
    int m_nDone = 0;
    bool m_bEnded = false;
    // The result rows whose record was told as stored, under the device row.
    std::vector<int> m_vecStoredRows;
};

} // namespace Doorward
