/*
 * A thin front for one owned task loop: each method passes its call and result straight through,
 * so queueing, locking and thread handling all live in that loop.
 */
#include "Keel/MessageLoopWorkThread.h"

#include "Keel/TaskLoop.h"

namespace Keel {

CMessageLoopWorkThread::CMessageLoopWorkThread()
    : m_loop(std::make_unique<details::CTaskLoop>("KeelWork", false, details::CStoppable::RankWorkLoop))
{
}

// Stays in this file, where CTaskLoop is a complete type that unique_ptr can delete.
CMessageLoopWorkThread::~CMessageLoopWorkThread() = default;

bool CMessageLoopWorkThread::Start()
{
    return m_loop->Start();
}

void CMessageLoopWorkThread::Stop()
{
    m_loop->Stop();
}

bool CMessageLoopWorkThread::IsRunning() const
{
    return m_loop->IsRunning();
}

bool CMessageLoopWorkThread::PostTask(CTask* task)
{
    // Whatever the result, the caller must not touch the task afterwards; the loop may already
    // have run and deleted it.
    return m_loop->PostTask(task);
}

bool CMessageLoopWorkThread::PostDelayTask(CDelayTask* task)
{
    return m_loop->PostDelayTask(task);
}

bool CMessageLoopWorkThread::PostPriorityTask(CTask* task)
{
    return m_loop->PostPriorityTask(task);
}

int CMessageLoopWorkThread::GetWorkTaskCount() const
{
    // A snapshot: other threads may post before the caller looks at it.
    return m_loop->WaitingCount();
}

void CMessageLoopWorkThread::Pause()
{
    m_loop->Pause();
}

void CMessageLoopWorkThread::Resume()
{
    m_loop->Resume();
}

bool CMessageLoopWorkThread::Flush(int timeoutMs)
{
    return m_loop->Flush(timeoutMs);
}

bool CMessageLoopWorkThread::WaitIdle(int timeoutMs)
{
    return m_loop->WaitIdle(timeoutMs);
}

bool CMessageLoopWorkThread::IsLoopThread() const
{
    return m_loop->IsLoopThread();
}

} // namespace Keel
