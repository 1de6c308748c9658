#pragma once

#include "Keel/NonThreadSafe.h"

#include <memory>

namespace Keel {

class CSingleBaseThread;

namespace Testing {
bool TriggerRunNow(CSingleBaseThread& thread, int timeoutMs);
} // namespace Testing

// One worker thread that calls Run once per period between BeginThread and EndThread.
// The first Run comes one period after BeginThread; Run returning false ends the worker.
// The wait between runs is interruptible, so EndThread does not sit out a long period.
//
// A derived class must call EndThread in its own destructor: the base destructor does it
// too, but by then Run would be called on a half-destroyed object.
class CSingleBaseThread : public CNonThreadSafe {
public:
    CSingleBaseThread();
    virtual ~CSingleBaseThread();
    CSingleBaseThread(const CSingleBaseThread&) = delete;
    CSingleBaseThread& operator=(const CSingleBaseThread&) = delete;

    // False when the worker already runs, the period is not positive or no thread could
    // be made.
    bool BeginThread(int periodMs);
    // Returns when the worker has ended: no Run happens during or after it. Called from
    // Run itself, it only asks the worker to end after this Run.
    void EndThread();
    bool IsThreadRunning() const;

    // Called on the worker once per period; false ends the worker.
    virtual bool Run() = 0;

private:
    friend bool Testing::TriggerRunNow(CSingleBaseThread& thread, int timeoutMs);
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace Keel
