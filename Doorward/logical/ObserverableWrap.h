#pragma once

#include "Keel/Log.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/RunnableMethodFactory.h"
#include "Keel/Singleton.h"

#include <boost/thread/mutex.hpp>

#include <algorithm>
#include <atomic>
#include <list>
#include <thread>

namespace Doorward {

// The observer list of a subject (an entity or a store). A change is announced by
// PostNotification: a task carrying a copy of the Observer::Param goes to the notification
// loop, which delivers it to every observer's OnNotify, one notice at a time. The task holds a
// weak reference, so a notice still queued when its subject dies does nothing.
//
// The subject does not own its observers. An observer that is about to die leaves with
// SyncUnregisterObserver, which waits for a delivery under way; UnregisterObserver never waits,
// and an observer it defers may still be inside its OnNotify when it returns.
//
// Inside its own OnNotify an observer may register or unregister observers of the same subject
// (both take effect without waiting); it must not drop the last reference to the subject.
template <class Subject, class Observer> class CObserverableWrap {
public:
    using ObserverParam = typename Observer::Param;

    // Appends the observer; one observer may be registered more than once.
    bool RegisterObserver(Observer* observer)
    {
        if (!observer)
            return false;
        if (IsWalkingThread()) {
            // This thread is inside a delivery and already holds the list: appending keeps the
            // walk's position valid.
            m_observers.push_back(observer);
            return true;
        }
        boost::mutex::scoped_lock lock(m_listLock);
        DropPendingLocked();
        m_observers.push_back(observer);
        return true;
    }

    // Removes one registration now, or, while a notice is being delivered, marks it so that the
    // delivery skips and drops it.
    bool UnregisterObserver(Observer* observer)
    {
        if (!observer)
            return false;
        if (!IsWalkingThread() && m_listLock.try_lock()) {
            boost::mutex::scoped_lock lock(m_listLock, boost::adopt_lock);
            DropPendingLocked();
            RemoveFirst(observer);
            return true;
        }
        Defer(observer);
        return true;
    }

    // Removes one registration once no delivery is under way: when it returns, no call of that
    // observer runs or can start. Called from a delivery of this subject on its own thread it
    // cannot wait for itself, and defers instead. A thread holding a database transaction never
    // waits for a delivery (the delivery may wait for its transaction): with one under way the
    // registration is only marked, so no later delivery reaches it, and false is returned with
    // an Error log.
    bool SyncUnregisterObserver(Observer* observer)
    {
        if (!observer)
            return true;
        if (IsWalkingThread()) {
            Defer(observer);
            return true;
        }
        if (Keel::CMessageLoopForNotify::IsHolding()) {
            if (m_listLock.try_lock()) {
                boost::mutex::scoped_lock lock(m_listLock, boost::adopt_lock);
                DropPendingLocked();
                RemoveFirst(observer);
                return true;
            }
            Defer(observer);
            KLOG_ERROR("ACC", "SyncUnregisterObserver refused to wait for a delivery: the calling thread holds a "
                              "transaction; the observer is only marked for removal.");
            return false;
        }
        boost::mutex::scoped_lock lock(m_listLock);
        DropPendingLocked();
        RemoveFirst(observer);
        return true;
    }

    // Forgets every observer once no delivery is under way (a store's shut-down).
    void UnregisterAllObservers()
    {
        if (IsWalkingThread()) {
            boost::mutex::scoped_lock lock(m_pendingLock);
            m_pending.insert(m_pending.end(), m_observers.begin(), m_observers.end());
            return;
        }
        boost::mutex::scoped_lock lock(m_listLock);
        boost::mutex::scoped_lock pending(m_pendingLock);
        m_observers.clear();
        m_pending.clear();
    }

    // Queues the notice on the notification loop; the loop's answer to the post.
    bool PostNotification(const ObserverParam& param)
    {
        Keel::CTask* task = m_factory.NewRunnableMethod(&CObserverableWrap::NotifyObservers, param);
        return Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->PostTask(task);
    }

    // The delivery walk the posted task runs on the notification loop.
    void NotifyObservers(const ObserverParam& param)
    {
        boost::mutex::scoped_lock lock(m_listLock);
        m_walkThread.store(std::this_thread::get_id(), std::memory_order_release);
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            if (TakePending(*it)) {
                it = m_observers.erase(it);
                continue;
            }
            (*it)->OnNotify(param);
            ++it;
        }
        DropPendingLocked();
        m_walkThread.store(std::thread::id(), std::memory_order_release);
    }

protected:
    CObserverableWrap() : m_factory(this) {}

    ~CObserverableWrap()
    {
        // Notices still queued do nothing from now on; one that is being delivered on another
        // thread is waited for, since it walks this list.
        m_factory.RevokeAll();
        if (!IsWalkingThread()) {
            boost::mutex::scoped_lock wait(m_listLock);
        }
    }

    CObserverableWrap(const CObserverableWrap&) = delete;
    CObserverableWrap& operator=(const CObserverableWrap&) = delete;

private:
    bool IsWalkingThread() const { return m_walkThread.load(std::memory_order_acquire) == std::this_thread::get_id(); }

    void Defer(Observer* observer)
    {
        boost::mutex::scoped_lock lock(m_pendingLock);
        m_pending.push_back(observer);
    }

    // True when the observer was marked for removal; the mark is used up.
    bool TakePending(Observer* observer)
    {
        boost::mutex::scoped_lock lock(m_pendingLock);
        auto it = std::find(m_pending.begin(), m_pending.end(), observer);
        if (it == m_pending.end())
            return false;
        m_pending.erase(it);
        return true;
    }

    // With the list held: applies the removals that could not take the list at once.
    void DropPendingLocked()
    {
        boost::mutex::scoped_lock lock(m_pendingLock);
        for (Observer* observer : m_pending)
            RemoveFirst(observer);
        m_pending.clear();
    }

    void RemoveFirst(Observer* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }

    Keel::CScopedRunnableMethodFactory<CObserverableWrap> m_factory;
    std::list<Observer*> m_observers;
    boost::mutex m_listLock;
    std::list<Observer*> m_pending;
    boost::mutex m_pendingLock;
    // The thread running a delivery walk (it holds m_listLock), or none.
    std::atomic<std::thread::id> m_walkThread{};
};

} // namespace Doorward
