#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLabel;

namespace TesselGUIToolkit {
class CToolPushButton;
}

namespace Doorward {

// Asks which of two operations to run, each a large icon button: one click picks it and
// accepts. The codes: 0 import persons, 1 import faces, 2 export persons, 3 export faces.
class CImExportSelectDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    enum Option { ImportPersonel = 0, ImportFace = 1, ExportPersonel = 2, ExportFace = 3 };

    CImExportSelectDlg(int firstOption, int secondOption, QWidget* parent);
    // The code of the checked button; 0 when none is.
    int GetSelectedType() const;
    TesselGUIToolkit::CToolPushButton* FirstButton() const { return m_pButton_1; }
    TesselGUIToolkit::CToolPushButton* SecondButton() const { return m_pButton_2; }

private slots:
    void OnButtonClicked();
    void OnSaveBtnClicked();

private:
    void InitUi();

    int m_nFirstOption = 0;
    int m_nSecondOption = 0;
    TesselGUIToolkit::CToolPushButton* m_pButton_1 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pButton_2 = nullptr;
    QLabel* m_pTipLabel = nullptr;
};

} // namespace Doorward
