#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;

namespace Doorward {

// The form of the function choice: one box per optional function, in one column.
struct CollectUserAdvancedConfigForm {
    QGridLayout* gridLayout = nullptr;
    QGroupBox* m_pConfigGroupBox = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QCheckBox* m_pFunFirstCardBox = nullptr;
    QCheckBox* m_pFunAntiBackBox = nullptr;
    QCheckBox* m_pFunCrossAntiBackBox = nullptr;
    QCheckBox* m_pFunInterLockBox = nullptr;
    QCheckBox* m_pFunWhiteListBox = nullptr;
    QCheckBox* m_pFunAuthPwdBox = nullptr;
    QCheckBox* m_pFunRelayPwdBox = nullptr;
    QCheckBox* m_pFunBlackList = nullptr;

    void Setup(QWidget* widget);
};

// The dialog that chooses which advanced functions get a tab. It only edits the list; the tab
// widget stores it.
class CollectUserAdvancedConfigWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CollectUserAdvancedConfigWidget(QWidget* parent = nullptr);
    ~CollectUserAdvancedConfigWidget() override;

    // Checks the box of each listed code; other boxes stay as they are.
    void SetAdvancedFunctions(std::vector<int>& codes);
    void GetAdvancedFunctions(std::vector<int>& codes) const;

    const CollectUserAdvancedConfigForm& Form() const { return collectUserAdvancedConfig; }
    // The box of a code, null for codes without one.
    QCheckBox* BoxOfCode(int code) const;

private slots:
    void onApplySave();

private:
    CollectUserAdvancedConfigForm collectUserAdvancedConfig;
    std::vector<int> m_vecAdvancedFunction;
};

} // namespace Doorward
