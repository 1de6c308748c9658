#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QProgressBar;

namespace Doorward {

// The progress of a person export; cancelling asks the page to stop it.
class CBackupProgressBar : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CBackupProgressBar(QWidget* parent);
    QProgressBar* Bar() const { return m_pBar; }

signals:
    void SignalStopBackup();

public slots:
    void UpdateState(int done, int total);

private:
    QProgressBar* m_pBar = nullptr;
};

} // namespace Doorward
