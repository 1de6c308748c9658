#pragma once

#include "Keel/ShutdownRegistry.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Site {

class IClock;

// One library's callback thread: jobs run one at a time in posting order (per device the
// order of replies holds). A job may carry a due time on the site's clock ("slow" replies).
class CDispatcher : public Keel::details::CStoppable {
public:
    CDispatcher(std::string name, IClock* clock);
    ~CDispatcher();
    CDispatcher(const CDispatcher&) = delete;
    CDispatcher& operator=(const CDispatcher&) = delete;

    void Post(std::function<void()> job, int64_t delayMs = 0);
    // True once the queue is empty and no job runs; false after timeoutMs (a watchdog, so a
    // test fails in place of hanging) or when called on the dispatcher thread itself.
    bool WaitIdle(int timeoutMs);
    // Drops every queued job (a running one finishes).
    void Discard();
    bool IsDispatcherThread() const;
    // The clock moved on: re-check due times.
    void Wake();
    void SetClock(IClock* clock);
    // Ends the thread before process exit (queued jobs are dropped; later posts are refused),
    // so it never outlives the libraries its callbacks use.
    void StopForShutdown() override;

private:
    struct Job {
        std::function<void()> run;
        int64_t due = 0;
        bool siteWork = false; // posted by the site's own work, which owns what it holds
    };
    void Loop();

    std::string m_name;
    IClock* m_pClock;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;     // work arrived, clock moved or stop
    std::condition_variable m_idleCv; // a job finished
    std::deque<Job> m_jobs;
    bool m_running = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace Site
