#pragma once

// Peak memory of one benchmark measured in a process of its own: the program runs itself again
// with only that benchmark selected, and the fresh process reports its kernel high-water mark
// when it ends. So no side of a comparison reads a mark that another side, or the data set-up
// of another benchmark, left in a shared process.
//
// main calls TakePeakChildArgument before benchmark::Initialize and ReportPeakIfChild after the
// run; a benchmark reports PeakInOwnProcess("BM_Name") (its registered name, without the
// suffixes of its arguments and settings) as its peak.

#include "SelfRun.h"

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

// A benchmark that resets the mark before each of its runs (clear_refs) gives its own peak
// here; otherwise the process's mark at its end is reported.
inline double& ChildPeakMB()
{
    static double peak = -1;
    return peak;
}

// Starts the mark again from what the process holds now (after a set-up whose own peak is not
// the figure).
inline void ResetHighWaterMark()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline void ReportPeakIfChild()
{
    if (IsPeakChild())
        std::printf("peak_MB=%.1f\n", ChildPeakMB() >= 0 ? ChildPeakMB() : HighWaterMarkMB());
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
    std::string filter;
    for (char c : benchmarkName) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            filter += '\\';
        filter += c;
    }
    double peak = -1;
    const bool ok = RunSelf("", "--peak-child '--benchmark_filter=^" + filter + "(/.*)?$'", [&](const char* line) {
        if (std::strncmp(line, "peak_MB=", 8) == 0)
            peak = std::atof(line + 8);
    });
    return ok ? peak : -1;
}

} // namespace DoorwardBench
