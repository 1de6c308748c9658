/*
 * Wraps each job in a task and queues it on a single loop thread that the host's notices share.
 * Posting, the thread check and the flush are all passed on to that loop.
 */
#include "Viewhub/HostNotifyThread.h"

#include "Keel/Task.h"
#include "Keel/TaskLoop.h"

#include <utility>

namespace Viewhub {

namespace {

class CJobTask : public Keel::CTask {
public:
    explicit CJobTask(std::function<void()> job) : m_job(std::move(job)) {}
    void Run() override { m_job(); }

private:
    std::function<void()> m_job;
};

} // namespace

// Stopped with the other posting threads, before the module's notification loop.
CHostNotifyThread::CHostNotifyThread()
    : m_loop(std::make_unique<Keel::details::CTaskLoop>("ViewhubNotify", true, Keel::details::CStoppable::RankWorker))
{
}

CHostNotifyThread::~CHostNotifyThread() = default;

bool CHostNotifyThread::Post(std::function<void()> job)
{
    // The job is moved into the task, so whatever it captured, such as a shared observer list,
    // lives as long as the task does.
    return m_loop->PostTask(new CJobTask(std::move(job)));
}

bool CHostNotifyThread::IsNotifyThread() const
{
    return m_loop->IsLoopThread();
}

bool CHostNotifyThread::Flush(int timeoutMs)
{
    return m_loop->Flush(timeoutMs);
}

namespace test {

bool FlushNotifications(int timeoutMs)
{
    return CHostNotifyThread::Instance()->Flush(timeoutMs);
}

} // namespace test

} // namespace Viewhub
