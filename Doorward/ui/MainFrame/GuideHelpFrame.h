#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>

namespace Doorward {

// The help page: no content of its own; selecting its tab asks the host for its guide help.
class CGuideHelpFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    explicit CGuideHelpFrame(QWidget* parent = nullptr);
    ~CGuideHelpFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    static void ShowGuideHelp();
};

} // namespace Doorward
