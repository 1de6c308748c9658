#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace DoorwardTest {

// Puts at path something that exists but that no one can open for reading, whoever runs the
// test (the super-user included): a bound local socket. It can still be renamed over or
// removed. False when it could not be made.
inline bool MakeUnreadableFile(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    // The folder's path may be longer than a socket address holds: bind by the bare name.
    char previous[PATH_MAX];
    if (!::getcwd(previous, sizeof previous) || ::chdir(folder.c_str()) != 0)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ::chdir(previous) == 0 && bound;
}

} // namespace DoorwardTest
