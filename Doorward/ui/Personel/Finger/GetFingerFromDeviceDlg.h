#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>

#include <string>

namespace TesselGUIToolkit {
class CTableWidget;
}

namespace Doorward {

struct RemoteFingerData;

// "Select Device": the available devices that collect fingerprints; accepted when the chosen
// one is logged in, whose login then serves the next captures.
class CGetFingerFromDeviceDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CGetFingerFromDeviceDlg(RemoteFingerData* data, QWidget* parent = nullptr);

    TesselGUIToolkit::CTableWidget* Table() const { return m_pTreeView_Device; }

private slots:
    void OnSaveBtnClicked();
    void OnItemDoubleClicked(QModelIndex index);

private:
    void LoadDevices();

    RemoteFingerData* m_pData;
    std::string m_strDeviceID;
    TesselGUIToolkit::CTableWidget* m_pTreeView_Device = nullptr;
};

} // namespace Doorward
