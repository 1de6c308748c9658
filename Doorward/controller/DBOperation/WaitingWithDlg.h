#pragma once

#include "controller/DBOperation/Waiting.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace Doorward {

// Waits behind a modal busy dialog with an animation and a text; Stop closes it, from any
// thread.
class CWaitingWithDlg : public QObject, public CWaiting {
    Q_OBJECT

public:
    CWaitingWithDlg(QWidget* parent, const QString& animation, const QString& text);
    ~CWaitingWithDlg() override;

    void Wait() override;
    void Stop() override;

signals:
    void SignalStopThread();

private:
    // Owned here unless a parent deletes it first.
    QPointer<QDialog> m_pDialog;
    bool m_bStopped = false;
};

} // namespace Doorward
