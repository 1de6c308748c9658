#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace DoorwardTest {

// Sets the process umask for one test and restores it afterwards.
class CScopedUmask {
public:
    explicit CScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~CScopedUmask() { ::umask(m_old); }
    CScopedUmask(const CScopedUmask&) = delete;
    CScopedUmask& operator=(const CScopedUmask&) = delete;

private:
    mode_t m_old;
};

// The permission bits of path (-1 when it is not there).
inline int ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace DoorwardTest
