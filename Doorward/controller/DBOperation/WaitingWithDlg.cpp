#include "controller/DBOperation/WaitingWithDlg.h"

#include <QDialog>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace Doorward {

CWaitingWithDlg::CWaitingWithDlg(QWidget* parent, const QString& animation, const QString& text)
    : m_pDialog(new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint))
{
    m_pDialog->setModal(true);
    auto* layout = new QVBoxLayout(m_pDialog);
    auto* picture = new QLabel(m_pDialog);
    auto* movie = new QMovie(animation, QByteArray(), picture);
    picture->setMovie(movie);
    movie->start();
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(text, m_pDialog), 0, Qt::AlignHCenter);
    // Stop arrives from the worker; the dialog closes on its own thread.
    connect(this, &CWaitingWithDlg::SignalStopThread, m_pDialog, &QDialog::accept, Qt::QueuedConnection);
    connect(this, &CWaitingWithDlg::SignalStopThread, this, [this] { m_bStopped = true; }, Qt::QueuedConnection);
}

CWaitingWithDlg::~CWaitingWithDlg()
{
    delete m_pDialog;
}

void CWaitingWithDlg::Wait()
{
    if (!m_bStopped && m_pDialog)
        m_pDialog->exec();
}

void CWaitingWithDlg::Stop()
{
    emit SignalStopThread();
}

} // namespace Doorward
