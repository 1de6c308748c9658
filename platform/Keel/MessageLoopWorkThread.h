#pragma once

#include "Keel/MessageLoopBase.h"

#include <memory>

namespace Keel {

namespace details {
class CTaskLoop;
}

// The module's work thread, reached as CSingleton<CMessageLoopWorkThread>::Instance().
// It runs between Start and Stop and may be started again after Stop. Posting before Start
// or after Stop is refused (false) and the task is deleted.
class CMessageLoopWorkThread : public CMessageLoopBase {
public:
    static constexpr int kDefaultWaitMs = 30000;

    CMessageLoopWorkThread();
    ~CMessageLoopWorkThread() override;

    // True when this call started the thread; false when it already runs.
    bool Start();
    // Refuses new posts, finishes every queued task (none of the stored work is lost),
    // deletes pending delay tasks after a last run, and returns when the thread has ended.
    void Stop();
    bool IsRunning() const;

    bool PostTask(CTask* task) override;
    bool PostDelayTask(CDelayTask* task) override;
    // Runs before every normal task already waiting; FIFO among priority tasks.
    bool PostPriorityTask(CTask* task);
    // Tasks waiting in both lanes, not counting the one running.
    int GetWorkTaskCount() const;

    // Test hooks: while paused no queued task starts; Flush waits for what was posted before.
    void Pause();
    void Resume();
    bool Flush(int timeoutMs = kDefaultWaitMs);
    bool WaitIdle(int timeoutMs = kDefaultWaitMs);
    bool IsLoopThread() const;

private:
    std::unique_ptr<details::CTaskLoop> m_loop;
};

} // namespace Keel
