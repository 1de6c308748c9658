#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"

#include <QMutex>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Doorward {

class CSyncEventManager;

// Watches the event clock for the daily synchronisation time of the host's configuration, runs
// one pass per date when it comes, and once the pass is complete tells the operator on the GUI
// thread which devices failed.
class CSyncEventThread : public QThread, public Keel::CSingleton<CSyncEventThread>, public Keel::CNoncopyable {
    Q_OBJECT

public:
    explicit CSyncEventThread(QObject* parent = nullptr);
    ~CSyncEventThread() override;

    // False when the loop already runs.
    bool StartThread();
    // Ends the loop and waits for it (a pass in progress included).
    void StopThread();

    // Left unchanged until the current pass is complete.
    void TakeFailedDeviceNames(std::vector<std::string>& names);
    void TakeFinishedDeviceNames(std::vector<std::string>& names);

    // Whether a pass is due at this poll: the configured "hh:mm:ss" of some date lies after the
    // previous poll and at or before now, and that date had no pass yet (lastPassDate, the
    // local "yyyy-MM-dd", is updated then). A poll that straddles the configured second still
    // runs the pass; an empty or malformed time never does.
    static bool IsPassDue(const std::string& configured, int64_t previousPoll, int64_t now, std::string& lastPassDate);

    // The manager the passes run on (the process's one unless a test sets another, before start).
    void SetSyncManager(CSyncEventManager* manager) { m_pManager = manager; }
    // The event-clock time of the last finished poll, and the passes run; for watching the loop.
    int64_t LastPollTime() const { return m_lastPoll.load(); }
    int PassCount() const { return m_passCount.load(); }

signals:
    // A pass is complete; emitted on this object's thread, the GUI thread.
    void SignalSyncEventFinished();

protected:
    void run() override;

private slots:
    void OnCheckResult();

private:
    void Poll(int64_t now, int64_t previous);
    // Waits until the event clock has moved past `seen` or the loop is stopped.
    void WaitPast(int64_t seen);

    QMutex m_mutex;
    std::atomic<bool> m_bRun{false};
    CSyncEventManager* m_pManager;
    std::string m_lastPassDate; // worker only
    bool m_bPassOpen = false;   // worker only
    std::atomic<int64_t> m_lastPoll{0};
    std::atomic<int> m_passCount{0};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};

} // namespace Doorward
