#include "ui/InterCom/VideoIntercom/IntercomClock.h"

#include <atomic>

namespace Doorward {
namespace {

CSystemEventClock g_systemClock;
std::atomic<IEventClock*> g_clock{nullptr};

} // namespace

IEventClock& IntercomClock()
{
    IEventClock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : g_systemClock;
}

void SetIntercomClock(IEventClock* clock)
{
    g_clock.store(clock, std::memory_order_release);
}

} // namespace Doorward
