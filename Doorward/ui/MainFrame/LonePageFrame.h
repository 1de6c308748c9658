#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>

namespace Doorward {

struct AdvanceFunctionPage;

// One advanced configuration page shown alone as a top-level tab, for a host asked to open it
// by its tab text.
class CLonePageFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    static constexpr int kAdvancedConfigRight = 7;

    CLonePageFrame(const AdvanceFunctionPage& page, QWidget* parent);
    ~CLonePageFrame() override;

    // The page whose tab text the environment's DOORWARD_LONE_PAGE names, or null.
    static CLonePageFrame* FromEnvironment();
    // The page of that tab text among the advanced configuration pages, or null.
    static const AdvanceFunctionPage* FindPage(const QString& tabText);

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;
    QWidget* GetPage() const { return m_pPage; }

private:
    const AdvanceFunctionPage& m_page;
    QWidget* m_pPage = nullptr;
};

} // namespace Doorward
