#pragma once

namespace Keel {
namespace details {

// Something that runs a thread of its own and can be told to end it before process exit.
class CStoppable {
public:
    // Lower ranks stop first: the threads that post notices end before the loop that
    // delivers them.
    enum Rank { RankWorker = 0, RankWorkLoop = 1, RankNotifyLoop = 2 };

    virtual void StopForShutdown() = 0;

protected:
    ~CStoppable() = default;
};

// Every live thread owner registers for its whole life. Unregister waits while a shutdown
// is stopping the object, so the object stays alive until that has finished.
void RegisterStoppable(CStoppable* object, int rank);
void UnregisterStoppable(CStoppable* object);
// Stops every object registered at the time of the call, lowest rank first.
void StopAllStoppables();

} // namespace details
} // namespace Keel
