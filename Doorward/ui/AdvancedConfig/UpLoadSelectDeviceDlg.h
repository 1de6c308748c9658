#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>
#include <vector>

namespace Doorward {

class CUpLoadDeviceWidget;

// "Select UpLoad Device": one device panel; OK needs a checked device.
class CUpLoadSelectDeviceDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CUpLoadSelectDeviceDlg(QWidget* parent = nullptr);
    ~CUpLoadSelectDeviceDlg() override;

    std::vector<std::string> GetCheckedDevices() const;
    int GetUpLoadMode() const;
    void SetModeVisible(bool visible);
    CUpLoadDeviceWidget* Panel() const { return m_pDeviceWidget; }

private slots:
    void OnComfirmClicked();

private:
    CUpLoadDeviceWidget* m_pDeviceWidget = nullptr;
};

} // namespace Doorward
