#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLineEdit;
class QSpinBox;

// The host's e-mail configuration window: mail server, port and sender. "OK" stores them at
// the host controller when server and sender are given.
class CEmailConfigDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CEmailConfigDlg(QWidget* parent = nullptr);
    ~CEmailConfigDlg() override;

private slots:
    void OnConfirmClicked();

private:
    QLineEdit* m_pServerEdit = nullptr;
    QSpinBox* m_pPortSpin = nullptr;
    QLineEdit* m_pSenderEdit = nullptr;
};
