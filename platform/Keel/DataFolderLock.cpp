#include "Keel/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Keel {

namespace {

std::string WithoutSeparator(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// The process id the holder wrote into the lock file; empty when it cannot be read.
std::string HolderOf(int fd)
{
    char buf[32] = {0};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i)
        pid += buf[i];
    return pid;
}

} // namespace

CDataFolderLock::~CDataFolderLock()
{
    Release();
}

bool CDataFolderLock::Acquire(const std::string& dir, std::string& reason)
{
    Release();
    const std::string folder = WithoutSeparator(dir);
    struct stat st;
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0) {
        reason = "the data folder " + folder + " does not exist (" + std::strerror(errno) +
                 "); create it or choose another data folder";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = "the data folder " + folder + " is a file, not a folder; choose another data folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = "the data folder " + folder + " is not writable (" + std::strerror(errno) +
                 "); give the module's user write access to it or choose another data folder";
        return false;
    }
    const std::string path = folder + "/" + FileName();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        reason = "the lock file " + path + " of the data folder cannot be opened (" + std::strerror(errno) +
                 "); remove it if it is not a file";
        return false;
    }
    // flock holds per open file, so a second hold in the same process is refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            reason = "the data folder is in use by process " + (holder.empty() ? std::string("(unknown)") : holder) +
                     " (" + folder + "); stop that process or choose another data folder";
        } else {
            reason = "the data folder " + folder + " cannot be locked (" + std::strerror(error) + ")";
        }
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        const int error = errno;
        ::close(fd);
        reason = "the lock file " + path + " cannot be written (" + std::strerror(error) +
                 (error == ENOSPC ? "; the disk is full: free some space" : "") + ")";
        return false;
    }
    m_fd = fd;
    m_dir = dir;
    return true;
}

void CDataFolderLock::Release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a later start lock a new file while an older
    // opener still waits on the removed one.
    ::ftruncate(m_fd, 0);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_dir.clear();
}

} // namespace Keel
