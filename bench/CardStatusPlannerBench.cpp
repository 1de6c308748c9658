// Planning a device's download from its card-status rows: the merge finds each card's entry
// through an index, so the cost grows with the rows, not with rows times cards. A merge that
// looks entries up by walking the list is measured beside it for comparison. PlanGrowth times
// both plans at 3,125 and at 16 times the cards in turns and prints the growth exponent, beside
// a bare copy of the same rows into entries of their own (no merging) at both sizes.
#include "BenchSize.h"
#include "ScaleReport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusPlanner.h"
#include "logical/Database/CardStatusTableSession.h"

#include "Rowvault/SQLite3Conn.h"
#include "Viewhub/DBSchema.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Doorward;

namespace {

std::string CardGuid(int i)
{
    char text[40];
    std::snprintf(text, sizeof text, "5E1A4C8B-0000-4000-8000-%012d", i);
    return text;
}

const char kListed[] = "0A000000-0000-4000-8000-000000000001";
const char kOther[] = "0B000000-0000-4000-8000-000000000002";

// A device's rows as the device index delivers them (by group, then card): every card has a
// changed right through the listed group and a downloaded one through another group; every
// tenth card instead loses its listed right.
std::vector<CardStatusRow> DeviceRows(int cards)
{
    std::vector<CardStatusRow> rows;
    rows.reserve(2 * static_cast<size_t>(cards));
    for (const char* group : {kListed, kOther})
        for (int i = 0; i < cards; ++i) {
            CardStatusRow row;
            row.GroupGuid = group;
            row.Info.CardGuid = CardGuid(i);
            row.Info.CardNo = std::to_string(3000000000LL + i);
            row.Info.PlanIndex = group == kListed ? 1 : 2;
            row.Info.DoorRight[0] = group == kListed ? 0x3u : 0xCu;
            row.Info.DownStatus = group == kListed ? kCardChanged : kCardDownloaded;
            row.RemoveFlag = group == kListed && i % 10 == 0 ? kRemoveRight : kKeepRight;
            rows.push_back(std::move(row));
        }
    return rows;
}

void PlanIncremental(benchmark::State& state)
{
    const std::vector<CardStatusRow> rows = DeviceRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CardStatusInfo> download, removal;
        CardStatusPlanner::PlanIncremental({kListed}, rows, download, removal);
        benchmark::DoNotOptimize(download.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["cards/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void PlanFull(benchmark::State& state)
{
    const std::vector<CardStatusRow> rows = DeviceRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CardStatusInfo> download;
        CardStatusPlanner::PlanFull({kListed}, rows, download);
        benchmark::DoNotOptimize(download.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["cards/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// For comparison: the full plan with each card's entry found by walking the list.
void PlanFullByListWalk(benchmark::State& state)
{
    const std::vector<CardStatusRow> rows = DeviceRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CardStatusInfo> download;
        for (const CardStatusRow& row : rows) {
            if (row.RemoveFlag != kKeepRight)
                continue;
            CardStatusInfo* entry = nullptr;
            for (CardStatusInfo& e : download)
                if (e.CardGuid == row.Info.CardGuid) {
                    entry = &e;
                    break;
                }
            if (entry) {
                CardStatusPlanner::AddRights(*entry, row.Info);
            } else {
                download.push_back(row.Info);
                CardStatusPlanner::StartEntry(download.back());
            }
        }
        benchmark::DoNotOptimize(download.data());
    }
    state.SetComplexityN(state.range(0));
}

// The whole road: the device query on the database and the plan.
std::set<int64_t> g_stored;

void StoreDevice(int cards)
{
    if (!g_stored.insert(cards).second)
        return;
    const std::string device = "DEV-" + std::to_string(cards);
    CardStatusTableSession::BeginTransaction();
    for (const CardStatusRow& row : DeviceRows(cards)) {
        CardStatusInfo info = row.Info;
        if (row.RemoveFlag == kRemoveRight)
            info.DownStatus = kCardRemove; // stored with RemoveFlag 1
        CardStatusTableSession::AddCardStatus(row.GroupGuid, device, info);
    }
    if (!CardStatusTableSession::CommitTransaction())
        throw std::runtime_error("could not store the rows");
}

using Clock = std::chrono::steady_clock;

// The fastest of a few wall-clock runs, in milliseconds: the least disturbed by the machine.
template <class Work> double FastestMs(int runs, Work work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// The bare side: every kept row copied into an entry of its own with its door plans, what any
// plan of these rows must at least build, without finding cards.
void BareCopy(const std::vector<CardStatusRow>& rows, std::vector<CardStatusInfo>& out)
{
    out.reserve(rows.size());
    for (const CardStatusRow& row : rows) {
        if (row.RemoveFlag != kKeepRight)
            continue;
        out.push_back(row.Info);
        CardStatusPlanner::StartEntry(out.back());
    }
}

// 16 times the cards: time ratio and growth exponent (1 is linear) of each plan, of the device
// query with the incremental plan (each query reading the device's pages from the file), and of
// the bare copy, the sizes measured in turns so both see the same load.
void PlanGrowth(benchmark::State& state)
{
    constexpr int kFactor = 16;
    const int kSmall = DoorwardBench::Sized(3125);
    const std::vector<CardStatusRow> small = DeviceRows(kSmall), large = DeviceRows(kSmall * kFactor);
    StoreDevice(kSmall);
    StoreDevice(kSmall * kFactor);
    struct Side {
        const char* name;
        std::function<void(const std::vector<CardStatusRow>&)> run;
        double smallMs = 1e300, largeMs = 1e300;
    };
    std::vector<Side> sides = {
        {"incremental",
         [](const std::vector<CardStatusRow>& rows) {
             std::vector<CardStatusInfo> download, removal;
             CardStatusPlanner::PlanIncremental({kListed}, rows, download, removal);
             benchmark::DoNotOptimize(download.data());
         }},
        {"full",
         [](const std::vector<CardStatusRow>& rows) {
             std::vector<CardStatusInfo> download;
             CardStatusPlanner::PlanFull({kListed}, rows, download);
             benchmark::DoNotOptimize(download.data());
         }},
        {"query_and_plan",
         [](const std::vector<CardStatusRow>& rows) {
             // Read from the file as a download does, not from pages an earlier run left cached.
             sqlite3_db_release_memory(CAccessControllerDBConn::Instance()->GetConnectPtr());
             std::vector<CardStatusInfo> download, removal;
             CardStatusTableSession::QueryCardStatusByDeviceGuid({kListed}, "DEV-" + std::to_string(rows.size() / 2),
                                                                 download, removal);
             benchmark::DoNotOptimize(download.data());
         }},
        {"bare",
         [](const std::vector<CardStatusRow>& rows) {
             std::vector<CardStatusInfo> out;
             BareCopy(rows, out);
             benchmark::DoNotOptimize(out.data());
         }},
    };
    for (auto _ : state) {
        for (Side& side : sides) {
            side.smallMs = std::min(side.smallMs, FastestMs(kFactor, [&] { side.run(small); }));
            side.largeMs = std::min(side.largeMs, FastestMs(1, [&] { side.run(large); }));
        }
    }
    for (const Side& side : sides) {
        const double ratio = side.largeMs / side.smallMs;
        state.counters[std::string(side.name) + "_ms_3125"] = side.smallMs;
        state.counters[std::string(side.name) + "_ms_50000"] = side.largeMs;
        state.counters[std::string(side.name) + "_ratio_16x"] = ratio;
        state.counters[std::string(side.name) + "_exponent"] =
            DoorwardBench::GrowthExponent(kSmall, side.smallMs, double(kSmall) * kFactor, side.largeMs);
    }
}

void QueryAndPlanIncremental(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    StoreDevice(cards);
    const std::string device = "DEV-" + std::to_string(cards);
    for (auto _ : state) {
        std::vector<CardStatusInfo> download, removal;
        CardStatusTableSession::QueryCardStatusByDeviceGuid({kListed}, device, download, removal);
        benchmark::DoNotOptimize(download.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["cards/s"] =
        benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kIsIterationInvariantRate);
}

// 3,125 to 50,000 cards of one device, doubling.
void DeviceSizes(benchmark::internal::Benchmark* b)
{
    for (int cards = DoorwardBench::Sized(3125); cards <= DoorwardBench::Sized(50000); cards *= 2)
        b->Arg(cards);
}

BENCHMARK(PlanIncremental)->Apply(DeviceSizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanFull)->Apply(DeviceSizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanFullByListWalk)
    ->RangeMultiplier(2)
    ->Range(DoorwardBench::Sized(1000, 8), DoorwardBench::Sized(8000, 64))
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlanGrowth)->Iterations(DoorwardBench::Runs(5))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QueryAndPlanIncremental)->Apply(DeviceSizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    setenv("DOORWARD_HOME", (home.path().toStdString() + "/").c_str(), 1);
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(CAccessControllerDBConn::DatabasePath(), true, std::string());
        conn.Begin();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            conn.Execute(decl.createSql);
        if (!conn.Commit()) {
            std::cerr << "could not create the database\n";
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
