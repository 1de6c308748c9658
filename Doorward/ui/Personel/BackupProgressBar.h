#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

class QLabel;
class QProgressBar;

namespace TesselGUIToolkit {
class CCommandButton;
}

namespace Doorward {

// The progress of a running export. Cancel asks first and then asks the user to stop it;
// closing the dialog asks for the stop at once. Its users hide it when the export ends.
class CBackupProgressBar : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    explicit CBackupProgressBar(QWidget* parent);
    QProgressBar* Bar() const { return m_pProgressBar; }
    QLabel* ProgressLabel() const { return m_pLabel; }
    TesselGUIToolkit::CCommandButton* CancelButton() const { return m_pExitBtn; }

signals:
    void SignalStopBackup();

public slots:
    void UpdateState(int done, int total);
    void OnCancelButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pLabel = nullptr;
    TesselGUIToolkit::CCommandButton* m_pExitBtn = nullptr;
};

} // namespace Doorward
