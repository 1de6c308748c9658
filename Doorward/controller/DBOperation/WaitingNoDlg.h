#pragma once

#include "controller/DBOperation/Waiting.h"

#include <QObject>

#include <atomic>

namespace Doorward {

// Waits without a dialog: the caller's event loop keeps running in steps of 10 ms until Stop.
class CWaitingNoDlg : public QObject, public CWaiting {
    Q_OBJECT

public:
    explicit CWaitingNoDlg(QObject* parent = nullptr);
    ~CWaitingNoDlg() override;

    void Wait() override;
    void Stop() override;

private:
    std::atomic<bool> m_bWaiting{true};
};

} // namespace Doorward
