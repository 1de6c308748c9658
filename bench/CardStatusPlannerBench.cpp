// Planning a device's download from its card-status rows: the merge finds each card's entry
// through an index, so the cost grows with the rows, not with rows times cards. A merge that
// looks entries up by walking the list is measured beside it for comparison.
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusPlanner.h"
#include "logical/Database/CardStatusTableSession.h"

#include "Rowvault/SQLite3Conn.h"
#include "Viewhub/DBSchema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
    for (int cards = 3125; cards <= 50000; cards *= 2)
        b->Arg(cards);
}

BENCHMARK(PlanIncremental)->Apply(DeviceSizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanFull)->Apply(DeviceSizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanFullByListWalk)
    ->RangeMultiplier(2)
    ->Range(1000, 8000)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);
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
