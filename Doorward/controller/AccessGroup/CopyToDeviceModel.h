#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <QList>

#include <string>

class QStandardItem;

namespace Doorward {

// The check tree of the targets a device's, door's or card reader's settings can be copied
// to, built once from the host's device list, with the source left out. It keeps the GUIDs of
// the checked targets in the order they were checked.
class CCopyToDeviceModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    enum Mode { DeviceMode = 0, DoorMode = 1, CardReaderMode = 2 };
    enum Role { NodeTypeRole = 657, DeviceGuidRole = 847, DoorGuidRole = 849, CardReaderGuidRole = 853 };
    enum NodeType { DeviceNode = 81, DoorNode = 82, CardReaderNode = 84 };

    CCopyToDeviceModel(const std::string& sourceGuid, int mode, QObject* parent = nullptr);
    ~CCopyToDeviceModel() override;

    QList<std::string>& GetCheckedDevices() { return m_lstChecked; }

public slots:
    void OnCheckStateChanged(QStandardItem* pItem);

private:
    void Build();
    // False only when there is no host device manager or no item.
    bool AddChildren(QStandardItem* deviceItem, const std::string& deviceGuid);

    std::string m_strSourceGuid;
    int m_iMode;
    QList<std::string> m_lstChecked;
};

} // namespace Doorward
