#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include "Ridgescan/Ridgescan.h"

class QLabel;
class QLineEdit;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

// "Fingerprint Machine": the desktop fingerprint machine's model and, for the serial model,
// its port, baud rate and time-out.
class CFingerprintMachineDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CFingerprintMachineDlg(QWidget* parent = nullptr);

    void LoadFingerprintInfo(const Ridgescan::struRidgescanInfo& info);

    bool m_bSaveResult = true;

public slots:
    void OnSave();
    void OnRestoreDefault();
    void OnDeviceTypeChanged(int iIndexDevType);

private:
    void InitUI();

    TesselGUIToolkit::CComboBox* m_pCmbType = nullptr;
    QLabel* m_pLabelSerialportNum = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbSerialportNum = nullptr;
    QLabel* m_pLabelBaudRate = nullptr;
    TesselGUIToolkit::CComboBox* m_pCmbBaudRate = nullptr;
    QLabel* m_pLabelOverTime = nullptr;
    QLineEdit* m_pLineEditTimeoutTime = nullptr;
    QLabel* m_pLabelMS = nullptr;
    QLabel* m_pLabelType = nullptr;
};

} // namespace Doorward
