#include "Keel/TaskLoop.h"

#include "Keel/Log.h"
#include "Keel/Task.h"

#include <exception>
#include <pthread.h>
#include <system_error>
#include <utility>

namespace Keel {
namespace details {
namespace {

thread_local const CTaskLoop* t_currentLoop = nullptr;

// A task that throws must not take the loop thread, and with it the process, down.
// Returns false when Run threw.
bool RunGuarded(CTask* task, const char* loopName)
{
    try {
        task->Run();
        return true;
    } catch (const std::exception& e) {
        KLOG_ERROR("Keel", "a task on %s threw: %s", loopName, e.what());
    } catch (...) {
        KLOG_ERROR("Keel", "a task on %s threw a non-standard exception", loopName);
    }
    return false;
}

} // namespace

constexpr std::chrono::milliseconds CTaskLoop::kDelayPassInterval;

CTaskLoop::CTaskLoop(const char* threadName, bool startOnPost, int shutdownRank)
    : m_threadName(threadName), m_startOnPost(startOnPost)
{
    RegisterStoppable(this, shutdownRank);
}

CTaskLoop::~CTaskLoop()
{
    UnregisterStoppable(this);
    Stop();
    if (m_thread.joinable()) {
        // Only reachable when a task of this loop destroys the loop.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

bool CTaskLoop::Start()
{
    if (IsLoopThread())
        return false; // it is running: this very thread is it
    std::lock_guard<std::mutex> control(m_control);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_state == State::Running || m_state == State::Stopping)
        return false;
    if (m_thread.joinable()) {
        // The previous thread was told to stop from inside; it has ended or is about to.
        std::thread previous = std::move(m_thread);
        lock.unlock();
        previous.join();
        lock.lock();
    }
    return StartLocked(lock);
}

bool CTaskLoop::StartLocked(std::unique_lock<std::mutex>&)
{
    m_state = State::Running;
    m_lastPass = std::chrono::steady_clock::now();
    try {
        m_thread = std::thread(&CTaskLoop::ThreadMain, this);
    } catch (const std::system_error&) {
        m_state = State::Stopped;
        return false;
    }
    return true;
}

void CTaskLoop::Stop()
{
    if (IsLoopThread()) {
        // A task asked for it: the thread ends once the queue is drained; whoever calls
        // Start, Stop or the destructor next joins it.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == State::Running)
            m_state = State::Stopping;
        m_bPaused = false;
        m_wake.notify_all();
        return;
    }
    std::lock_guard<std::mutex> control(m_control);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_state == State::Idle)
        m_state = State::Stopped; // never started: nothing queued, later posts are refused
    if (m_state == State::Running)
        m_state = State::Stopping;
    m_bPaused = false;
    m_wake.notify_all();
    std::thread thread = std::move(m_thread);
    lock.unlock();
    if (thread.joinable())
        thread.join();
}

bool CTaskLoop::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state == State::Running;
}

bool CTaskLoop::PostTask(CTask* task)
{
    return Post(task, Kind::Normal, false);
}

bool CTaskLoop::PostPriorityTask(CTask* task)
{
    return Post(task, Kind::Normal, true);
}

bool CTaskLoop::PostDelayTask(CDelayTask* task)
{
    return Post(task, Kind::Delay, false);
}

bool CTaskLoop::Post(CTask* task, Kind kind, bool priority)
{
    if (!task)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        bool accept = m_state == State::Running;
        if (!accept && m_state == State::Idle && m_startOnPost)
            accept = StartLocked(lock);
        if (accept) {
            (priority ? m_priority : m_normal).push_back(Entry{task, kind, 0});
            ++m_waiting;
            m_wake.notify_one();
            return true;
        }
    }
    // Ownership passed with the call: the poster never deletes after a post.
    delete task;
    return false;
}

int CTaskLoop::WaitingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
}

void CTaskLoop::Pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPaused = true;
}

void CTaskLoop::Resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPaused = false;
    m_wake.notify_all();
}

bool CTaskLoop::Flush(int timeoutMs)
{
    if (IsLoopThread())
        return false; // the tasks before us cannot run while we wait
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_state != State::Running && m_state != State::Stopping)
        return m_normal.empty() && m_priority.empty();
    // A mark in the normal lane runs after every task posted before it, whichever lane.
    const std::uint64_t mark = ++m_marksPosted;
    m_normal.push_back(Entry{nullptr, Kind::Mark, mark});
    m_wake.notify_one();
    return m_settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_marksDone >= mark; });
}

bool CTaskLoop::IsIdleLocked() const
{
    return m_normal.empty() && m_priority.empty() && !m_bBusy && m_delays.empty();
}

bool CTaskLoop::WaitIdle(int timeoutMs)
{
    if (IsLoopThread())
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return IsIdleLocked(); });
}

bool CTaskLoop::IsLoopThread() const
{
    return t_currentLoop == this;
}

void CTaskLoop::StopForShutdown()
{
    Stop();
}

void CTaskLoop::RunEntry(const Entry& entry, std::unique_lock<std::mutex>& lock)
{
    if (entry.kind == Kind::Mark) {
        m_marksDone = entry.mark;
        return;
    }
    m_bBusy = true;
    lock.unlock();
    const bool ok = RunGuarded(entry.task, m_threadName);
    CDelayTask* keep = nullptr;
    if (entry.kind == Kind::Delay && ok) {
        auto* delay = static_cast<CDelayTask*>(entry.task);
        if (delay->IsStillDelay())
            keep = delay;
    }
    if (!keep)
        delete entry.task;
    lock.lock();
    if (keep) {
        // The first pending task starts the pass clock: its next run is a full interval away.
        if (m_delays.empty())
            m_lastPass = std::chrono::steady_clock::now();
        m_delays.push_back(keep);
    }
    m_bBusy = false;
}

void CTaskLoop::DelayPass(std::unique_lock<std::mutex>& lock)
{
    std::vector<CDelayTask*> batch;
    batch.swap(m_delays);
    if (!batch.empty()) {
        m_bBusy = true;
        lock.unlock();
        std::vector<CDelayTask*> keep;
        keep.reserve(batch.size());
        for (CDelayTask* task : batch) {
            if (RunGuarded(task, m_threadName) && task->IsStillDelay())
                keep.push_back(task);
            else
                delete task;
        }
        lock.lock();
        // Tasks that joined during the pass came after these in posting order.
        keep.insert(keep.end(), m_delays.begin(), m_delays.end());
        m_delays.swap(keep);
        m_bBusy = false;
    }
    m_lastPass = std::chrono::steady_clock::now();
}

void CTaskLoop::ThreadMain()
{
    t_currentLoop = this;
    pthread_setname_np(pthread_self(), m_threadName);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        const bool stopping = m_state != State::Running;
        if (m_bPaused && !stopping) {
            m_settled.notify_all();
            m_wake.wait(lock);
            continue;
        }
        std::deque<Entry>* lane = !m_priority.empty() ? &m_priority : !m_normal.empty() ? &m_normal : nullptr;
        if (lane) {
            const Entry entry = lane->front();
            lane->pop_front();
            if (entry.kind != Kind::Mark)
                --m_waiting;
            RunEntry(entry, lock);
            if (!m_delays.empty() && std::chrono::steady_clock::now() - m_lastPass >= kDelayPassInterval)
                DelayPass(lock);
            m_settled.notify_all();
            continue;
        }
        if (stopping)
            break;
        if (!m_delays.empty()) {
            const auto due = m_lastPass + kDelayPassInterval;
            if (std::chrono::steady_clock::now() >= due) {
                DelayPass(lock);
                m_settled.notify_all();
            } else {
                m_wake.wait_until(lock, due);
            }
            continue;
        }
        m_settled.notify_all();
        m_wake.wait(lock);
    }
    // Last chance for delay tasks whose holders let go, then release the rest here, on the
    // loop thread, as their owners expect.
    DelayPass(lock);
    std::vector<CDelayTask*> rest;
    rest.swap(m_delays);
    m_bBusy = !rest.empty();
    lock.unlock();
    for (CDelayTask* task : rest)
        delete task;
    lock.lock();
    m_bBusy = false;
    m_state = State::Stopped;
    m_settled.notify_all();
    t_currentLoop = nullptr;
}

} // namespace details
} // namespace Keel
