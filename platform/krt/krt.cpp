#include "krt/krt.h"

#include "krt/Testing.h"

#include "Keel/FaultCount.h"
#include "Keel/FileUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

struct KRT_DirHandle {
    DIR* dir;
};

struct KRT_FileHandle {
    int fd;
};

namespace krt {
namespace {

const int kOpCount = 5;
std::atomic<int> g_faults[kOpCount];

bool TakeFault(Testing::Op op)
{
    return Keel::detail::TakeFault(g_faults[static_cast<int>(op)]);
}

std::string Normalized(const char* path)
{
    return path ? NormalizePath(path) : std::string();
}

bool WriteAll(int fd, const unsigned char* data, size_t len, size_t& written)
{
    written = 0;
    while (written < len) {
        const ssize_t n = ::write(fd, data + written, len - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, unsigned char* data, size_t len, size_t& got)
{
    got = 0;
    while (got < len) {
        const ssize_t n = ::read(fd, data + got, len - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Copies into a private file beside dst, which then takes dst's name in one step.
int CopyReplacing(const std::string& src, const std::string& dst, bool failIfExists)
{
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -1;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return -1;
    }
    std::string tmp = dst + ".krtcopy-XXXXXX";
    const int out = ::mkstemp(&tmp[0]);
    if (out < 0) {
        ::close(in);
        return -1;
    }
    bool ok = ::fchmod(out, st.st_mode & 0777) == 0;
    unsigned char buf[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        size_t written = 0;
        ok = WriteAll(out, buf, static_cast<size_t>(n), written);
    }
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (ok) {
        // link refuses an existing name, so "fail if it exists" holds even against a race.
        ok = failIfExists ? ::link(tmp.c_str(), dst.c_str()) == 0 : ::rename(tmp.c_str(), dst.c_str()) == 0;
    }
    ::unlink(tmp.c_str()); // after rename the name is gone already; after link it is a spare name
    return ok ? 0 : -1;
}

std::string ProgramPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace

std::string NormalizePath(const std::string& path)
{
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

namespace Testing {

void FailNext(Op op, int count)
{
    const int i = static_cast<int>(op);
    if (i >= 0 && i < kOpCount)
        g_faults[i].store(count > 0 ? count : 0);
}

void ClearFaults()
{
    for (std::atomic<int>& f : g_faults)
        f.store(0);
}

} // namespace Testing
} // namespace krt

int KRT_AccessFile(const char* path, int mode)
{
    if (!path)
        return -1;
    return ::access(krt::Normalized(path).c_str(), mode & (R_OK | W_OK)) == 0 ? 0 : -1;
}

int KRT_CopyFile(const char* src, const char* dst, int failIfExists)
{
    if (!src || !dst)
        return -1;
    const std::string to = krt::Normalized(dst);
    if (failIfExists && ::access(to.c_str(), F_OK) == 0)
        return -1;
    return krt::CopyReplacing(krt::Normalized(src), to, failIfExists != 0);
}

int KRT_DeleteFile(const char* path)
{
    if (!path)
        return -1;
    return ::unlink(krt::Normalized(path).c_str()) == 0 ? 0 : -1;
}

int KRT_GetCurExePath(char* buf, int size)
{
    if (!buf || size <= 0)
        return -1;
    buf[0] = '\0';
    if (krt::TakeFault(krt::Testing::Op::GetCurExePath))
        return -1;
    // The folder must be the one Keel names. When that is the program's own folder, the real
    // file name is given; a configured data folder gets the host's name appended.
    const std::string dir = Keel::FileUtil::GetCurExeDir();
    const std::string program = krt::ProgramPath();
    const size_t slash = program.rfind('/');
    const std::string path = slash != std::string::npos && program.substr(0, slash + 1) == dir ? program : dir + "host";
    if (path.size() + 1 > static_cast<size_t>(size))
        return -1;
    std::memcpy(buf, path.c_str(), path.size() + 1);
    return 0;
}

KRT_DIR KRT_OpenDir(const char* path)
{
    if (!path)
        return nullptr;
    DIR* dir = ::opendir(krt::Normalized(path).c_str());
    return dir ? new KRT_DirHandle{dir} : nullptr;
}

int KRT_CloseDir(KRT_DIR dir)
{
    if (!dir)
        return 0;
    const int rc = ::closedir(dir->dir);
    delete dir;
    return rc == 0 ? 0 : -1;
}

int KRT_MakeDir(const char* path)
{
    if (!path || krt::TakeFault(krt::Testing::Op::MakeDir))
        return -1;
    std::string p = krt::Normalized(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    // One level only: the folder above must be there.
    struct stat st {};
    const size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        (::stat(p.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return -1;
    // The module's folders hold its private data.
    return Keel::FileUtil::MakePrivateDir(p) ? 0 : -1;
}

KRT_FILE KRT_OpenFile(const char* path, int mode, int /*attr*/)
{
    if (!path || krt::TakeFault(krt::Testing::Op::OpenFile))
        return nullptr;
    const bool read = mode & KRT_FILE_READ;
    const bool create = mode & KRT_FILE_CREATE;
    const bool write = (mode & KRT_FILE_WRITE) || create; // creating a file means writing it
    if (!read && !write)
        return nullptr;
    int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    const std::string p = krt::Normalized(path);
    int fd = -1;
    if (create) {
        // A new file is its owner's alone (0600 whatever the umask); a rewritten file keeps its
        // mode and loses its old tail.
        fd = ::open(p.c_str(), flags | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd >= 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        else if (errno == EEXIST)
            fd = ::open(p.c_str(), flags | O_TRUNC);
    } else {
        fd = ::open(p.c_str(), flags);
    }
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return new KRT_FileHandle{fd};
}

int KRT_WriteFile(KRT_FILE file, const void* buf, unsigned len, unsigned* done)
{
    if (done)
        *done = 0;
    if (!file || (len > 0 && !buf) || krt::TakeFault(krt::Testing::Op::WriteFile))
        return -1;
    size_t written = 0;
    const bool ok = krt::WriteAll(file->fd, static_cast<const unsigned char*>(buf), len, written);
    if (done)
        *done = static_cast<unsigned>(written);
    return ok ? 0 : -1;
}

int KRT_ReadFile(KRT_FILE file, void* buf, unsigned len, unsigned* done)
{
    if (done)
        *done = 0;
    if (!file || (len > 0 && !buf) || krt::TakeFault(krt::Testing::Op::ReadFile))
        return -1;
    size_t got = 0;
    const bool ok = krt::ReadAll(file->fd, static_cast<unsigned char*>(buf), len, got);
    if (done)
        *done = static_cast<unsigned>(got);
    return ok ? 0 : -1;
}

int KRT_CloseFile(KRT_FILE file)
{
    if (!file)
        return 0;
    const int rc = ::close(file->fd);
    delete file;
    return rc == 0 ? 0 : -1;
}

unsigned KRT_GetTimeTick()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<unsigned>(static_cast<unsigned long long>(ms.count()));
}

void KRT_Sleep(unsigned ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

char* KRT_Strncpy(char* dst, const char* src, size_t n)
{
    if (!dst)
        return dst;
    if (!src) {
        std::memset(dst, 0, n);
        return dst;
    }
    return std::strncpy(dst, src, n);
}

void KRT_Sema::Post()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
    }
    m_cond.notify_one();
}

bool KRT_Sema::Wait(unsigned ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto ready = [this] { return m_count > 0; };
    if (ms == kInfinite)
        m_cond.wait(lock, ready);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(ms), ready))
        return false;
    --m_count;
    return true;
}
