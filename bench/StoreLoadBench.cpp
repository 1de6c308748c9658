// Start-up of the four data stores (organisations, cards, persons, access groups) from one
// access-control database, against a bare prepared-statement read of the same rows, at a tenth
// of the host's limits and at the limits themselves: 10,000 persons, 50,000 cards, 1,000
// organisations and 128 access groups with persons and doors. The argument divides the sizes.
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Conn.h"
#include "Viewhub/DBSchema.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

// One data folder, with its database, per size; the connection follows the folder in use.
struct Dataset {
    std::unique_ptr<DoorwardBench::CBenchHome> home;
    int rows = 0;
};
std::map<int, Dataset> g_datasets;
int g_current = 0;

void Use(int divisor)
{
    if (g_current == divisor)
        return;
    Dataset& set = g_datasets[divisor];
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    if (!set.home) {
        set.home = std::make_unique<DoorwardBench::CBenchHome>();
        Populate(divisor);
    } else {
        setenv("DOORWARD_HOME", set.home->Path().c_str(), 1);
    }
    g_current = divisor;
}

// Milliseconds each store took, summed over the iterations, in start order.
double g_storeMs[4] = {};

template <class Store> void TimedInit(int slot)
{
    const auto start = std::chrono::steady_clock::now();
    Keel::CSingleton<Store>::Instance()->Init();
    g_storeMs[slot] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void LoadStores()
{
    TimedInit<COrgnizationManager>(0);
    TimedInit<CCardManager>(1);
    TimedInit<CPersonelManager>(2);
    TimedInit<CAcessGroupManager>(3);
}

void ReleaseStores()
{
    Keel::CSingleton<CAcessGroupManager>::Instance()->UnInit();
    Keel::CSingleton<CPersonelManager>::Instance()->UnInit();
    Keel::CSingleton<CCardManager>::Instance()->UnInit();
    Keel::CSingleton<COrgnizationManager>::Instance()->UnInit();
}

// Every column of every row of the tables the stores read, through prepared statements.
class CBareReader {
public:
    CBareReader()
    {
        sqlite3* db = CAccessControllerDBConn::Instance()->GetConnectPtr();
        const char* tables[] = {"Orgnization", "OrgnizationBindDevTable", "CardTable",          "Personel",
                                "AccessGroup", "AccessGroupObject",       "AccessGroupPersonel"};
        for (const char* table : tables) {
            sqlite3_stmt* stmt = nullptr;
            const std::string sql = std::string("SELECT * FROM ") + table;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            m_statements.push_back(stmt);
        }
    }
    ~CBareReader()
    {
        for (sqlite3_stmt* stmt : m_statements)
            sqlite3_finalize(stmt);
    }

    // The rows read.
    int64_t Read()
    {
        std::string sink;
        int64_t rows = 0;
        for (sqlite3_stmt* stmt : m_statements) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(stmt);
                for (int c = 0; c < columns; ++c) {
                    const unsigned char* text = sqlite3_column_text(stmt, c);
                    if (text)
                        sink.assign(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
                }
                ++rows;
            }
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(sink);
        return rows;
    }

private:
    std::vector<sqlite3_stmt*> m_statements;
};

void BM_LoadStores(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    for (double& ms : g_storeMs)
        ms = 0;
    // A bare read before every load, so the ratio compares runs made under the same load of
    // the machine.
    CBareReader reader;
    double bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto bareStart = std::chrono::steady_clock::now();
        reader.Read();
        bareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bareStart).count();
        state.ResumeTiming();
        LoadStores();
        state.PauseTiming();
        const int persons = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
        const int cards = Keel::CSingleton<CCardManager>::Instance()->GetCardCount();
        if (persons != kPersons / divisor || cards != persons * kCardsPerPerson)
            state.SkipWithError("the stores did not load every row");
        ReleaseStores();
        // Hand the freed stores back, so the next load starts on a heap like a fresh start's
        // instead of paying for merging the last run's free blocks.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["persons"] = kPersons / divisor;
    const char* names[] = {"orgs_ms", "cards_ms", "persons_ms", "groups_ms"};
    double loadMs = 0;
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = g_storeMs[i] / static_cast<double>(state.iterations());
        loadMs += g_storeMs[i];
    }
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareMs > 0 ? loadMs / bareMs : 0;
}

void BM_BareRead(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    CBareReader reader;
    int64_t rows = 0;
    for (auto _ : state)
        rows = reader.Read();
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_BareRead)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadStores)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The module always runs among other threads, and the C library's locks (the engine takes
    // one per column read) cost more once a process has had a second thread: have one from
    // the start, so bare reads and loads are timed alike.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    g_datasets.clear();
    return 0;
}
