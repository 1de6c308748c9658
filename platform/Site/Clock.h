#pragma once

#include <atomic>
#include <cstdint>

namespace Site {

// The site's time in milliseconds. Tests put a manual clock in to move time on at will.
class IClock {
public:
    virtual ~IClock() {}
    virtual int64_t NowMs() const = 0;
};

class CSteadyClock : public IClock {
public:
    int64_t NowMs() const override;
};

class CManualClock : public IClock {
public:
    int64_t NowMs() const override { return m_now.load(); }
    void Set(int64_t ms) { m_now.store(ms); }

private:
    std::atomic<int64_t> m_now{0};
};

} // namespace Site
