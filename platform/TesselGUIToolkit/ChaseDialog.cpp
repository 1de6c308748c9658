/*
 * Shows a busy dialog that blocks in exec() until one of the two end slots is called. Both go
 * through End(), which either finishes the running loop or stores the result for the next exec().
 * Key presses and close requests do not end it.
 */
#include "TesselGUIToolkit/ChaseDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CChaseDialog::CChaseDialog(QWidget* parent, const QString& animationPath, const QString& text, bool)
    : CBaseDialog(parent), m_strText(text), m_strAnimation(animationPath)
{
    setModal(true);
    m_pTitleBar->setVisible(false);
    auto* layout = new QVBoxLayout(GetSetUpUiWidget());
    m_pMovieLabel = new QLabel(GetSetUpUiWidget());
    m_pMovieLabel->setObjectName(QStringLiteral("ChaseAnimation"));
    m_pMovie = new QMovie(animationPath, QByteArray(), this);
    // An animation that does not load leaves only the text.
    if (m_pMovie->isValid()) {
        m_pMovieLabel->setMovie(m_pMovie);
    } else {
        m_pMovieLabel->setVisible(false);
    }
    layout->addWidget(m_pMovieLabel, 0, Qt::AlignHCenter);
    m_pTextLabel = new QLabel(text, GetSetUpUiWidget());
    m_pTextLabel->setObjectName(QStringLiteral("ChaseText"));
    layout->addWidget(m_pTextLabel, 0, Qt::AlignHCenter);
}

CChaseDialog::~CChaseDialog() = default;

QString CChaseDialog::GetText() const
{
    return m_strText;
}
QString CChaseDialog::GetAnimationPath() const
{
    return m_strAnimation;
}

int CChaseDialog::exec()
{
    // The stored result is used up here, so a later exec() blocks again. If OnStopChaseByAccept()
    // came first, this run returns Accepted without showing the dialog.
    if (m_bEndPending) {
        m_bEndPending = false;
        setResult(m_nPendingResult);
        return m_nPendingResult;
    }
    if (m_pMovie->isValid())
        m_pMovie->start();
    m_bRunning = true;
    // Bypasses the hooks of CBaseDialog::exec(), so the test watchdog does not cut a long wait
    // short.
    const int result = ExecWithoutHooks();
    m_bRunning = false;
    m_pMovie->stop();
    return result;
}

void CChaseDialog::End(int result)
{
    // With several calls before exec(), the last result wins.
    if (!m_bRunning) {
        m_bEndPending = true;
        m_nPendingResult = result;
        return;
    }
    // Set just around done(), so that closeEvent() can tell this ending from a close request by
    // the user.
    m_bEnding = true;
    done(result);
    m_bEnding = false;
}

void CChaseDialog::OnStopChaseByAccept()
{
    End(QDialog::Accepted);
}
void CChaseDialog::OnImmediatelyStopChase()
{
    End(QDialog::Rejected);
}

void CChaseDialog::keyPressEvent(QKeyEvent* event)
{
    // No cancel: Escape is swallowed.
    event->accept();
}

void CChaseDialog::closeEvent(QCloseEvent* event)
{
    if (m_bEnding)
        event->accept();
    else
        event->ignore();
}

} // namespace TesselGUIToolkit
