/*
 * Forwards posting, control and waiting to one owned task loop and adds a guard against deadlock.
 * MarkHolding keeps a count for the calling thread, and Flush and WaitIdle consult it before they
 * wait, returning false at once while it is above zero.
 */
#include "Keel/MessageLoopForNotify.h"

#include "Keel/Log.h"
#include "Keel/TaskLoop.h"

namespace Keel {

namespace {
// One counter per thread: a mark set on one thread does not refuse waits on another.
thread_local int t_holding = 0;

// A thread that holds what a queued task may wait for must not wait for the queue.
bool RefuseWait(const char* what)
{
    if (t_holding <= 0)
        return false;
    KLOG_ERROR("Keel",
               "%s of the notification loop refused: the calling thread holds a transaction that a "
               "notice may wait for.",
               what);
    return true;
}
} // namespace

void CMessageLoopForNotify::MarkHolding(bool holding)
{
    // Two marks and one release leave 1, still holding, so each true needs its false on the same
    // thread.
    t_holding += holding ? 1 : -1;
}

bool CMessageLoopForNotify::IsHolding()
{
    return t_holding > 0;
}

CMessageLoopForNotify::CMessageLoopForNotify()
    : m_loop(std::make_unique<details::CTaskLoop>("KeelNotify", true, details::CStoppable::RankNotifyLoop))
{
}

// Defined here because unique_ptr needs the complete CTaskLoop to delete it, and the header only
// declares that type.
CMessageLoopForNotify::~CMessageLoopForNotify() = default;

bool CMessageLoopForNotify::PostTask(CTask* task)
{
    return m_loop->PostTask(task);
}

bool CMessageLoopForNotify::PostDelayTask(CDelayTask* task)
{
    return m_loop->PostDelayTask(task);
}

bool CMessageLoopForNotify::Start()
{
    return m_loop->Start();
}

void CMessageLoopForNotify::Stop()
{
    m_loop->Stop();
}

bool CMessageLoopForNotify::IsRunning() const
{
    return m_loop->IsRunning();
}

bool CMessageLoopForNotify::Flush(int timeoutMs)
{
    if (RefuseWait("Flush"))
        return false;
    return m_loop->Flush(timeoutMs);
}

bool CMessageLoopForNotify::WaitIdle(int timeoutMs)
{
    if (RefuseWait("WaitIdle"))
        return false;
    return m_loop->WaitIdle(timeoutMs);
}

void CMessageLoopForNotify::Pause()
{
    m_loop->Pause();
}

void CMessageLoopForNotify::Resume()
{
    m_loop->Resume();
}

bool CMessageLoopForNotify::IsLoopThread() const
{
    return m_loop->IsLoopThread();
}

} // namespace Keel
