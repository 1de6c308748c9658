#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace orvane {
class IAbstractAppAccessControlUI;
}

// The client's first-use guide of access control, which the module's help page asks for: a
// wizard whose steps are the module's add-person page (kind 1) and access-group page (kind 2),
// each asked of the module when its step first shows. Each step is shown through the module's
// guide action and left only when the module's guide
// query says it is done; closing the guide hands its pages back to the module, which destroys
// them. The steps scroll inside the window when they need more room than their screen has, the
// step buttons below them always in view.
class CGuideWindow : public QDialog {
    Q_OBJECT

public:
    CGuideWindow(orvane::IAbstractAppAccessControlUI* appUI, QWidget* parent);
    ~CGuideWindow() override;

    // Where a window frame that grew goes on its screen: moved by as little as it takes to lie
    // within the screen's available geometry, and no larger than that.
    static QRect FrameOnScreen(const QRect& frame, const QRect& available);

private slots:
    // A page showed its large picture or its small one again: the window follows its size, on
    // its screen, and gives back its size and place when the picture is small again.
    void OnPagePictureToggled(bool large);

private:
    void ShowStep(int step);
    void OnNext();

    orvane::IAbstractAppAccessControlUI* m_pAppUI;
    QScrollArea* m_pStepsArea = nullptr;
    QStackedWidget* m_pSteps = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
    QSize m_normalSize;
    QPoint m_normalPos;
};
