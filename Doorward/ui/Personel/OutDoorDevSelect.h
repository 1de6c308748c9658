#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>
#include <vector>

namespace TesselGUIToolkit {
class CStandardItemModel;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

// "Select Device": the outdoor devices no organisation holds, ticked for binding.
class COutDoorDevSelect : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kDeviceGuidRole = 715;

    explicit COutDoorDevSelect(QWidget* parent = nullptr);

    // One checkable entry per device the host knows; others are left out.
    void SetOutDoorDevs(const std::vector<std::string>& devGuids);
    std::vector<std::string> GetSelectedDevs() const { return m_vecSelected; }
    TesselGUIToolkit::CStandardItemModel* Model() const { return m_pModel; }

public slots:
    void OnClickedOK();

private:
    TesselGUIToolkit::CTreeView* m_pDeviceTable = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pModel = nullptr;
    std::vector<std::string> m_vecSelected;
};

} // namespace Doorward
