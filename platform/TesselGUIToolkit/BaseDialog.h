#pragma once

#include "TesselGUIToolkit/WidgetSizeFactory.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace TesselGUIToolkit {

// A frameless dialog with the toolkit's own title bar (title, optional title widgets, close
// button) above a content area. The close button is hidden until asked for; its click closes
// the dialog unless a subclass reconnects it, and Escape clicks it.
class CBaseDialog : public QDialog, public CWidgetSizeFactory {
    Q_OBJECT

public:
    explicit CBaseDialog(QWidget* parent = nullptr);
    ~CBaseDialog() override;

    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetCloseBtnVisible(bool visible);
    QToolButton* GetCloseBtn() const;
    // The widget a designer form is built into.
    QWidget* GetSetUpUiWidget() const;
    // Makes a widget the dialog's content (in place of the set-up widget).
    void SetContentWnd(QWidget* widget);
    void AddTitleWidget(QWidget* widget);
    bool IsMaximize() const;
    void Maximize();

    // Runs the test hooks (exec handler or watchdog) around the modal run.
    int exec() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The plain modal run, without the test hooks.
    int ExecWithoutHooks();

    QVBoxLayout* m_pMainLayout = nullptr;
    QWidget* m_pTitleBar = nullptr;
    QHBoxLayout* m_pTitleLayout = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QToolButton* m_pCloseBtn = nullptr;
    QWidget* m_pSetUpUiWidget = nullptr;
    QWidget* m_pContentWnd = nullptr;

private:
    int m_nExecSerial = 0;
};

} // namespace TesselGUIToolkit
