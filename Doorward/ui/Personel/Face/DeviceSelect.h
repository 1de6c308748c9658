#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>

#include <string>

namespace TesselGUIToolkit {
class CTableWidget;
}

namespace Doorward {

// "Select Device": the online devices that can capture a face; one is chosen.
class CDeviceSelect : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CDeviceSelect(QWidget* parent = nullptr);

    std::string GetDeviceID() const { return m_strDeviceID; }
    QString GetDeviceName() const { return m_strDeviceName; }
    TesselGUIToolkit::CTableWidget* Table() const { return m_pTableDevice; }

private slots:
    void OnClickedOK();
    void OnItemDoubleClicked(QModelIndex index);

private:
    bool TakeRow(int row);

    std::string m_strDeviceID;
    QString m_strDeviceName;
    TesselGUIToolkit::CTableWidget* m_pTableDevice = nullptr;
};

} // namespace Doorward
