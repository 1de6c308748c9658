#pragma once

// Peak memory of one benchmark measured in a process of its own: the program runs itself again
// with only that benchmark selected, and the fresh process reports its kernel high-water mark
// when it ends. So no side of a comparison reads a mark that another side, or the data set-up
// of another benchmark, left in a shared process.
//
// main calls TakePeakChildArgument before benchmark::Initialize and ReportPeakIfChild after the
// run; a benchmark reports PeakInOwnProcess("BM_Name") (its registered name, without the
// suffixes of its arguments and settings) as its peak.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace DoorwardBench {

inline bool& IsPeakChild()
{
    static bool child = false;
    return child;
}

inline void TakePeakChildArgument(int& argc, char** argv)
{
    int out = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peak-child") == 0)
            IsPeakChild() = true;
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

// The process's high-water mark (VmHWM) in MB; -1 when it cannot be read.
inline double HighWaterMarkMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

inline void ReportPeakIfChild()
{
    if (IsPeakChild())
        std::printf("peak_MB=%.1f\n", HighWaterMarkMB());
    std::fflush(stdout);
}

// The peak of a fresh process of this program that runs only the named benchmark (all its
// arguments, when it has several; its data
// set-up included); -1 when it could not be run. Inside such a process no further one is
// started and -1 is returned.
inline double PeakInOwnProcess(const std::string& benchmarkName)
{
    if (IsPeakChild())
        return -1;
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return -1;
    std::string filter;
    for (char c : benchmarkName) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            filter += '\\';
        filter += c;
    }
    const std::string command = "'" + std::string(self, static_cast<size_t>(length)) +
                                "' --peak-child '--benchmark_filter=^" + filter + "(/.*)?$' 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return -1;
    double peak = -1;
    char line[4096];
    while (std::fgets(line, sizeof(line), child)) {
        if (std::strncmp(line, "peak_MB=", 8) == 0)
            peak = std::atof(line + 8);
    }
    return pclose(child) == 0 ? peak : -1;
}

} // namespace DoorwardBench
