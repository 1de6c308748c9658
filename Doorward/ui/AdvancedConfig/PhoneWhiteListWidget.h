#pragma once

#include "Viewhub/IAbstractZebDeviceObserver.h"
#include "Viewhub/ZebDeviceEvent.h"
#include "logical/AdvancedConfig/PhoneWhiteListMgr.h"

#include <QMap>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QWidget>

#include <string>
#include <vector>

class QFrame;
class QStandardItem;

namespace TesselGUIToolkit {
class CLabel;
class CLineEdit;
class CStandardItemModel;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDevice;
class IAbstractZebDeviceManager;
} // namespace orvane

namespace Doorward {

class CACCAlarmInModel;
class CACCDoorModel;
class CControlToolWidget;
class CMultiTreeView;
class CTreeViewWidget;

// The widgets of the white list page, built once by Setup.
struct CPhoneWhiteListWidgetForm {
    QWidget* widget = nullptr;
    CTreeViewWidget* m_pPhoneTreeList = nullptr;
    QWidget* m_pShowMainWidget = nullptr;
    QWidget* widget_3 = nullptr;
    CControlToolWidget* m_pPhoneWhiteListControlTool = nullptr;
    TesselGUIToolkit::CLabel* m_pPhoneNumLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pPhoneNumLineEdit = nullptr;
    QWidget* m_pShow = nullptr;
    QFrame* m_pWhiteListProperty = nullptr;
    TesselGUIToolkit::CLabel* m_pPermissionBtn = nullptr;
    TesselGUIToolkit::CLabel* m_pDoorLabel = nullptr;
    CMultiTreeView* m_pDoorSettingTreeView = nullptr;
    TesselGUIToolkit::CLabel* m_pDefenceLabel = nullptr;
    CMultiTreeView* m_pDefenceAreaSetting = nullptr;

    void Setup(QWidget* page);
};

// Up to eight phone numbers per access controller, each with the doors a call may open,
// close, keep open or keep closed and the zones it may arm or disarm. The list lives in the
// controller: read when the controller is chosen, written back whole after each saved change.
class CPhoneWhiteListWidget : public QWidget,
                              public orvane::IAbstractZebDeviceManagerObserver,
                              public orvane::IAbstractZebDeviceObserver {
    Q_OBJECT

public:
    static constexpr int kDeviceGuidRole = 715;
    static constexpr int kEntryIdRole = 2259;
    static constexpr int kMaxEntries = 8;

    explicit CPhoneWhiteListWidget(QWidget* parent);
    ~CPhoneWhiteListWidget() override;

    void SetEnable(bool bEnable);

    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override
    {
        OnNotifyAbstractZebDeviceManager(param);
    }
    void OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param) override { OnNotifyAbstractZebDevice(param); }
    void OnNotifyAbstractZebDeviceManager(const orvane::IAbstractZebDeviceManagerObserver::Param& param);
    void OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param);

    static bool SupportsPhoneWhiteList(const std::vector<std::string>& keywords);
    static bool IsPhoneNumberValid(const QString& text);

    const CPhoneWhiteListWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* TreeModel() const { return m_pTreeModel; }
    CACCDoorModel* DoorModel() const { return m_pDoorModel; }
    CACCAlarmInModel* AlarmInModel() const { return m_pAlarmInModel; }
    const std::vector<PhoneWhiteListParamStruct>& WhiteList() const { return m_vecWhiteList; }
    QStandardItem* CurrentItem() const;
    bool IsListRead() const { return m_bListRead; }
    int ObservedDeviceCount() const { return m_mapDevices.size(); }

signals:
    void SignalZebDeviceEvent(Viewhub::CZebDeviceEvent eventDevice);
    void SignalZebDeviceManagerEvent(Viewhub::CZebDeviceManagerEvent eventManager);

private slots:
    void OnAddBtnClicked();
    void OnDownLoadBtnClicked();
    void OnDeleteBtnClicked();
    void OnSaveBtnClicked();
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent eventManager);
    void OnUpdateZebDeviceState(Viewhub::CZebDeviceEvent eventDevice);

private:
    void LoadDeviceTree();
    void ShowSelectedItem();
    void LoadDoorsAndAlarmInputs(const std::string& deviceGuid, const std::string& deviceName);
    void ClearPhoneWhiteListInfo();
    void RemoveDeviceEntries();
    void CollapseOtherDevice();
    void CollectDoorRights(PhoneWhiteListParamStruct& entry) const;
    void CollectAlarmInRights(PhoneWhiteListParamStruct& entry) const;
    void ShowPhoneNumber(const PhoneWhiteListParamStruct& entry);
    void ShowDoorRights(const PhoneWhiteListParamStruct& entry);
    void ShowAlarmInRights(const PhoneWhiteListParamStruct& entry);
    bool ValidatePhoneNumber(PhoneWhiteListParamStruct& entry);
    bool IsPhoneNumberUsed(const PhoneWhiteListParamStruct& entry) const;
    bool FindWhiteListEntry(PhoneWhiteListParamStruct& entry, const std::string& id) const;
    bool ReplaceWhiteListEntry(const PhoneWhiteListParamStruct& entry);
    bool AddWhiteListEntry();
    bool ModifyWhiteListEntry();
    bool DeleteWhiteListEntry(const std::string& id);
    bool IsSettingChanged();
    void ConfirmSaveOnLeave();

    void SetCurrentItem(QStandardItem* item);
    void SetTreeCurrentBlocked(const QModelIndex& index);
    void ConnectTree(bool bConnect);
    void Notice(const QString& text, QWidget* parent);

    CPhoneWhiteListWidgetForm m_ui;
    CACCDoorModel* m_pDoorModel = nullptr;
    CACCAlarmInModel* m_pAlarmInModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pTreeModel = nullptr;
    // The item shown or edited, held by index so a removal notice that frees it leaves no
    // dangling pointer.
    QPersistentModelIndex m_currentItem;
    bool m_bDeviceItem = false;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    QMap<std::string, orvane::IAbstractZebDevice*> m_mapDevices;
    // Off until the rights entry grants it.
    bool m_bEnable = true;
    QPersistentModelIndex m_curIndex;
    bool m_bInputRejected = false;
    bool m_bDeleted = false;
    std::vector<PhoneWhiteListParamStruct> m_vecWhiteList;
    // The shown controller's list was read; adding and saving stay off otherwise, so a failed
    // read never overwrites the controller's numbers.
    bool m_bListRead = false;
};

} // namespace Doorward
