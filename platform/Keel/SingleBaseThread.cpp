/*
 * Runs a derived class's Run on a worker thread, once per period or when a test triggers it.
 * BeginThread starts Worker::Main, which waits on wake and calls Run with the mutex released;
 * EndThread sets stop, wakes the worker and joins it. The mutex guards the flags and counters they
 * share, while control keeps outside calls of BeginThread and EndThread from overlapping. The
 * worker is also registered for shutdown, which stops it through EndThread.
 */
#include "Keel/SingleBaseThread.h"

#include "Keel/Log.h"
#include "Keel/ShutdownRegistry.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace Keel {

namespace {
// Set to the Worker whose Main runs on this thread, so OnWorker can recognise calls made from
// inside Run.
thread_local const void* t_currentWorker = nullptr;
}

struct CSingleBaseThread::Worker : details::CStoppable {
    explicit Worker(CSingleBaseThread& owner) : owner(owner) {}

    void StopForShutdown() override { owner.EndThread(); }
    bool OnWorker() const { return t_currentWorker == this; }
    void Main();

    CSingleBaseThread& owner;
    std::mutex control; // serialises BeginThread and EndThread from outside the worker
    std::mutex mutex;
    std::condition_variable wake; // the worker waits on it
    std::condition_variable ran;  // TriggerRunNow waits on it
    bool running = false;
    bool stop = false;
    std::chrono::milliseconds period{0};
    std::uint64_t triggersAsked = 0;
    std::uint64_t triggersServed = 0;
    std::thread thread;
};

void CSingleBaseThread::Worker::Main()
{
    t_currentWorker = this;
    std::unique_lock<std::mutex> lock(mutex);
    auto due = std::chrono::steady_clock::now() + period;
    for (;;) {
        wake.wait_until(lock, due, [&] { return stop || triggersAsked > triggersServed; });
        if (stop)
            break;
        // Noted before Run, so a trigger that arrives during Run is not counted as served and
        // causes another one.
        const std::uint64_t asked = triggersAsked;
        if (asked == triggersServed && std::chrono::steady_clock::now() < due)
            continue;
        lock.unlock();
        bool more = false;
        try {
            more = owner.Run();
        } catch (const std::exception& e) {
            KLOG_ERROR("Keel", "a periodic thread's Run threw: %s", e.what());
        } catch (...) {
            KLOG_ERROR("Keel", "a periodic thread's Run threw a non-standard exception");
        }
        lock.lock();
        // Done before the test of more, so a trigger still succeeds when its Run was the last. An
        // exception leaves more false and ends the worker.
        triggersServed = asked;
        if (!more)
            break;
        // Counted from the end of Run: with a period of 1000 ms and a Run of 300 ms, starts are
        // 1300 ms apart.
        due = std::chrono::steady_clock::now() + period;
        ran.notify_all();
    }
    running = false;
    ran.notify_all();
    t_currentWorker = nullptr;
}

CSingleBaseThread::CSingleBaseThread() : m_worker(std::make_unique<Worker>(*this))
{
    details::RegisterStoppable(m_worker.get(), details::CStoppable::RankWorker);
}

CSingleBaseThread::~CSingleBaseThread()
{
    // Comes first because it waits for a shutdown that is still inside StopForShutdown on this
    // worker.
    details::UnregisterStoppable(m_worker.get());
    EndThread();
    if (m_worker->thread.joinable())
        m_worker->thread.detach(); // destroyed from inside its own Run
}

bool CSingleBaseThread::BeginThread(int periodMs)
{
    if (periodMs <= 0 || m_worker->OnWorker())
        return false;
    Worker& w = *m_worker;
    std::lock_guard<std::mutex> control(w.control);
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.running)
        return false;
    if (w.thread.joinable()) {
        // The previous worker ended by itself (Run returned false, or EndThread from Run).
        std::thread previous = std::move(w.thread);
        // The join may take a moment, and releasing the mutex keeps IsThreadRunning from blocking;
        // control still shuts out other starts and stops.
        lock.unlock();
        previous.join();
        lock.lock();
    }
    w.running = true;
    w.stop = false;
    w.period = std::chrono::milliseconds(periodMs);
    // Drops triggers the previous worker never served; otherwise the new one would call Run at
    // once instead of after a period.
    w.triggersServed = w.triggersAsked;
    try {
        w.thread = std::thread(&Worker::Main, &w);
    } catch (const std::system_error&) {
        w.running = false;
        return false;
    }
    return true;
}

void CSingleBaseThread::EndThread()
{
    Worker& w = *m_worker;
    // A thread cannot join itself, and control may be held by an outside EndThread that is already
    // joining this worker, so neither is attempted here.
    if (w.OnWorker()) {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.stop = true;
        return;
    }
    std::lock_guard<std::mutex> control(w.control);
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.stop = true;
        w.wake.notify_all();
        // Taken out under the mutex but joined after its release, because the worker needs the
        // mutex to finish.
        thread = std::move(w.thread);
    }
    if (thread.joinable())
        thread.join();
}

bool CSingleBaseThread::IsThreadRunning() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->running;
}

namespace Testing {

bool TriggerRunNow(CSingleBaseThread& thread, int timeoutMs)
{
    CSingleBaseThread::Worker& w = *thread.m_worker;
    if (w.OnWorker())
        return false;
    std::unique_lock<std::mutex> lock(w.mutex);
    if (!w.running || w.stop)
        return false;
    // The ticket is the count including this request: if 4 were asked before, it is 5, and the
    // wait ends once triggersServed reaches 5, the worker ends or time runs out.
    const std::uint64_t ticket = ++w.triggersAsked;
    w.wake.notify_all();
    w.ran.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                   [&] { return w.triggersServed >= ticket || !w.running; });
    return w.triggersServed >= ticket;
}

} // namespace Testing
} // namespace Keel
