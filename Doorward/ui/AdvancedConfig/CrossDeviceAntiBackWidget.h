#pragma once

#include "logical/Database/AdvancedConfig/ACCMultiAntiBackSession.h"

#include "TesselGUIToolkit/ItemDataRole.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QShowEvent;
class QStandardItem;

namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CLabel;
class CLineEdit;
class CPushButton;
class CSortFilterModel;
class CStandardItemModel;
class CTableDelegate;
class CTableWidget;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDevice;
}

namespace Doorward {

class CControlToolWidget;
class CDownLoadWidget;
class CLineWidget;
class CSelectedHostWidget;

// The widgets of the cross-device anti-passback tab, built once by Setup.
struct CCrossDeviceAntiBackWidgetForm {
    QWidget* m_pShow = nullptr;
    QWidget* widget_2 = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    QWidget* widget_3 = nullptr;
    TesselGUIToolkit::CCheckBox* m_pEnableAntiBackCheckBox = nullptr;
    TesselGUIToolkit::CLabel* m_pAntiBackModeLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pAntiBackModeComb = nullptr;
    TesselGUIToolkit::CLabel* m_pAntiBackRuleLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pAntiBackRuleComb = nullptr;
    TesselGUIToolkit::CLabel* m_pServerLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pServerComb = nullptr;
    TesselGUIToolkit::CPushButton* m_pAntiBackRecordDel = nullptr;
    TesselGUIToolkit::CLabel* m_pSectionIDLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pSectionIDLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pAntiBackHostName = nullptr;
    TesselGUIToolkit::CPushButton* m_pAntiBackHostPushButton = nullptr;
    CSelectedHostWidget* m_pSelectedHostWidget = nullptr;
    TesselGUIToolkit::CLabel* m_pConfigReaderLabel = nullptr;
    TesselGUIToolkit::CLabel* m_pTipsLabel1 = nullptr;
    TesselGUIToolkit::CLabel* m_pTipsLabel2 = nullptr;
    TesselGUIToolkit::CTableWidget* m_pAntiBackTree = nullptr;

    void Setup(QWidget* page);
};

// The system's one cross-device anti-passback configuration: its mode and rule, the hosts
// taking part and, per reader of those hosts, the first reader of the route, its followers and
// whether anti-passback is on. Loaded once from the store; Save hands the whole configuration
// to the manager, which keeps the store and the devices agreeing.
class CCrossDeviceAntiBackWidget : public QWidget {
    Q_OBJECT

public:
    // The follower limit of a reader whose device states none.
    static constexpr int kDefaultFollowerLimit = 4;
    static constexpr int kDefaultHostLimit = 64;

    explicit CCrossDeviceAntiBackWidget(QWidget* parent = nullptr);
    ~CCrossDeviceAntiBackWidget() override;

    void SetOperationRight(bool bRight);

    // The configuration the form shows, as Save stores it.
    MultiAntiBackParam BuildParam() const;
    // Checks a configuration as Save does; false after showing why.
    bool CheckParam(const MultiAntiBackParam& param);
    // A device's ability entry at a position as a number; false when the list is too short or
    // the entry is no decimal number.
    static bool AbilityNumber(orvane::IAbstractZebDevice* device, size_t position, int& value);
    // Names joined by ",", with a line break after every fourth when more follow.
    static QString ToolTipOfNames(const QStringList& names);

    const CCrossDeviceAntiBackWidgetForm& Form() const { return m_ui; }
    const MultiAntiBackParam& SavedParam() const { return m_savedParam; }
    const std::vector<std::string>& HostGuids() const { return m_vecHostGUIDs; }
    const std::string& ServerGuid() const { return m_strServerGUID; }
    const std::string& FirstReaderGuid() const { return m_strFirstReaderGUID; }
    int MaxHostNum() const { return m_nMaxHostNum; }
    Viewhub::CIACSDeviceManagerModel* HostDeviceModel() const { return m_pHostDevModel; }
    Viewhub::CIACSDeviceManagerModel* ServerDeviceModel() const { return m_pServerDevModel; }
    TesselGUIToolkit::CStandardItemModel* HostChoiceModel() const { return m_pHostChoiceModel; }
    TesselGUIToolkit::CStandardItemModel* ReaderModel() const { return m_pReaderModel; }
    TesselGUIToolkit::CStandardItemModel* CardModel() const { return m_pCardModel; }
    TesselGUIToolkit::CSortFilterModel* ReaderProxy() const { return m_pReaderProxy; }
    CDownLoadWidget* ReaderDialog() const { return m_pReaderDialog; }
    CLineWidget* FollowerCell(int row) const;
    // The table row of a reader GUID; -1 when no row shows it.
    int RowOfReader(const std::string& readerGuid) const;

private slots:
    void OnSaveBtnClicked();
    void OnHostSelectedClicked();
    void OnSelectHostChanged();
    void OnLineEditFocusIn(int position);
    void OnAddAntiBackWidgetConfirmBtnClicked();
    void OnAntiBackTableStateChange(QModelIndex index, TesselGUIToolkit::CItemDataRole role);
    void OnAntiBackModeIndexChanged(int iIndex);
    void OnAntiBackRuleIndexChanged(int iIndex);
    void OnServerIndexChanged(int iIndex);
    void OnEnableAntiBackStateChanged(int iIndex);
    void OnRecordDelClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadStoredParam();
    void ApplyModeLayout(int mode);
    void BuildReaderTable();
    bool BuildReaderNameMap();
    void ApplyStoredReaders();
    void SetFirstReaderIcon(int row, bool chosen);
    void ShowFollowers(CLineWidget* cell, const QList<std::string>& names);
    void BuildCardTree();
    void AddOrgnizationChildren(QStandardItem* item, const std::string& orgId);
    void UpdateEnabledControls();
    // Watches the server list's rebuilds: while the host's device list reloads under the box, the
    // box drops its row and picks the first by itself; afterwards it shows the chosen server again.
    void WatchServerRebuilds();
    void ShowChosenServer();
    void ShowNotice(const QString& text);
    void SaveParamTask();
    int ClearRecordTask(QList<std::string> cards);

    CCrossDeviceAntiBackWidgetForm m_ui;
    MultiAntiBackParam m_savedParam;
    MultiAntiBackParam m_newParam;
    std::vector<std::string> m_vecHostGUIDs;
    std::string m_strServerGUID;
    // The server the box shows, chosen by the operator or the stored one, in either mode; a
    // rebuild of the list shows it again (none while it is not listed).
    std::string m_strChosenServerGUID;
    int m_nServerRebuilds = 0;
    std::string m_strFirstReaderGUID;
    std::string m_strCurReaderGUID;
    QList<std::string> m_listNextReaderNames;
    int m_nMaxHostNum = kDefaultHostLimit;
    bool m_bTaskResult = false;
    bool m_bRight = false;
    QMap<QString, QString> m_mapReaderNameToGUID;
    QMap<CLineWidget*, int> m_mapLineWidgetRow;
    Viewhub::CIACSDeviceManagerModel* m_pHostDevModel = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pServerDevModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pHostChoiceModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pReaderModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pCardModel = nullptr;
    CDownLoadWidget* m_pReaderDialog = nullptr;
    // One filter serves every opening of the reader dialog.
    TesselGUIToolkit::CSortFilterModel* m_pReaderProxy = nullptr;
    TesselGUIToolkit::CTableDelegate* m_pTableDelegate = nullptr;
};

} // namespace Doorward
