#pragma once

#include "logical/NetWork/BlacklistDownloadMgr.h"

#include "Viewhub/IAbstractZebDeviceObserver.h"
#include "Viewhub/ZebDeviceEvent.h"

#include <QModelIndex>
#include <QWidget>

#include <string>
#include <unordered_set>
#include <vector>

class QFrame;

namespace TesselGUIToolkit {
class CSortFilterModel;
class CToolButton;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

class CMultiTreeView;
class CTreeViewWidget;
class CUpLoadModel;

// The upload management view of the face blacklist tab: the devices on the left, and for the
// chosen device every blacklist person sent to it with the outcome of its last upload. Clears
// whole devices and opens the dialog that removes chosen persons from chosen devices.
class CUpLoadWidget : public QWidget,
                      public CBlacklistDownloadMgrObserver,
                      public orvane::IAbstractZebDeviceManagerObserver {
    Q_OBJECT

public:
    explicit CUpLoadWidget(QWidget* parent = nullptr);
    ~CUpLoadWidget() override;

    // Called on the notification loop's thread.
    void OnNotify(const CBlacklistDownloadMgrObserver::Param& param) override;
    // Called on the host's thread.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override;

    // The clearing job: the devices that refused.
    std::vector<std::string> ClearDevParam(const std::vector<std::string>& devices);

    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    TesselGUIToolkit::CSortFilterModel* ResultFilterModel() const { return m_pUpLoadFilterModel; }
    CUpLoadModel* ResultModel() const { return m_pUpLoadModel; }
    CTreeViewWidget* DeviceTree() const { return m_pDeviceTreeWidget; }
    TesselGUIToolkit::CToolButton* ClearButton() const { return m_pClearBtn; }
    TesselGUIToolkit::CToolButton* DeleteButton() const { return m_pDeleteBtn; }
    const std::vector<std::string>& ClearedDevices() const { return m_vecClearDevices; }

signals:
    void SignalUpLoadProcess(int iProgress);
    void SignalZebDeviceManagerEvent(Viewhub::CZebDeviceManagerEvent event);

protected slots:
    void OnContrllerTreeItemChange(QModelIndex index);

private slots:
    void OnPicsClearBtnClicked();
    void OnPicsRemoveBtnClicked();
    void OnDeviceRemoved(QModelIndex index);
    void OnDeviceInserted(QModelIndex index);
    void OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent event);
    void RememberListedDevices();

private:
    void MakeFirstRowCurrent();

    TesselGUIToolkit::CToolButton* m_pClearBtn = nullptr;
    TesselGUIToolkit::CToolButton* m_pDeleteBtn = nullptr;
    QFrame* m_pLine = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    QWidget* m_tableContainer = nullptr;
    CMultiTreeView* m_pUpLoadTable = nullptr;

    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    TesselGUIToolkit::CSortFilterModel* m_pUpLoadFilterModel = nullptr;
    CUpLoadModel* m_pUpLoadModel = nullptr;
    std::vector<std::string> m_vecClearDevices;
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    // Every device the tree listed since the page was built, until the host removes it.
    std::unordered_set<std::string> m_setListedDevices;
};

} // namespace Doorward
