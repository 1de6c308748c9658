#pragma once

// One side of a benchmark (the module's road, its bare baseline, the host alone, one benchmark
// entry, a data set of another size) run in a process of its own, so that the peak memory
// reported for it is that process's own high-water mark and not one another side left behind.
// The benchmark program runs itself again with DOORWARD_BENCH_SIDE set to the side's name; the
// child does that side's work, reports its figures on a pipe and exits; the parent reads them and
// the child's peak resident memory from the kernel (wait4). The child's standard output is
// dropped (its figures come on the pipe); its error output stays.
//
// Sides of the program's own, in its main before anything else:
//     if (DoorwardBench::RequestedSide()) return RunMySide(DoorwardBench::RequestedSide());
// In the side: DoorwardBench::Report("ms", elapsed) for each figure.
// In the parent: DoorwardBench::SideResult r = DoorwardBench::RunSide("bare", {{"VAR", "value"}});
//
// One benchmark entry alone: a benchmark reports PeakInOwnProcess("BM_Name") (its registered
// name, without the suffixes of its arguments and settings) as its peak, and main calls
// ReportBenchmarkSide() after the run.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace DoorwardBench {

constexpr char kSideVariable[] = "DOORWARD_BENCH_SIDE";
constexpr char kReportFdVariable[] = "DOORWARD_BENCH_REPORT_FD";

// What a side reported, and the peak resident memory of its process in MB.
struct SideResult {
    std::map<std::string, double> values;
    double peakMB = 0;

    double Value(const std::string& name) const
    {
        const auto it = values.find(name);
        if (it == values.end())
            throw std::runtime_error("the side reported no " + name);
        return it->second;
    }
};

// In a child: the side it is to run; null in the parent.
inline const char* RequestedSide()
{
    const char* side = std::getenv(kSideVariable);
    return side && *side ? side : nullptr;
}

// In a child: hands one figure to the parent.
inline void Report(const std::string& name, double value)
{
    const char* fdText = std::getenv(kReportFdVariable);
    if (!fdText)
        return;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s %.17g\n", name.c_str(), value);
    if (n > 0 && static_cast<size_t>(n) < sizeof line)
        (void)!write(std::atoi(fdText), line, static_cast<size_t>(n));
}

// In the parent: runs this program again as the named side, with the extra environment and
// arguments, and waits for it. Throws when the child fails.
inline SideResult RunSide(const std::string& side, const std::vector<std::pair<std::string, std::string>>& env = {},
                          const std::vector<std::string>& args = {})
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("no pipe for the side");
    // Everything the child needs is built before the fork: between fork and exec only
    // async-signal-safe calls may run in a process with threads.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        bool replaced = name == kSideVariable || name == kReportFdVariable;
        for (const auto& kv : env)
            replaced = replaced || name == kv.first;
        if (!replaced)
            vars.push_back(var);
    }
    vars.push_back(std::string(kSideVariable) + "=" + side);
    vars.push_back(std::string(kReportFdVariable) + "=" + std::to_string(fds[1]));
    for (const auto& kv : env)
        vars.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (std::string& var : vars)
        envp.push_back(&var[0]);
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv = {self};
    for (std::string& arg : argStrings)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);

    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        if (devNull >= 0)
            close(devNull);
        throw std::runtime_error("cannot start the side");
    }
    if (pid == 0) {
        close(fds[0]);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        execve(self, argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    if (devNull >= 0)
        close(devNull);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the side " + side + " failed");
    SideResult result;
    result.peakMB = usage.ru_maxrss / 1024.0;
    std::istringstream lines(text);
    std::string name;
    double value = 0;
    while (lines >> name >> value)
        result.values[name] = value;
    return result;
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

// Starts the mark again from what the process holds now (after a set-up whose own peak is not
// the figure).
inline void ResetHighWaterMark()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

constexpr char kBenchmarkSide[] = "benchmark";

// In a child that runs one benchmark entry alone.
inline bool IsBenchmarkSide()
{
    const char* side = RequestedSide();
    return side && std::strcmp(side, kBenchmarkSide) == 0;
}

// A benchmark that resets the mark before each of its runs gives its own peak here; otherwise the
// process's mark at its end is reported.
inline double& BenchmarkSidePeakMB()
{
    static double peak = -1;
    return peak;
}

// In main after the run: a child running one benchmark entry reports its peak.
inline void ReportBenchmarkSide()
{
    if (IsBenchmarkSide())
        Report("peak_MB", BenchmarkSidePeakMB() >= 0 ? BenchmarkSidePeakMB() : HighWaterMarkMB());
}

// The peak of a fresh process of this program that runs only the named benchmark (all its
// arguments, when it has several; its data set-up included); -1 when it could not be run. Inside
// a side no further one is started and -1 is returned.
inline double PeakInOwnProcess(const std::string& benchmarkName)
{
    if (RequestedSide())
        return -1;
    std::string filter;
    for (char c : benchmarkName) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            filter += '\\';
        filter += c;
    }
    try {
        return RunSide(kBenchmarkSide, {}, {"--benchmark_filter=^" + filter + "(/.*)?$"}).Value("peak_MB");
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace DoorwardBench
