#pragma once

namespace Doorward {

// How a caller waits for a long operation running on another thread. Stop may be called from
// that other thread, and before Wait has begun.
class CWaiting {
public:
    virtual ~CWaiting() = default;
    // Returns once Stop has been called.
    virtual void Wait() = 0;
    virtual void Stop() = 0;
};

} // namespace Doorward
