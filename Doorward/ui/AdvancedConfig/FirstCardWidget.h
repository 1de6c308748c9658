#pragma once

#include "Conduit/DeviceParameters.h"
#include "controller/AccessGroup/AdvancedFunctionsObserver.h"
#include "logical/AdvancedConfig/FirstCardMgr.h"
#include "logical/RefPtr.h"

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <string>
#include <unordered_map>
#include <vector>

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CStandardItemModel;
class CSecondarySortFilterModelEx;
class CTableWidget;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CAddCardWidget;
class CAdvancedFunctionsObserver;
class CAdvancedMutiPageWidget;
class CCard;
class CControlToolWidget;
class CTreeViewWidget;

using IPersonelManagerObserver = orvane::IPersonelManagerObserver;
using IPersonelObserver = orvane::IPersonelObserver;

// The first cards of the controller shown: card number, person, activating and expiring date.
class CACCFirstCardWidgetModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kCardIdRole = 2286;
    explicit CACCFirstCardWidgetModel(QObject* parent = nullptr);
};

// The cards the picker offers: the controller's cards the module knows that are not yet its
// first cards.
class CACCFirstCardCardModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CACCFirstCardCardModel(QObject* parent = nullptr);
};

struct CFirstCardWidgetForm {
    QWidget* widget1 = nullptr;
    QWidget* m_pShow = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    CControlToolWidget* m_pDoorToolWidget = nullptr;
    TesselGUIToolkit::CTableWidget* m_pFirstCardDoorWidget = nullptr;
    CControlToolWidget* m_pCardToolWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAbbBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteBtn = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    CAdvancedMutiPageWidget* m_pFirstCardCardWidget = nullptr;

    void Setup(QWidget* page);
};

// Opening doors with a first card: per door of a controller the mode and the remain-open
// minutes, stored locally; the controller's first cards, picked among the cards the controller
// holds. Save stores the door rows and sends the configuration and the card authorities whose
// first-card state changed since the controller's last Save.
class CFirstCardWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowsPerPage = 100;
    static constexpr int kDoorIdRole = 849;

    explicit CFirstCardWidget(QWidget* parent = nullptr);
    ~CFirstCardWidget() override;

    void SetEnable(bool bEnable);
    void SetOperationRight(bool bRight) { SetEnable(bRight); }

    // Pool jobs.
    int ReadDeviceCards(QString deviceGuid);
    QString AddFirstCards(QString deviceGuid, QList<std::string> cardIds);
    QString DeleteFirstCards(std::string deviceGuid, QList<std::string> cardIds);
    int DownloadToDevice(std::string deviceGuid);
    int DownloadToDevices(QList<std::string> deviceGuids);

    std::vector<FirstCardDoorRelInfo> CollectDoorSettings();
    static int CountCardNumbers(const QString& text);

    // The handlers as the tests reach them.
    void PickController(const QModelIndex& index) { OnContrllerTreeItemChange(index); }
    void Save() { OnSaveBtnClicked(); }
    void PressDelete() { OnDeleteBtnClicked(); }
    void PressAdd() { OnAddBtnClicked(); }
    void PressDownload() { OnDownLoadBtnClicked(); }
    void ChangePage() { OnPageChanged(); }
    void ClickHeader(int column) { OnHeaderClicked(column); }
    // Adds the cards as the picker's OK does (the picker's choice given).
    void AddCards(const QList<std::string>& cardIds);
    // Deletes the given rows of the list as the Delete button would after confirmation.
    void DeleteCards(const QList<std::string>& cardIds);

    const CFirstCardWidgetForm& Form() const { return m_ui; }
    CACCFirstCardWidgetModel* FirstCardModel() const { return m_pFirstCardModel; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    int TotalNum() const { return m_iTotalNum; }
    CACCFirstCardCardModel* CandidateModel() const { return m_pCandidateModel; }
    TesselGUIToolkit::CStandardItemModel* DownloadDeviceModel() const { return m_pDownloadDeviceModel; }
    CAdvancedFunctionsObserver* Observer() const { return m_pObserver; }
    // Whether the controller's card list is read again before its next use.
    bool CardsReadPending() const { return m_bReadDeviceCards; }
    // Card numbers the picker offers (LoadCandidateCards, then the candidate model's numbers).
    QStringList CandidateCardNumbers();

signals:
    void SignalAddCardUpdate(QList<std::string> ids);

private slots:
    void OnAddBtnClicked();
    void OnDeleteBtnClicked();
    void OnSaveBtnClicked();
    void OnPageChanged();
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnReapplyLineEditFilter(QString text);
    void OnDownLoadBtnClicked();
    void OnAddCardConfirmBtnClicked();
    void OnEnableFirstCardCheckBoxStateChange(QModelIndex index);
    void OnLineEditFocusIn(int);
    void OnComboboxChanged(int iIndex);
    void OnDeviceModify();
    void OnHeaderClicked(int);
    void OnAddCardUpdate(QList<std::string> ids);
    void OnItemDoubleClicked(QModelIndex index);
    void OnBtnStateChanged(QModelIndex index);
    void OnDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& struParam);
    void OnPersonelManagerState(const IPersonelManagerObserver::Param& struParam);
    void OnPersonelState(const IPersonelObserver::Param& struParam);

private:
    void LoadCandidateCards();
    void LoadDownloadDeviceModel();
    void SelectListRow(int proxyRow);
    void LoadDoorTable();
    void ApplyDoorSettings(const FirstCardParam& param);
    void RefreshFirstCardList();
    void ShowNotice(const QString& text);
    std::string CurrentGuid() const;
    void EnsureCardsRead(const std::string& guid);

    CFirstCardWidgetForm m_ui;
    CACCFirstCardWidgetModel* m_pFirstCardModel = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    CACCFirstCardCardModel* m_pCandidateModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pDownloadDeviceModel = nullptr;
    CAddCardWidget* m_pAddCardWidget = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pSortFilterModel = nullptr;
    int m_iTotalNum = 0;
    int m_iCurPage = 1;
    bool m_bInputValid = true;
    bool m_bEnable = true;
    QModelIndex m_curIndex;
    conduit::AllCardParam m_struCardParam;
    bool m_bReadDeviceCards = true;
    // Whether the last read of m_struCardParam succeeded, and whose list it is.
    bool m_bCardsRead = false;
    std::string m_strCardsDevice;
    // Per controller: its first cards as they were when its configuration was last sent.
    std::unordered_map<std::string, std::vector<CRefPtr<CCard>>> m_vecSentFirstCards;
    CAdvancedFunctionsObserver* m_pObserver = nullptr;
};

} // namespace Doorward
