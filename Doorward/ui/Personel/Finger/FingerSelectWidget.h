#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <vector>

namespace Doorward {

class CFingerGatherWidget;

// "Select Finger": picks fingers on the hand picture and gives them as a bit mask.
class CFingerSelectWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CFingerSelectWidget(QWidget* parent = nullptr);

    void SetFingerSelection(unsigned int mask, const std::vector<int>& collected);
    unsigned int GetFingerMask() const { return m_uiFingerMask; }
    CFingerGatherWidget* FingerShow() const { return m_pFingerShow; }

public slots:
    void OnClickOk();

private:
    CFingerGatherWidget* m_pFingerShow = nullptr;
    unsigned int m_uiFingerMask = 0;
};

} // namespace Doorward
