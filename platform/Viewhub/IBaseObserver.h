#pragma once

namespace orvane {

// The empty base of every observer interface. Observers are never deleted through it (each
// interface's one operation is its first slot), so it has no virtual destructor.
class IBaseObserver {
protected:
    IBaseObserver() = default;
    ~IBaseObserver() = default;
    IBaseObserver(const IBaseObserver&) = default;
    IBaseObserver& operator=(const IBaseObserver&) = default;
};

} // namespace orvane
