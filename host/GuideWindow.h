#pragma once

#include <QDialog>
#include <QSize>

class QPushButton;
class QStackedWidget;

namespace orvane {
class IAbstractAppAccessControlUI;
}

// The client's first-use guide of access control, which the module's help page asks for: a
// wizard whose steps are the module's add-person page (kind 1) and access-group page (kind 2),
// each asked of the module when its step first shows. Each step is shown through the module's
// guide action and left only when the module's guide
// query says it is done; closing the guide hands its pages back to the module, which destroys
// them.
class CGuideWindow : public QDialog {
    Q_OBJECT

public:
    CGuideWindow(orvane::IAbstractAppAccessControlUI* appUI, QWidget* parent);
    ~CGuideWindow() override;

private slots:
    // A page showed its large picture or its small one again: the window follows its size.
    void OnPagePictureToggled(bool large);

private:
    void ShowStep(int step);
    void OnNext();

    orvane::IAbstractAppAccessControlUI* m_pAppUI;
    QStackedWidget* m_pSteps = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
    QSize m_normalSize;
};
