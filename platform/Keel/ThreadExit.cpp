/*
 * Finds threads by name by reading the comm file of each entry in /proc/self/task, and repeats
 * that scan every millisecond until no name matches or the deadline passes.
 */
#include "Keel/ThreadExit.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>

namespace Keel {
namespace {

bool AnyThreadNamed(const char* name)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        // A thread that ended between the listing and the read has no file left.
        if (std::getline(comm, threadName) && threadName == name) {
            found = true;
            break;
        }
    }
    closedir(tasks);
    return found;
}

} // namespace

bool WaitUntilNoThreadNamed(const char* name, int timeoutMs)
{
    // The kernel's copy is cut to 15 characters, so a longer name would never compare equal uncut.
    const std::string shortName = std::string(name).substr(0, 15);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (AnyThreadNamed(shortName.c_str())) {
        // Tested after a scan, so even a timeout of 0 looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Keel
