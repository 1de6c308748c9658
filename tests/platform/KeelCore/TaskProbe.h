#pragma once

#include "Keel/Task.h"

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace KeelCoreTest {

// Where and in which order tasks ran and were destroyed; filled from any thread.
class CProbe {
public:
    struct Event {
        int id;
        std::thread::id thread;
    };

    void Ran(int id) { Add(m_runs, id); }
    void Deleted(int id) { Add(m_deletes, id); }

    std::vector<Event> Runs() const { return Copy(m_runs); }
    std::vector<Event> Deletes() const { return Copy(m_deletes); }

    std::vector<int> RunOrder() const
    {
        std::vector<int> ids;
        for (const Event& e : Runs())
            ids.push_back(e.id);
        return ids;
    }

private:
    void Add(std::vector<Event>& list, int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        list.push_back(Event{id, std::this_thread::get_id()});
    }
    std::vector<Event> Copy(const std::vector<Event>& list) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return list;
    }

    mutable std::mutex m_mutex;
    std::vector<Event> m_runs;
    std::vector<Event> m_deletes;
};

// A task that reports its run and its destruction to a probe, and may do more when run.
class CProbeTask : public Keel::CTask {
public:
    CProbeTask(CProbe& probe, int id, std::function<void()> extra = {})
        : m_probe(probe), m_id(id), m_extra(std::move(extra))
    {
    }
    ~CProbeTask() override { m_probe.Deleted(m_id); }

    void Run() override
    {
        m_probe.Ran(m_id);
        if (m_extra)
            m_extra();
    }

private:
    CProbe& m_probe;
    int m_id;
    std::function<void()> m_extra;
};

// A delay task that stays delayed until its release function answers true.
class CProbeDelayTask : public Keel::CDelayTask {
public:
    CProbeDelayTask(CProbe& probe, int id, std::function<bool()> released)
        : m_probe(probe), m_id(id), m_released(std::move(released))
    {
    }
    ~CProbeDelayTask() override { m_probe.Deleted(m_id); }

    void Run() override
    {
        m_probe.Ran(m_id);
        if (m_released())
            SetStillDelay(false);
    }

private:
    CProbe& m_probe;
    int m_id;
    std::function<bool()> m_released;
};

} // namespace KeelCoreTest
