#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

class QLabel;
class QMovie;

namespace TesselGUIToolkit {

// The modal busy dialog: an animation and a text, no way for the operator to cancel. Its two
// end slots may be called before exec(); exec() then returns at once.
class CChaseDialog : public CBaseDialog {
    Q_OBJECT

public:
    CChaseDialog(QWidget* parent, const QString& animationPath, const QString& text, bool flag = false);
    ~CChaseDialog() override;

    QString GetText() const;
    QString GetAnimationPath() const;

    int exec() override;

public slots:
    void OnStopChaseByAccept();
    void OnImmediatelyStopChase();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void End(int result);

    QString m_strText;
    QString m_strAnimation;
    QLabel* m_pMovieLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
    QMovie* m_pMovie = nullptr;
    bool m_bRunning = false;
    bool m_bEndPending = false;
    int m_nPendingResult = 0;
    bool m_bEnding = false;
};

} // namespace TesselGUIToolkit
