/*
 * Finds the folder the module's files live under, and lists, creates, replaces and removes files
 * and folders through POSIX calls and std::filesystem. WritePrivateFile and RemoveWriteLeftovers
 * form a pair: the second recognises the temporary names the first makes, so a change to their
 * pattern must be made in both. State kept between calls is for tests: a folder override under a
 * mutex and an atomic count of deletions to fail.
 */
#include "Keel/FileUtil.h"

#include "Keel/FaultCount.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace Keel {
namespace {

using detail::TakeFault;

std::atomic<int> g_failDeleteDir{0};

std::mutex g_exeDirMutex;
std::string g_exeDirOverride;

// An empty name stays empty rather than becoming "/", which is how SetExeDir("") switches the
// override off.
std::string WithSeparator(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

std::string ProgramDir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return "./";
    std::string path(buf, static_cast<size_t>(n));
    // The slash is kept: "/opt/x/app" gives "/opt/x/".
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

namespace Testing {
// An empty folder returns to the normal lookup.
void SetExeDir(const std::string& dir)
{
    std::lock_guard<std::mutex> lock(g_exeDirMutex);
    g_exeDirOverride = WithSeparator(dir);
}

void FailNextDeleteDir(int count)
{
    g_failDeleteDir.store(count > 0 ? count : 0);
}
} // namespace Testing

namespace FileUtil {

// The test override wins over the environment, and a DOORWARD_HOME set to "" counts as unset.
std::string GetCurExeDirUtf8()
{
    {
        std::lock_guard<std::mutex> lock(g_exeDirMutex);
        if (!g_exeDirOverride.empty())
            return g_exeDirOverride;
    }
    const char* home = std::getenv("DOORWARD_HOME");
    if (home && *home)
        return WithSeparator(home);
    return ProgramDir();
}

std::string GetCurExeDir()
{
    return GetCurExeDirUtf8();
}

namespace {
// Name filters of folder listings match letters in either case.
bool StartsWithNoCase(const std::string& name, const std::string& prefix)
{
    if (name.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: tolower is undefined for negative char values, which bytes above 127
        // can be.
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}
} // namespace

std::vector<std::string> ListFileNames(const std::string& folder, const std::string& prefix, size_t length)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Kept apart from ec, so one entry whose type can't be read is skipped without ending the
        // listing.
        std::error_code typeError;
        if (name.size() == length && StartsWithNoCase(name, prefix) && it->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Works from the path upwards: for "a/b/c" with only "a" present, it recurses to make "a/b", then
// makes "c".
bool MakePrivateDir(const std::string& path)
{
    if (path.empty())
        return false;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateDir(p.substr(0, slash)))
        return false;
    // EEXIST means something took the name after the stat above; a folder made by another process
    // is accepted.
    if (::mkdir(p.c_str(), S_IRWXU) != 0)
        return errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // mkdir's mode is cut by the umask, so the full owner mode is set again.
    return ::chmod(p.c_str(), S_IRWXU) == 0;
}

bool DeleteDir(const std::string& path)
{
    namespace fs = std::filesystem;
    if (TakeFault(g_failDeleteDir))
        return false;
    // A trailing separator would make a link to a folder look like the folder itself, and its
    // target's files would go; the name without it is the link.
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty())
        return false;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(dir, ec);
    if (ec || st.type() == fs::file_type::not_found)
        return st.type() == fs::file_type::not_found;
    // symlink_status does not follow links, so a link to a folder is refused here.
    if (st.type() != fs::file_type::directory)
        return false;
    fs::remove_all(dir, ec);
    return !ec;
}

bool WritePrivateFile(const std::string& path, const std::string& bytes)
{
    std::string tmp = path + ".XXXXXX";
    // mkstemp writes the chosen name into tmp, which the rename and unlink below use.
    const int fd = ::mkstemp(&tmp[0]);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // A write may take only part: if 4 of 10 bytes go, the next round starts at offset 4 with
        // 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so that path never names contents that have not reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released after an earlier
    // failure too.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

int RemoveWriteLeftovers(const std::string& folder, const std::string& fileName)
{
    const std::string dir = WithSeparator(folder);
    const std::string prefix = fileName + ".";
    // mkstemp's six characters.
    constexpr size_t kTemporarySuffix = 6;
    int removed = 0;
    // For "a.db" the prefix is "a.db." and the length looked for is 11.
    for (const std::string& name : ListFileNames(dir, prefix, prefix.size() + kTemporarySuffix)) {
        struct stat st;
        const std::string path = dir + name;
        // The listing matches either case; the writer's names are exact.
        if (name.compare(0, prefix.size(), prefix) != 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace FileUtil
} // namespace Keel
