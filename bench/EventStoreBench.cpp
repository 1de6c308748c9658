// Events per second into a weekly event file: through the event store in the alarm manager's
// batches, against a bare prepared-statement insert of the same rows.
#include "BenchSize.h"
#include "EventBenchSupport.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Doorward;
using DoorwardBench::CBareInserter;

namespace {

DoorwardBench::CBenchHome* g_home = nullptr;

// The alarm manager wraps the waiting inserts in one transaction once more than 20 wait.
constexpr int kBatch = 100;
const int kRowsPerIteration = DoorwardBench::Sized(10000, 100);

const int64_t kWeekSeconds = 7 * 86400;
// Monday 2024-01-01 00:00 local: every iteration writes a week (and so a file) of its own.
int64_t FirstMonday()
{
    static const int64_t t = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 00:00:00");
    return t;
}

std::vector<ACCAlarmInfoStruct> Rows(int iteration)
{
    std::vector<ACCAlarmInfoStruct> rows;
    rows.reserve(kRowsPerIteration);
    const int64_t monday = FirstMonday() + kWeekSeconds * iteration;
    for (int i = 0; i < kRowsPerIteration; ++i)
        rows.push_back(
            DoorwardBench::MakeEvent(static_cast<uint64_t>(iteration) * kRowsPerIteration + i, monday + 86400 + i * 5));
    return rows;
}

// The library calls a benchmark several times; every iteration of every call gets rows and a
// file of its own.
int g_iteration = 0;

// wal: for comparison only, the file in write-ahead-log mode without a flush per commit (the
// event files keep the engine's default: a rollback journal, flushed at every commit).
// batch 0: every row of the iteration in one transaction.
void AddEventBatched(benchmark::State& state, bool wal, size_t batch = kBatch)
{
    CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    int& iteration = g_iteration;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<ACCAlarmInfoStruct> rows = Rows(iteration++);
        const std::string week = CEventDBConn::WeekOf(static_cast<time_t>(rows.front().tmTime));
        // The week's file exists and is current, as at start-up.
        if (!Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDB(week, true) ||
            !dbs.SetCurrentDB("EventDB_" + week)) {
            state.SkipWithError("cannot prepare the week's file");
            break;
        }
        dbs.AddDBName("EventDB_" + week);
        if (wal) {
            dbs.ExecuteOnCurrent("PRAGMA journal_mode=WAL");
            dbs.ExecuteOnCurrent("PRAGMA synchronous=NORMAL");
        }
        state.ResumeTiming();
        const size_t step = batch > 0 ? batch : rows.size();
        for (size_t i = 0; i < rows.size(); i += step) {
            dbs.BeginTransaction();
            for (size_t j = i; j < i + step && j < rows.size(); ++j) {
                if (!EventDBSession::AddEvent(rows[j])) {
                    state.SkipWithError("insert failed");
                    return;
                }
            }
            dbs.CommitTransaction();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerIteration);
}

// rowsPerTransaction 0: every row of the iteration in one transaction.
void BareInsert(benchmark::State& state, int rowsPerTransaction, bool wal = false)
{
    int& iteration = g_iteration;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<ACCAlarmInfoStruct> rows = Rows(iteration++);
        const std::string path = g_home->Path() + "bare_" + std::to_string(iteration);
        auto conn = std::make_unique<Rowvault::CSQLite3Conn>();
        conn->Open(path, true, std::string()); // the module's key, as the weekly files have
        if (!CEventDBConn::CreateTables(*conn)) {
            state.SkipWithError("cannot make the file");
            break;
        }
        sqlite3* db = conn->GetConnectPtr();
        if (wal) {
            DoorwardBench::Exec(db, "PRAGMA journal_mode=WAL");
            DoorwardBench::Exec(db, "PRAGMA synchronous=NORMAL");
        }
        auto inserter = std::make_unique<CBareInserter>(db);
        state.ResumeTiming();
        const size_t step = rowsPerTransaction > 0 ? static_cast<size_t>(rowsPerTransaction) : rows.size();
        for (size_t i = 0; i < rows.size(); i += step) {
            DoorwardBench::Exec(db, "BEGIN");
            for (size_t j = i; j < i + step && j < rows.size(); ++j)
                inserter->Insert(rows[j]);
            DoorwardBench::Exec(db, "COMMIT");
        }
        state.PauseTiming();
        inserter.reset();
        conn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerIteration);
}

void BM_AddEventBatched(benchmark::State& state)
{
    AddEventBatched(state, false);
}

void BM_AddEventBatchedWal(benchmark::State& state)
{
    AddEventBatched(state, true);
}

// The store's own cost per row, without the batches' commits.
void BM_AddEventOneTransaction(benchmark::State& state)
{
    AddEventBatched(state, false, 0);
}

void BM_BareInsertOneTransaction(benchmark::State& state)
{
    BareInsert(state, 0);
}

void BM_BareInsertBatched(benchmark::State& state)
{
    BareInsert(state, kBatch);
}

void BM_BareInsertBatchedWal(benchmark::State& state)
{
    BareInsert(state, kBatch, true);
}

// Real time: the commits' flushes are the cost that matters, and they use no CPU.
BENCHMARK(BM_AddEventBatched)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(3.0))->UseRealTime();
BENCHMARK(BM_BareInsertOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();
BENCHMARK(BM_BareInsertBatched)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(3.0))->UseRealTime();
BENCHMARK(BM_AddEventOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();
BENCHMARK(BM_AddEventBatchedWal)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(3.0))->UseRealTime();
BENCHMARK(BM_BareInsertBatchedWal)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    DoorwardBench::CBenchHome home;
    g_home = &home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
