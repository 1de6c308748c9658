#pragma once

#include "Keel/Singleton.h"

#include <functional>
#include <memory>

namespace Keel {
namespace details {
class CTaskLoop;
}
} // namespace Keel

namespace Viewhub {

// The host's own notification thread. Notices of the host's subjects (devices, resource
// groups) reach their observers here, one at a time and in posting order: never on the GUI
// thread and never on the module's notification loop, so receivers that queue signals to the
// GUI thread really cross threads. Started by the first post.
class CHostNotifyThread : public Keel::CSingleton<CHostNotifyThread> {
    friend class Keel::CSingleton<CHostNotifyThread>;

public:
    static constexpr int kDefaultWaitMs = 30000;

    // False when the thread refuses work (it is stopping); the job is then dropped.
    bool Post(std::function<void()> job);
    bool IsNotifyThread() const;
    // True once every job posted before the call has run; false on timeout or when called on
    // the notification thread itself.
    bool Flush(int timeoutMs = kDefaultWaitMs);

private:
    CHostNotifyThread();
    ~CHostNotifyThread();

    std::unique_ptr<Keel::details::CTaskLoop> m_loop;
};

namespace test {
// Waits until every host notice posted so far has been delivered. Tests flush; they never sleep.
bool FlushNotifications(int timeoutMs = CHostNotifyThread::kDefaultWaitMs);
} // namespace test

} // namespace Viewhub
