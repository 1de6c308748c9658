#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>

namespace Doorward {

class CSmartCardFrame;

// "Modify Mafire Card": editing a smart card means collecting and writing a card again through
// the smart-card frame. Stores nothing; the card tab reads the frame after acceptance.
class CEditSmartCardDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CEditSmartCardDlg(QWidget* parent = nullptr);

    // True (with the message shown) when the frame's number is another stored card's.
    bool IsCardIssued();
    // The card's number before editing; also the frame's (its own number stays accepted).
    void SetCardNo(const std::string& cardNo);

    CSmartCardFrame* m_pSmartCardFrame = nullptr;
    std::string m_strCardNo;

private slots:
    void OnClickedOk();
};

} // namespace Doorward
