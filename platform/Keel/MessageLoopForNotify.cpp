#include "Keel/MessageLoopForNotify.h"

#include "Keel/TaskLoop.h"

namespace Keel {

CMessageLoopForNotify::CMessageLoopForNotify()
    : m_loop(std::make_unique<details::CTaskLoop>("KeelNotify", true, details::CStoppable::RankNotifyLoop))
{
}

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
    return m_loop->Flush(timeoutMs);
}

bool CMessageLoopForNotify::WaitIdle(int timeoutMs)
{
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
