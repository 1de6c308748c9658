/*
 * Puts a device tree, a floor view and three pools, one for each relay class, on one page that
 * follows the current device. The page observes both the device manager and the devices: host
 * notices arrive through the OnNotify overloads, and the signals and private slots pass events by
 * value. Two lists can hold such events back while a modal loop runs. The current device is kept
 * both as a model index and as a GUID.
 */
#pragma once

#include "Viewhub/IAbstractZebDeviceObserver.h"
#include "Viewhub/ZebDeviceEvent.h"

#include <QMap>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QWidget>

#include <atomic>
#include <string>
#include <vector>

class QLabel;
class QStandardItem;

namespace TesselGUIToolkit {
class CLabel;
class CScrollArea;
class CStandardItemModel;
class CTabWidget;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace orvane {
class IAbstractZebDevice;
class IAbstractZebDeviceManager;
} // namespace orvane

namespace Doorward {

class CControlToolWidget;
class CFloors;
class CRealys;
class CTreeViewWidget;

// Every pointer starts null, so the struct can be a plain member that exists before Setup runs.
struct CRelayConfigWidgetForm {
    QWidget* widget1 = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_DefaultSettingBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_ClearAllSetting = nullptr;
    TesselGUIToolkit::CToolPushButton* m_RelayTypeBtn = nullptr;
    TesselGUIToolkit::CLabel* m_CallLadderPixmal = nullptr;
    TesselGUIToolkit::CLabel* m_KeyLadderPixmal = nullptr;
    TesselGUIToolkit::CLabel* m_AutoKeyPixmal = nullptr;
    TesselGUIToolkit::CScrollArea* m_FloorsScrollWidget = nullptr;
    QWidget* widget_2 = nullptr;
    QLabel* label_2 = nullptr;
    TesselGUIToolkit::CTabWidget* m_NotUserdRelayTab = nullptr;
    TesselGUIToolkit::CScrollArea* scrollArea[3] = {nullptr, nullptr, nullptr};

    void Setup(QWidget* page);
};

// Which relay of an elevator controller serves which floor. Moves change the elevator settings
// at once; Save sends the floor document and stores the changed relays.
class CRelayConfigWidget : public QWidget,
                           public orvane::IAbstractZebDeviceManagerObserver,
                           public orvane::IAbstractZebDeviceObserver {
    Q_OBJECT

public:
    // Lies above Qt::UserRole (256), so it cannot collide with the item roles that Qt uses itself.
    static constexpr int kDeviceGuidRole = 715;

    explicit CRelayConfigWidget(QWidget* parent);
    ~CRelayConfigWidget() override;

    void SetConfigRight(bool right);

    // Both observer bases call their method OnNotify; only the Param type tells the two overrides
    // apart, so each forwards to a method with a name of its own.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override
    {
        OnNotifyAbstractZebDeviceManager(param);
    }
    void OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param) override { OnNotifyAbstractZebDevice(param); }
    void OnNotifyAbstractZebDeviceManager(const orvane::IAbstractZebDeviceManagerObserver::Param& param);
    void OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param);

    const CRelayConfigWidgetForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* DeviceModel() const { return m_pDeviceModel; }
    CFloors* Floors() const { return m_pFloors; }
    // Classes count from 1 and the array from 0: class 2 gives m_pRelays[1]. Class 0 or 4 gives
    // null, so the result needs a check.
    CRealys* Pool(int relayClass) const
    {
        return relayClass >= 1 && relayClass <= 3 ? m_pRelays[relayClass - 1] : nullptr;
    }
    // Returns a copy, which stays valid when another device becomes current.
    std::string CurrentDeviceGUID() const { return m_strCurDeviceGUID; }
    int ObservedDeviceCount() const { return m_mapDevices.size(); }

signals:
    void SignalDeviceRestoreDefalut();
    void SignalDeviceClearAll();
    void SignalZebDeviceEvent(Viewhub::CZebDeviceEvent eventDevice);
    void SignalZebDeviceManagerEvent(Viewhub::CZebDeviceManagerEvent eventManager);

private slots:
    void OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent eventManager);
    void OnUpdateZebDeviceState(Viewhub::CZebDeviceEvent eventDevice);
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnRelayTypeConfig();
    void OnSaveBtnClicked();
    void OnRestore();
    void OnRestoreOk();
    void OnChangeNotUseTab(int iRelayClass);
    void OnClear();
    void OnClearOk();

private:
    void FillDeviceList();
    void InitRelayViews();
    void UpdateEnableState();
    void SetCurrentDeviceIndex(const QModelIndex& index);
    void LoadDeviceRelays(const std::string& guid);
    void RefreshPools(const std::string& guid);
    void SaveDevice(const std::string& guid);
    // The jobs take the GUID by value, so a change of m_strCurDeviceGUID cannot alter the one they
    // work with.
    bool SaveDeviceJob(std::string guid);
    bool DefaultSettingJob(std::string guid);
    bool ClearAllSettingJob(std::string guid);
    QStandardItem* MakeDeviceItem(orvane::IAbstractZebDevice* device) const;
    QModelIndex FindRow(const std::string& guid) const;
    void Notice(const QString& text);
    // Host notices wait while a modal loop of this page runs: they would change or free the
    // settings objects the loop works on.
    void BeginModal() { ++m_nModal; }
    // Needs exactly one call for each BeginModal, since m_nModal is a count and not a flag; that
    // lets modal loops nest.
    void EndModal();

    CFloors* m_pFloors = nullptr;
    CRealys* m_pRelays[3] = {nullptr, nullptr, nullptr};
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pDeviceModel = nullptr;
    QMap<std::string, orvane::IAbstractZebDevice*> m_mapDevices;
    // Persistent, so it follows its row when others are inserted or removed, and turns invalid
    // when its own row goes.
    QPersistentModelIndex m_curIndex;
    std::string m_strCurDeviceGUID;
    // Off until the rights entry grants it.
    bool m_bConfigRight = true;
    CRelayConfigWidgetForm m_ui;
    std::atomic<bool> m_bJobFound{false};
    int m_nModal = 0;
    // Device and manager events have separate lists, so the order between the two kinds is not
    // recorded.
    std::vector<Viewhub::CZebDeviceEvent> m_heldDeviceEvents;
    std::vector<Viewhub::CZebDeviceManagerEvent> m_heldManagerEvents;
};

} // namespace Doorward
