#pragma once

#include "Conduit/DeviceParameters.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/RefPtr.h"

#include <QModelIndex>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QFrame;

namespace TesselGUIToolkit {
class CComboBox;
class CLineEdit;
class CToolPushButton;
class CTreeViewItem;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CAdvancedFunctionsObserver;
class CAuthGroupModel;
class CCard;
class CCardGroupModel;
class CControlToolWidget;
class CMultiTreeView;
class CTreeViewWidget;

using IPersonelManagerObserver = orvane::IPersonelManagerObserver;
using IPersonelObserver = orvane::IPersonelObserver;

// The widgets of the multi-authentication page, built once by Setup.
struct CMultiAuthWidgetForm {
    QWidget* widget1 = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    QFrame* m_pFrame_Card = nullptr;
    CControlToolWidget* m_pCardGroupWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAddBtn_Card = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pEditBtn_Card = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteBtn_Card = nullptr;
    CMultiTreeView* m_pTable_Card = nullptr;
    QFrame* m_pFrame_Auth = nullptr;
    CControlToolWidget* m_pAuthGroupWidget = nullptr;
    QLabel* m_pLabel_Door = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboBox_Door = nullptr;
    QLabel* m_pLabel_Internal = nullptr;
    TesselGUIToolkit::CLineEdit* m_pLineEdit_Internal = nullptr;
    QLabel* label = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAddBtn_Auth = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pEditBtn_Auth = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteBtn_Auth = nullptr;
    CMultiTreeView* m_pTable_Auth = nullptr;

    void Setup(QWidget* page);
};

// Multi-authentication of an access controller: its card groups and, per door, the
// authentication groups that require cards of several card groups in order. Groups are stored
// locally at once; Save sends the controller's whole configuration and its cards' authorities.
class CMultiAuthWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKeyRole = Qt::UserRole + 1;
    static constexpr int kAccessControllerType = 102;

    explicit CMultiAuthWidget(QWidget* parent);
    ~CMultiAuthWidget() override;

    void SetEnable(bool enable);

    // The smallest group number from 1 to limit that none of the taken numbers has; 0 when
    // all are taken.
    static int FreeCardGroupNumber(const std::vector<int>& taken, int limit);
    // Takes card group `number` out of a GroupNo/SwipCount pair of equal length; false (both
    // unchanged) when their lengths differ.
    static bool RemoveCardGroup(std::string& groupNo, std::string& swipCount, int number);

    const CMultiAuthWidgetForm& Form() const { return m_ui; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDevModel; }
    CCardGroupModel* CardGroupModel() const { return m_pCardGroupModel; }
    CAuthGroupModel* AuthGroupModel() const { return m_pAuthGroupModel; }
    const std::map<int, int>& MemberCounts() const { return m_mapCardGroupMemberNum; }
    bool IsCardListRead() const { return m_bCardListRead; }
    int RebuildCount() const { return m_nRebuilds; }

public slots:
    void OnContrllerTreeItemChange(const QModelIndex& index);
    void OnDoorItemChange(int iIndex);
    void OnInternalEditFinished(const QString& strText);
    void OnAddCardGroupBtnClicked();
    void OnDeleteCardGroupBtnClicked();
    void OnEditCardGroupsBtnClicked();
    void OnAddAuthGroupBtnClicked();
    void OnDeleteAuthGroupBtnClicked();
    void OnEditAuthGroupsBtnClicked();
    void OnSaveBtnClicked();
    void OnShowCardGroupDetails(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumType);
    void OnShowAuthGroupDetails(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumType);
    void OnCardGroupTableSelectionChanged();
    void OnAuthGroupTableSelectionChanged();
    void OnDoorAccessDownloadMgrState(const CDoorAccessDownloadMgrObserver::Param& struParam);
    void OnPersonelManagerState(const IPersonelManagerObserver::Param& struParam);
    void OnPersonelState(const IPersonelObserver::Param& struParam);

private:
    struct ReadResult {
        bool bOk = false;
        conduit::AllCardParam cards;
    };
    struct DownloadResult {
        int nResult = -1;
    };

    ReadResult ReadDeviceCards(const QString& controllerGuid);
    int DownloadToDevice(const std::string& controllerGuid, const std::vector<std::string>& cardIds);
    bool ReadCardList(const std::string& controllerGuid);
    std::string CurrentControllerGuid() const;
    int GroupLimit(bool cardGroups) const;
    // What the member column of a card group shows, and its two counts: members with a
    // stored holder, and every member card.
    struct MemberSummary {
        QStringList names;
        int withHolder = 0;
        int all = 0;
    };
    // One pass over the controller's cards for all groups at once.
    std::map<int, MemberSummary> MemberSummaries() const;
    QString CardGroupText(const std::string& groupNo) const;
    QString TemplateText(const std::string& guid) const;
    void FillCardGroupRow(TesselGUIToolkit::CTreeViewItem* item, const MultiAuthCardGroupParamStruct& group,
                          const std::map<int, MemberSummary>& members);
    void FillAuthGroupRow(TesselGUIToolkit::CTreeViewItem* item, const AuthGroupParamStruct& group,
                          const QString& doorName);
    void RefreshAuthGroupRows();
    void ScheduleMemberRebuild();
    void RebuildMembers();
    bool CurrentDoor(std::string& deviceGuid, int& doorNo, QString& doorName) const;
    int IntervalValue() const;
    // Shows the controller's door of that number in the door combo (its groups and interval).
    void ChooseDoor(const std::string& controllerGuid, int doorNo);
    void Notice(const QString& text);
    bool AskDelete();
    int CurrentRowKey(CMultiTreeView* view) const;

    CMultiAuthWidgetForm m_ui;
    Viewhub::CIACSDeviceManagerModel* m_pDevModel = nullptr;
    CCardGroupModel* m_pCardGroupModel = nullptr;
    CAuthGroupModel* m_pAuthGroupModel = nullptr;
    conduit::AllCardParam m_struCardParam;
    std::vector<MultiAuthCardGroupParamStruct> m_vecCardGroup;
    std::map<int, MultiAuthCardGroupParamStruct> m_mapCardGroup;
    std::map<int, int> m_mapCardGroupMemberNum;
    std::vector<CRefPtr<CCard>> m_vecDeviceCards;
    std::vector<AuthGroupParamStruct> m_vecAuthGroup;
    std::map<std::string, AuthGroupParamStruct> m_mapAuthGroup;
    // Off until the rights entry grants it.
    bool m_bEnable = true;
    bool m_bReadDeviceCards = true;
    // The controller's card list was read; Save stays off otherwise, so it never sends the
    // authorities of no card after a failed read.
    bool m_bCardListRead = false;
    CAdvancedFunctionsObserver* m_pObserver = nullptr;
    // Person notices coalesce into one member rebuild per event-loop turn.
    bool m_bRebuildPending = false;
    bool m_bRebuildAll = false;
    QStringList m_lstRebuildNames;
    int m_nRebuilds = 0;
};

} // namespace Doorward
