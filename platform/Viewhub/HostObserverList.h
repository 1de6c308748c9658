#pragma once

#include "Viewhub/HostNotifyThread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Viewhub {

// The observers of one host subject. Notices are posted to the host's notification thread
// and delivered there, in posting order. Unregistering waits for a delivery under way, so an
// observer that has left is never called again and may be deleted at once; from inside a
// delivery (on the notification thread) it takes effect without waiting.
//
// Held through a shared pointer: a notice still queued keeps the list alive after its subject
// has gone.
template <class Observer> class CHostObserverList : public std::enable_shared_from_this<CHostObserverList<Observer>> {
public:
    using Param = typename Observer::Param;

    bool Register(Observer* observer)
    {
        if (!observer)
            return false;
        std::lock_guard<std::mutex> lock(m_listMutex);
        m_observers.push_back(observer);
        return true;
    }

    // True when the observer was registered.
    bool Unregister(Observer* observer)
    {
        if (!observer)
            return false;
        std::unique_lock<std::mutex> delivering(m_deliverMutex, std::defer_lock);
        // Every delivery runs on the notification thread, so on it none is under way elsewhere.
        if (!CHostNotifyThread::Instance()->IsNotifyThread()) {
            m_nWaiting.fetch_add(1);
            delivering.lock();
            m_nWaiting.fetch_sub(1);
        }
        std::lock_guard<std::mutex> lock(m_listMutex);
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it == m_observers.end())
            return false;
        m_observers.erase(it);
        return true;
    }

    // Unregistering threads that wait for a delivery, for tests.
    int WaitingUnregisters() const { return m_nWaiting.load(); }

    // Queues the notice; false when the notification thread refused it.
    bool Post(const Param& param)
    {
        std::shared_ptr<CHostObserverList> self = this->shared_from_this();
        return CHostNotifyThread::Instance()->Post([self, param] { self->Deliver(param); });
    }

private:
    void Deliver(const Param& param)
    {
        std::lock_guard<std::mutex> delivering(m_deliverMutex);
        std::vector<Observer*> snapshot;
        {
            std::lock_guard<std::mutex> lock(m_listMutex);
            snapshot = m_observers;
        }
        for (Observer* observer : snapshot) {
            // An observer that left during this walk (from an earlier observer's notice) is
            // skipped.
            if (!IsRegistered(observer))
                continue;
            observer->OnNotify(param);
        }
    }

    bool IsRegistered(Observer* observer)
    {
        std::lock_guard<std::mutex> lock(m_listMutex);
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

    std::mutex m_deliverMutex; // held for a whole delivery
    std::mutex m_listMutex;
    std::vector<Observer*> m_observers;
    std::atomic<int> m_nWaiting{0};
};

} // namespace Viewhub
