#pragma once

// Wall-time figures of a benchmark's roads, kept by road and data size while the benchmarks
// run, and printed at the end: each road against its bare side at every size, and each road's
// growth exponent between its sizes (1.0 is linear).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace DoorwardBench {

// Wall time of the measured parts of a benchmark's runs (paused parts left out by the caller).
class CWallTimer {
public:
    void Start() { m_start = std::chrono::steady_clock::now(); }
    void Stop() { m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }
    double Seconds() const { return m_seconds; }

private:
    std::chrono::steady_clock::time_point m_start;
    double m_seconds = 0;
};

// The median of the values (0 for none).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How a time grows with the size from one point to another: 1.0 is linear, 2.0 quadratic.
inline double GrowthExponent(double smallSize, double smallTime, double largeSize, double largeTime)
{
    return std::log(largeTime / smallTime) / std::log(largeSize / smallSize);
}

// Seconds per run, by road and size.
inline std::map<std::string, std::map<int64_t, double>>& ScaleFigures()
{
    static std::map<std::string, std::map<int64_t, double>> figures;
    return figures;
}

inline void NoteWall(const std::string& road, int64_t size, double secondsPerRun)
{
    ScaleFigures()[road][size] = secondsPerRun;
}

// Prints, for each (road, bare) pair, the ratio at every size both have, and for every road its
// growth exponent between consecutive sizes.
inline void PrintScaleReport(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    const auto& figures = ScaleFigures();
    std::printf("\n-- wall time per run, ratios and growth --\n");
    for (const auto& road : figures) {
        for (const auto& point : road.second)
            std::printf("%-34s n=%-9lld %10.3f ms\n", road.first.c_str(), static_cast<long long>(point.first),
                        point.second * 1000.0);
        for (auto it = road.second.begin(); it != road.second.end(); ++it) {
            auto next = std::next(it);
            if (next == road.second.end() || it->second <= 0)
                continue;
            const double exponent = GrowthExponent(double(it->first), it->second, double(next->first), next->second);
            std::printf("%-34s growth exponent %lld -> %lld: %.2f\n", road.first.c_str(),
                        static_cast<long long>(it->first), static_cast<long long>(next->first), exponent);
        }
    }
    for (const auto& pair : pairs) {
        auto road = figures.find(pair.first);
        auto bare = figures.find(pair.second);
        if (road == figures.end() || bare == figures.end())
            continue;
        for (const auto& point : road->second) {
            auto other = bare->second.find(point.first);
            if (other != bare->second.end() && other->second > 0)
                std::printf("%-34s / %s at n=%lld: %.2fx\n", pair.first.c_str(), pair.second.c_str(),
                            static_cast<long long>(point.first), point.second / other->second);
        }
    }
    std::fflush(stdout);
}

} // namespace DoorwardBench
