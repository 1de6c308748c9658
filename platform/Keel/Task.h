#pragma once

namespace Keel {

// A unit of work posted to a loop. A loop that accepted a task owns it and deletes it,
// through this virtual destructor, after Run has returned; tasks may come from the
// poster's own allocator.
class CTask {
public:
    virtual ~CTask() = default;
    virtual void Run() = 0;
};

// A task that a loop keeps and runs again, at intervals of its choosing, for as long as
// IsStillDelay answers true after a Run; then the loop deletes it on its own thread.
class CDelayTask : public CTask {
public:
    virtual bool IsStillDelay() { return m_bStillDelay; }

protected:
    void SetStillDelay(bool still) { m_bStillDelay = still; }

private:
    // Only read and written on the loop's thread once the task has been posted.
    bool m_bStillDelay = true;
};

// A task that may be told not to do its work any more.
class CCancelableTask : public CTask {
public:
    virtual void Cancel() = 0;
};

} // namespace Keel
