#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>

#include <string>

namespace TesselGUIToolkit {
class CTableWidget;
}

namespace Doorward {

// "Select Device": the access devices persons can be imported from.
class CImportFromDeviceDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kDeviceGuidRole = Qt::UserRole + 1;
    CImportFromDeviceDlg(const std::string& orgId, QWidget* parent = nullptr);

    std::string GetDeviceGuid() const { return m_strDeviceGuid; }
    TesselGUIToolkit::CTableWidget* Table() const { return m_pTreeView_Device; }

private slots:
    void OnSaveBtnClicked();
    void OnItemDoubleClicked(QModelIndex index);

private:
    TesselGUIToolkit::CTableWidget* m_pTreeView_Device = nullptr;
    std::string m_strOrgID;
    std::string m_strDeviceGuid;
};

} // namespace Doorward
