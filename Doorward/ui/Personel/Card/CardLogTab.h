#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <string>

namespace TesselGUIToolkit {
class CTreeView;
}

namespace Doorward {

class CAlarmDisplayModel;

// "Card Records": the access events of one person (major type 3), newest first.
class CCardLogTab : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    CCardLogTab(const std::string& personelID, QWidget* parent = nullptr);
    ~CCardLogTab() override;

    CAlarmDisplayModel* Model() const { return m_pAlarmModel; }

private:
    CAlarmDisplayModel* m_pAlarmModel = nullptr;
    TesselGUIToolkit::CTreeView* m_pCardLogTable = nullptr;
};

} // namespace Doorward
