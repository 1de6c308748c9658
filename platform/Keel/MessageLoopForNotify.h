#pragma once

#include "Keel/MessageLoopBase.h"
#include "Keel/Singleton.h"

#include <memory>

namespace Keel {

namespace details {
class CTaskLoop;
}

// The notification loop: one thread on which observers are told about changes and removed
// entities are finally destroyed. It starts on the first post; posting never runs the task
// on the poster's thread, a post from the loop thread itself included: it queues.
// Reached as CMessageLoopForNotify::Instance() or CSingleton<CMessageLoopForNotify>::Instance().
class CMessageLoopForNotify : public CMessageLoopBase, public CSingleton<CMessageLoopForNotify> {
    friend class CSingleton<CMessageLoopForNotify>;

public:
    static constexpr int kDefaultWaitMs = 30000;

    bool PostTask(CTask* task) override;
    bool PostDelayTask(CDelayTask* task) override;

    // For the host and tests. After Stop, posts are refused until Start.
    bool Start();
    // Refuses new posts, runs what is queued, gives pending delay tasks a last run, deletes
    // those still pending (on the loop thread) and joins.
    void Stop();
    bool IsRunning() const;

    // True once every task posted before the call has run; false on timeout or when called
    // on the loop thread.
    bool Flush(int timeoutMs = kDefaultWaitMs);
    // True once nothing is queued, running or pending as a delay task.
    bool WaitIdle(int timeoutMs = kDefaultWaitMs);
    // While paused no queued task starts; lets a test change things before a delivery.
    void Pause();
    void Resume();
    bool IsLoopThread() const;

    // Marks the calling thread as holding something that the loop's tasks may wait for (a
    // database transaction); marks nest. While marked, Flush and WaitIdle on that thread are
    // refused with an Error log instead of waiting, since the wait could never end.
    static void MarkHolding(bool holding);
    static bool IsHolding();

private:
    CMessageLoopForNotify();
    ~CMessageLoopForNotify() override;

    std::unique_ptr<details::CTaskLoop> m_loop;
};

} // namespace Keel
