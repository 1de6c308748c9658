#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>

namespace Doorward {

struct AdvancedPageMaker;

// One advanced configuration page shown alone as a top-level tab, for a host asked to open a
// page whose tab widget is not among the module's pages.
class CLonePageFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    static constexpr int kAdvancedConfigRight = 7;

    CLonePageFrame(const AdvancedPageMaker& maker, QWidget* parent);
    ~CLonePageFrame() override;

    // The page the environment's DOORWARD_LONE_PAGE names, or null when it names none.
    static CLonePageFrame* FromEnvironment();

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;
    QWidget* GetPage() const { return m_pPage; }

private:
    const AdvancedPageMaker& m_maker;
    QWidget* m_pPage = nullptr;
};

} // namespace Doorward
