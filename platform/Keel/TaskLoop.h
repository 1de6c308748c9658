#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/ShutdownRegistry.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Keel {

class CTask;
class CDelayTask;

namespace details {

// One thread running posted tasks one at a time: a priority lane drained first, a normal
// lane, FIFO within each, and the delay tasks that asked to run again.
//
// Delay tasks are re-run in passes, in posting order: after any task, and while only delay
// tasks are pending, once at least kDelayPassInterval has gone by since the previous pass.
// The loop sleeps between passes instead of spinning, so queued tasks keep flowing beside
// delay tasks that wait for a long time.
//
// Stop refuses new posts, drains both lanes, runs one last delay pass, deletes the delay
// tasks still pending and joins. Every task is run and deleted on the loop thread.
class CTaskLoop : public CNoncopyable, private CStoppable {
public:
    static constexpr std::chrono::milliseconds kDelayPassInterval{50};

    // startOnPost: the first post starts the thread (until the first Stop); otherwise a post
    // before Start is refused.
    CTaskLoop(const char* threadName, bool startOnPost, int shutdownRank);
    ~CTaskLoop();

    // True when this call started the thread; false when it was already running or the
    // thread could not be created.
    bool Start();
    void Stop();
    bool IsRunning() const;

    // Takes ownership in every case; a refused task is deleted here, on the poster's thread.
    bool PostTask(CTask* task);
    bool PostPriorityTask(CTask* task);
    bool PostDelayTask(CDelayTask* task);

    // Tasks queued in both lanes and not started yet.
    int WaitingCount() const;

    // While paused no queued task starts (the running one finishes). Stop ends a pause.
    void Pause();
    void Resume();

    // True once every task posted before the call has run (delay tasks: their first run).
    // False on timeout, and when called on the loop thread itself.
    bool Flush(int timeoutMs);
    // True once nothing is queued, running or pending as a delay task.
    bool WaitIdle(int timeoutMs);

    bool IsLoopThread() const;

private:
    enum class State { Idle, Running, Stopping, Stopped };
    enum class Kind { Normal, Delay, Mark };
    struct Entry {
        CTask* task;
        Kind kind;
        std::uint64_t mark;
    };

    bool Post(CTask* task, Kind kind, bool priority);
    bool StartLocked(std::unique_lock<std::mutex>& lock);
    void ThreadMain();
    void RunEntry(const Entry& entry, std::unique_lock<std::mutex>& lock);
    void DelayPass(std::unique_lock<std::mutex>& lock);
    bool IsIdleLocked() const;
    void StopForShutdown() override;

    const char* m_threadName;
    const bool m_startOnPost;

    std::mutex m_control; // serialises Start and Stop from outside the loop
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // the loop thread waits on it
    std::condition_variable m_settled; // Flush and WaitIdle wait on it
    State m_state = State::Idle;
    bool m_bPaused = false;
    bool m_bBusy = false;
    std::deque<Entry> m_priority;
    std::deque<Entry> m_normal;
    int m_waiting = 0;
    std::vector<CDelayTask*> m_delays;
    std::chrono::steady_clock::time_point m_lastPass{};
    std::uint64_t m_marksPosted = 0;
    std::uint64_t m_marksDone = 0;
    std::thread m_thread;
};

} // namespace details
} // namespace Keel
