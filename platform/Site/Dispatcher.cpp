#include "Site/Dispatcher.h"

#include "Site/Clock.h"
#include "Site/Site.h"

#include <chrono>

namespace Site {

int64_t CSteadyClock::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CDispatcher::CDispatcher(std::string name, IClock* clock) : m_name(std::move(name)), m_pClock(clock)
{
    m_thread = std::thread([this] { Loop(); });
    Keel::details::RegisterStoppable(this, RankWorker);
}

CDispatcher::~CDispatcher()
{
    Keel::details::UnregisterStoppable(this);
    StopForShutdown();
}

void CDispatcher::StopForShutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_cv.notify_all();
    m_idleCv.notify_all();
    if (m_thread.joinable() && !IsDispatcherThread())
        m_thread.join();
}

void CDispatcher::SetClock(IClock* clock)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pClock = clock;
    }
    m_cv.notify_all();
}

void CDispatcher::Post(std::function<void()> job, int64_t delayMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_jobs.push_back(Job{std::move(job), delayMs > 0 ? m_pClock->NowMs() + delayMs : 0, g_siteWorkDepth > 0});
    }
    m_cv.notify_all();
}

bool CDispatcher::WaitIdle(int timeoutMs)
{
    if (IsDispatcherThread())
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idleCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return m_jobs.empty() && !m_running; });
}

void CDispatcher::Discard()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.clear();
    m_idleCv.notify_all();
}

bool CDispatcher::IsDispatcherThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void CDispatcher::Wake()
{
    m_cv.notify_all();
}

void CDispatcher::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        // Jobs keep their order: a later job never overtakes a delayed one.
        const int64_t due = m_jobs.front().due;
        if (due > 0) {
            const int64_t now = m_pClock->NowMs();
            if (now < due) {
                // A manual clock only moves through Wake; a steady one by itself.
                m_cv.wait_for(lock, std::chrono::milliseconds(due - now));
                continue;
            }
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job.run(); // no site lock is held while a callback runs
        if (job.siteWork) {
            // What the job held (a reply's text) goes back as the site's work's.
            CSiteWork work;
            job.run = nullptr;
        }
        lock.lock();
        m_running = false;
        m_idleCv.notify_all();
    }
}

} // namespace Site
