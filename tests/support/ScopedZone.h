#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace DoorwardTest {

// Central European time with its summer rule, as a POSIX rule: no time-zone database needed.
constexpr const char* kSummerTimeZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// Switches the process time zone for one test and restores it afterwards.
class CScopedZone {
public:
    explicit CScopedZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CScopedZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CScopedZone(const CScopedZone&) = delete;
    CScopedZone& operator=(const CScopedZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace DoorwardTest
