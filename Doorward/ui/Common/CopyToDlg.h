#pragma once

#include "controller/AccessGroup/CopyToDeviceModel.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QList>

#include <string>

namespace TesselGUIToolkit {
class CLocationViewWidget;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Copy to" picker: the other access controllers, or their doors or card readers, as a
// check tree; the caller copies the settings to the GUIDs it returns.
class CCopyToDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CCopyToDlg(const std::string& sourceId, int copyType, QWidget* parent = nullptr);
    ~CCopyToDlg() override;

    QList<std::string>& GetSelectedDevices();

    CCopyToDeviceModel& GetModel() { return m_model; }
    TesselGUIToolkit::CTreeView* GetTreeView() const { return m_pTreeViewDoorsOfDevice; }

public slots:
    void OnConfirm();

private:
    CCopyToDeviceModel m_model;
    int m_iCopyType;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationViewWidget = nullptr;
    TesselGUIToolkit::CTreeView* m_pTreeViewDoorsOfDevice = nullptr;
};

} // namespace Doorward
