#pragma once

#include "Conduit/DeviceParameters.h"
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
class CSecondarySortFilterModelEx;
class CTableWidget;
class CToolPushButton;
}

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CAdvancedMutiPageWidget;
class CCard;
class CControlToolWidget;
class CTreeViewWidget;

// The first cards of the controller shown: card number, person, activating and expiring date.
class CACCFirstCardWidgetModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kCardIdRole = 2286;
    explicit CACCFirstCardWidgetModel(QObject* parent = nullptr);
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

    std::vector<FirstCardDoorRelInfo> CollectDoorSettings();
    static int CountCardNumbers(const QString& text);

    // The handlers as the tests reach them.
    void PickController(const QModelIndex& index) { OnContrllerTreeItemChange(index); }
    void Save() { OnSaveBtnClicked(); }
    void PressDelete() { OnDeleteBtnClicked(); }
    // Adds the cards as the picker's OK would (the picker's choice given).
    void AddCards(const QList<std::string>& cardIds);
    // Deletes the given rows of the list as the Delete button would after confirmation.
    void DeleteCards(const QList<std::string>& cardIds);

    const CFirstCardWidgetForm& Form() const { return m_ui; }
    CACCFirstCardWidgetModel* FirstCardModel() const { return m_pFirstCardModel; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    int TotalNum() const { return m_iTotalNum; }
    // Card numbers of the controller's cards that the module knows and that are not yet first cards.
    QStringList CandidateCardNumbers() const;

signals:
    void SignalAddCardUpdate(QList<std::string> ids);

private slots:
    void OnSaveBtnClicked();
    void OnDeleteBtnClicked();
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnReapplyLineEditFilter(QString text);
    void OnComboboxChanged(int iIndex);
    void OnAddCardUpdate(QList<std::string> ids);

private:
    void LoadDoorTable();
    void ApplyDoorSettings(const FirstCardParam& param);
    void RefreshFirstCardList();
    void ShowNotice(const QString& text);
    std::string CurrentGuid() const;
    void EnsureCardsRead(const std::string& guid);

    CFirstCardWidgetForm m_ui;
    CACCFirstCardWidgetModel* m_pFirstCardModel = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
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
};

} // namespace Doorward
