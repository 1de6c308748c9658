#pragma once

#include "controller/Personel/StaffInfoRecord.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/PersonelService.h"
#include "logical/RefPtr.h"
#include "ui/MainFrame/BaseFrame.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/IPersonelManagerObserver.h"

#include <QFrame>
#include <QModelIndex>
#include <QPointer>

#include <atomic>
#include <string>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QItemSelection;
class QLabel;
class QSortFilterProxyModel;
class QWidget;

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CLocationViewWidget;
class CMultiPageTableView;
class CTableView;
class CPushButton;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Viewhub {
class COrgnizationExModel;
}

namespace Doorward {

class CAddPersonel;

// The organisations of one batch run: an estate with numbered communities, buildings and units.
struct BatchOrg {
    QString EstateName;
    int Communities = 0;
    int Buildings = 0;
    int Units = 0;
    // Read on the GUI thread before the run: the root under which the estate goes.
    std::string ParentID;
};
class CBackupProgressBar;
class COrgnizationTreeview;
class CPersonelListModel;
class COrgnization;
class COutDoorDevListModel;
class CPersonelSearchResultModel;
class CPersonel;

// The organisation and person page: the organisation tree on the left, the persons of the
// chosen organisation and every organisation below it on the right, with the person and
// organisation operations, the person file import and export and the scene question.
class COrgnizationFrame : public QFrame, public CBaseFrame, public orvane::IPersonelManagerObserver {
    Q_OBJECT

public:
    static constexpr int kPersonelRight = 2;
    static constexpr int kOrgnizationRight = 1;
    static constexpr int kMaxOrgLevel = COrgnizationManager::kMaxOrgLevel;

    explicit COrgnizationFrame(QWidget* parent = nullptr);
    ~COrgnizationFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;

    // The current person row mapped to the person model; invalid when none.
    QModelIndex GetCurrentPersonelIndex() const;
    // Whether the organisation of the index, or one below it, has the id.
    bool IsOrgInSubtree(const QModelIndex& index, const QString& strOrgID) const;
    static void SplitOrgPath(const std::string& strPath, std::vector<std::string>& names);

    // The saving steps of the handlers, for the person dialog's results.
    bool SaveNewPersonel(CAddPersonel* dialog);
    bool SaveModifiedPersonel(const std::string& personelId, CAddPersonel* dialog);
    // What a search looks for; empty texts and gender 0 match everything.
    struct SearchQuery {
        bool advanced = false;
        QString text; // quick search: name or card number, any case
        QString code, name, cardNo;
        int gender = 0;
        std::vector<std::string> orgIds; // the candidates' organisations
    };
    // Pool worker: the persons the query finds, in the store's order.
    std::vector<CRefPtr<CPersonel>> MatchPersonels(SearchQuery query);
    bool IsAdvancedSearch() const;
    // Stores the cards of a batch issue; the notice that tells what became of them.
    QString IssueBatchCards(std::vector<CardInfo> cards);
    bool IsCardReading() const { return m_bCardReading; }
    // Pool workers.
    int DeletePersonels(std::vector<std::string> ids, QStringList* failedNames);
    // What a batch add did.
    using BatchAddResult = CPersonelService::BatchAddResult;
    // Pool worker: one person per code, from the batch template and the chosen fields.
    BatchAddResult BatchAddPersonels(const QStringList& codes, const std::vector<int>& fields);
    // The template of the next batch add: a person's record and groups, or an organisation.
    void SetBatchTemplate(const std::string& personelId);
    void SetBatchTemplateOrgnization(const std::string& orgId, int orgNumber, int orgIndex);
    // Moves the persons to the organisation; the number moved.
    int MovePersonels(const std::vector<std::string>& ids, const std::string& targetOrgId);
    bool SaveImportedPersonels(const StaffRows& rows);
    int LastImportSavedCount() const { return m_nImportSaved; }
    // Creates the organisations of a batch in one transaction; 0 when the tree was rebuilt in
    // time, -1 when the host model did not say so within the bound.
    int CreateBatchOrgnizations(const BatchOrg& batch);
    // How long a batch run waits for the tree model's rebuild.
    void SetBatchWaitMs(int ms) { m_nBatchWaitMs = ms; }

    Viewhub::COrgnizationExModel* OrgModel() const { return m_pOrgModel; }
    COrgnizationTreeview* OrgTree() const { return m_pOrgniztionTree; }
    CPersonelListModel* ListModel() const { return m_pListModel; }
    QSortFilterProxyModel* PersonelFilter() const { return m_pPersonelFilter; }
    TesselGUIToolkit::CMultiPageTableView* PersonelTable() const { return m_pPersonelTable; }
    bool IsOutdoorPanelOn() const { return m_bOutdoorPanelOn; }
    // Null while the outdoor panel is off.
    COutDoorDevListModel* OutDoorModel() const { return m_pOutDoorDevModel; }
    TesselGUIToolkit::CTableView* OutdoorTable() const { return m_pOutdoorDevTable; }
    QLabel* OutdoorCountLabel() const { return m_pLabelDeviceCount; }

signals:
    void SignalPersonelMgrState(const orvane::IPersonelManagerObserver::Param& param);
    void SignalBatchOrgnization();
    void SignalQucikAddOrg(QString strOrgName, int nCommuties, int nBuildings, int nUnits);

public slots:
    void OnClickedOrgnizationItem(QModelIndex miIndex);
    void OnSelectionChanged();
    void OnAddOrgnization();
    void OnEditOrgnization();
    void OnDelOrgnization();
    void OnProcessDragDrop(QModelIndex indexDragSource, QModelIndex indexDragTarget);
    void OnOrgRowsChanged();
    void OnSignalOrgChanged(QString strOrgChanged);
    void OnAddPersonel();
    void OnContinueAddPersonel();
    void OnEditPersonel();
    void OnDelPersonel();
    void OnChangeOrgnization();
    void OnBatchAddPersonels();
    void OnImport();
    void OnExport();
    void OnImportPersonels();
    void OnExportPersonels();
    void OnImportFace();
    void OnExportFace();
    void OnStopBackup();
    void OnAutoStopBackup(bool completed);
    void OnSearchPersonel();
    void OnRestorePersonels();
    void OnAdvancedSearchBtnClicked();
    void OnBatchIssueCards();
    void OnBtnReadCard();
    void OnCardNoReceive(std::string strCardNO);
    void OnShowCardCfg();
    void OnBtnModelFailFace();
    void OnGetPersonelsFromDev();
    void OnBindOutdoorDevice();
    void OnUnbindDevice();
    void OnOutdoorTableIndexChanged(QItemSelection selected, QItemSelection deselected);
    void OnTableItemClicked(const QModelIndex& index, TesselGUIToolkit::CItemDataRole role);
    void OnCurrentIndexChanged();
    void OnSuorceRowsChanged();
    void OnSignalPersonelMgrState(const orvane::IPersonelManagerObserver::Param& param);
    void OnShowSceneSelect(bool bIsGuideCall = false);
    void OnBatchAddOrgnization();
    void OnBatchAddOrg(QString strOrgName, int nCommuties, int nBuildings, int nUnits);
    void OnBatchAddOrgStarted();
    void OnBatchAddOrgFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupUi();
    void InitModels();
    void ConnectListModel(bool on);
    static constexpr int kGroupStatusException = 7;
    void BuildOutdoorPanel();
    void LoadOrgOutDoorDevs(const QModelIndex& orgIndex);
    void SetOutdoorCount(int count);
    CRefPtr<COrgnization> CurrentOrgnizationEntity() const;
    // Back to the persons of the chosen organisation after a search.
    void RestoreOrgnizationView();
    void ShowNotice(const QString& text);
    // A saved person's notice, naming the cards that were not added.
    void ShowSaved(const QString& saved, const std::vector<std::string>& refusedCards);
    std::vector<std::string> SelectedPersonelIDs() const;
    // Reads the current tree item's organisation id, index and number; false without one.
    bool CurrentOrgnization(std::string& orgId, int& orgIndex, int& orgNumber) const;
    // An organisation is chosen and the person limit leaves room; the refusal is shown.
    bool CanAddPersonel(std::string& orgId);

    TesselGUIToolkit::CLocationViewWidget* m_pLocationViewWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddOrgnization = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnEditOrgnization = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelOrgnization = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnEditPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnChangeOrg = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnImport = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnExport = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnGetPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnBatchPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnBatchCard = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnModelFailFace = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pLineEditSearch = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSearch = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnReset = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAdvancedSearch = nullptr;
    QToolButton* m_pBtnReadCard = nullptr;
    QMenu* m_pCardIssuerMenu = nullptr;
    QLabel* m_pLablePersonelNo = nullptr;
    QLineEdit* m_pEditPersonelNo = nullptr;
    QLabel* m_pLablePersonelName = nullptr;
    QLineEdit* m_pEditPersonelName = nullptr;
    QLabel* m_pLableCardNo = nullptr;
    QLineEdit* m_pEditCardNo = nullptr;
    QLabel* m_pLableGender = nullptr;
    QComboBox* m_pComboGender = nullptr;
    CPersonelSearchResultModel* m_pSearchResult = nullptr;
    bool m_bCardReading = false;
    COrgnizationTreeview* m_pOrgniztionTree = nullptr;
    TesselGUIToolkit::CMultiPageTableView* m_pPersonelTable = nullptr;
    QWidget* m_pOutdoorPanel = nullptr;
    QLabel* m_pLabelDeviceCount = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnShowHide = nullptr;
    QFrame* m_pOutdoorFrame = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnBindDev = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnUnbindDev = nullptr;
    TesselGUIToolkit::CTableView* m_pOutdoorDevTable = nullptr;
    COutDoorDevListModel* m_pOutDoorDevModel = nullptr;
    std::string m_strImportDeviceGuid;

    Viewhub::COrgnizationExModel* m_pOrgModel = nullptr;
    CPersonelListModel* m_pListModel = nullptr;
    QSortFilterProxyModel* m_pPersonelFilter = nullptr;
    CBackupProgressBar* m_pProgress = nullptr;
    bool m_bSceneAsked = false;
    // Without rights until the host has been asked.
    bool m_bPersonelRight = false;
    bool m_bOrgnizationRight = false;
    bool m_bOutdoorPanelOn = false;
    std::atomic<bool> m_bBatchFinished{false};
    QModelIndex m_indexRememberedTarget;
    QPointer<CAddPersonel> m_pPersonelDialog;
    PersonelInfo m_struPersonelInfo;
    int m_nImportSaved = 0;
    CPersonelService::BatchTemplate m_batchTemplate;
    int m_nBatchWaitMs = 30000;
    QAbstractItemModel* m_pPlaceholderModel = nullptr;
};

} // namespace Doorward
