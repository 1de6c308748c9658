#include "DownloadWatcher.h"

#include <QTimer>

#include <cstdio>

CDownloadWatcher::CDownloadWatcher(QObject* module, QObject* parent) : QObject(parent), m_pModule(module)
{
    // By name: the host sees the plugin only as a QObject.
    connect(module, SIGNAL(SignalDownloadText(QString)), this, SLOT(OnText(QString)));
    connect(module, SIGNAL(SignalDownloadFinished()), this, SLOT(OnFinished()));
}

bool CDownloadWatcher::Start()
{
    m_bFinished = false;
    bool started = false;
    if (!QMetaObject::invokeMethod(m_pModule, "DownloadAllGroups", Qt::DirectConnection, Q_RETURN_ARG(bool, started)))
        return false;
    return started;
}

bool CDownloadWatcher::Wait(int timeoutMs)
{
    if (m_bFinished)
        return true;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    watchdog.start(timeoutMs);
    m_loop.exec();
    return m_bFinished;
}

void CDownloadWatcher::OnText(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void CDownloadWatcher::OnFinished()
{
    m_bFinished = true;
    m_loop.quit();
}
