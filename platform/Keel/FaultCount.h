#pragma once

#include <atomic>

namespace Keel {
namespace detail {

// Takes one from a test's count of calls that are to fail: true when this call is one of
// them. Safe from any thread; a count of 0 or less fails nothing.
inline bool TakeFault(std::atomic<int>& counter)
{
    int n = counter.load();
    while (n > 0) {
        if (counter.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

} // namespace detail
} // namespace Keel
