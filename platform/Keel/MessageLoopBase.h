#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/Task.h"

namespace Keel {

// A thread that runs posted tasks one at a time, in posting order. Posting never waits for
// the task. Ownership passes with every call: an accepted task is deleted by the loop after
// it ran, a refused one (false) is deleted at once.
class CMessageLoopBase : public CNoncopyable {
public:
    virtual ~CMessageLoopBase() = default;

    virtual bool PostTask(CTask* task) = 0;
    // The loop keeps the task after each Run while IsStillDelay() answers true and runs it
    // again later; other tasks keep running in between.
    virtual bool PostDelayTask(CDelayTask* task) = 0;
};

} // namespace Keel
