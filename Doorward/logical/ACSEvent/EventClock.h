#pragma once

#include <atomic>
#include <cstdint>

namespace Doorward {

// The time the event road reads: the daily synchronisation time, its wake-ups and the
// log-id cache's ages. Tests put a settable clock in and move time on instead of sleeping.
class IEventClock {
public:
    virtual ~IEventClock() = default;
    // Seconds since 1970.
    virtual int64_t Now() const = 0;
};

class CSystemEventClock : public IEventClock {
public:
    int64_t Now() const override;
};

class CManualEventClock : public IEventClock {
public:
    explicit CManualEventClock(int64_t now = 0) : m_now(now) {}
    int64_t Now() const override { return m_now.load(); }
    void Set(int64_t now) { m_now.store(now); }
    void Advance(int64_t seconds) { m_now.fetch_add(seconds); }

private:
    std::atomic<int64_t> m_now;
};

// The clock in use: the system clock unless a test set another. The caller keeps the one it
// sets alive until it sets null again (back to the system clock).
IEventClock& EventClock();
void SetEventClock(IEventClock* clock);

} // namespace Doorward
