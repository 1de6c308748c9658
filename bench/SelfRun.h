#pragma once

// Runs this benchmark program once more in a fresh process, for figures that must not share a
// process with the rest of the run (a peak memory, a data set of another size).

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace DoorwardBench {

// Runs this program with the environment assignments env ("NAME=value ...", may be empty) and
// the arguments args (quoted by the caller), hands every line it prints to onLine, and gives
// whether it ended well. Its error output is dropped.
inline bool RunSelf(const std::string& env, const std::string& args, const std::function<void(const char*)>& onLine)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return false;
    const std::string command =
        env + " '" + std::string(self, static_cast<size_t>(length)) + "' " + args + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    char line[4096];
    while (std::fgets(line, sizeof(line), child))
        onLine(line);
    return pclose(child) == 0;
}

} // namespace DoorwardBench
