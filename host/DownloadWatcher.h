#pragma once

#include <QEventLoop>
#include <QObject>
#include <QString>

// Starts the module's download of every access group and prints its progress and results.
// The module is reached through Qt's meta-object system only: the host includes nothing of it.
class CDownloadWatcher : public QObject {
    Q_OBJECT

public:
    explicit CDownloadWatcher(QObject* module, QObject* parent = nullptr);
    // False when the module offers no download or has no group to download.
    bool Start();
    // Waits until every group has its result; false after timeoutMs (a device that never
    // answers leaves its group open).
    bool Wait(int timeoutMs);
    bool IsFinished() const { return m_bFinished; }

public slots:
    void OnText(const QString& text);
    void OnFinished();

private:
    QObject* m_pModule;
    QEventLoop m_loop;
    bool m_bFinished = false;
};
