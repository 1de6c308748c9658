#include "logical/ACSEvent/EventClock.h"

#include <ctime>

namespace Doorward {
namespace {

CSystemEventClock g_systemClock;
std::atomic<IEventClock*> g_clock{nullptr};

} // namespace

int64_t CSystemEventClock::Now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

IEventClock& EventClock()
{
    IEventClock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void SetEventClock(IEventClock* clock)
{
    g_clock.store(clock, std::memory_order_release);
}

} // namespace Doorward
