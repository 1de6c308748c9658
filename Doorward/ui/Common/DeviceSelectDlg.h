#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>

#include <string>
#include <vector>

namespace TesselGUIToolkit {
class CTableWidget;
}

namespace Doorward {

// Lists devices given by GUID with their nickname and IP address and returns the one picked.
class CDeviceSelectDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CDeviceSelectDlg(std::vector<std::string> deviceGuids, QWidget* parent = nullptr);
    ~CDeviceSelectDlg() override;

    std::string GetSelectedDeviceGUID() const;
    QString GetSelectedDeviceName() const;
    TesselGUIToolkit::CTableWidget* GetTable() const { return m_pTableDevice; }

public slots:
    void OnClickedOK();
    void OnItemDoubleClicked(QModelIndex index);

private:
    std::string m_strDeviceGUID;
    QString m_strDeviceName;
    TesselGUIToolkit::CTableWidget* m_pTableDevice = nullptr;
};

} // namespace Doorward
