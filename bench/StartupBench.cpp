// The module's start (what the host's --check does: Init, then Uninit) on a data folder with no
// data and on one at the host's limits (50,000 cards, 10,000 persons) with a year of weekly
// event files, against a bare C open-and-read of the same files with the same keys: every row
// of the access-control database and the version row of each event file. The counter "ratio"
// is start time over bare time, each measured under the same load of the machine.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "Doorward.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DataBaseOperator.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Secrets.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Conn.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/DBOpenCheck.h"
#include "Viewhub/PublicClientController.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Doorward;

namespace {

const int kWeeks = DoorwardBench::Sized(52, 2);
const int kEventsPerWeek = DoorwardBench::Sized(200, 10);
using Controllers = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

void ForgetFolder()
{
    DoorwardBench::Stores::ForgetDataFolder();
}

void StartAndStop(CDoorward& plugin)
{
    if (!plugin.Init())
        throw std::runtime_error("the module did not start");
    plugin.Uninit();
}

// A year of weekly files before this week, each with some events.
void MakeEventYear(const std::string& dir)
{
    const time_t now = std::time(nullptr);
    for (int w = 1; w <= kWeeks; ++w) {
        const time_t t = now - static_cast<time_t>(w) * 7 * 86400;
        if (!Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDB(CEventDBConn::WeekOf(t), true))
            throw std::runtime_error("cannot make a week's file");
        Rowvault::CSQLite3Conn conn;
        conn.Open(dir + CEventDBConn::DBNameOf(t), true, std::string());
        DoorwardBench::CBareInserter inserter(conn.GetConnectPtr());
        DoorwardBench::Exec(conn.GetConnectPtr(), "BEGIN");
        for (int k = 0; k < kEventsPerWeek; ++k)
            inserter.Insert(DoorwardBench::MakeEvent(static_cast<uint64_t>(w * kEventsPerWeek + k), t + k));
        DoorwardBench::Exec(conn.GetConnectPtr(), "COMMIT");
    }
}

struct Folder {
    std::unique_ptr<DoorwardBench::CBenchHome> home;
};
std::map<int, Folder> g_folders;
int g_current = -1;

// 0: a folder started once, with no data; 1: the host's limits and a year of event files.
void Use(int kind, CDoorward& plugin)
{
    if (g_current == kind)
        return;
    ForgetFolder();
    Folder& folder = g_folders[kind];
    if (!folder.home) {
        folder.home = std::make_unique<DoorwardBench::CBenchHome>();
        StartAndStop(plugin); // the folder as a first start leaves it
        if (kind == 1) {
            CAccessControllerDBConn::Instance()->Open(CAccessControllerDBConn::DatabasePath(), true, std::string());
            DoorwardBench::Stores::Populate(1, false);
            CAccessControllerDBConn::Instance()->Close();
            MakeEventYear(folder.home->Path());
        }
        ForgetFolder();
    } else {
        setenv("DOORWARD_HOME", folder.home->Path().c_str(), 1);
    }
    g_current = kind;
}

// The bare C reads of the same files, with the same key.
class CBareOpen {
public:
    explicit CBareOpen(const std::string& dir) : m_dir(dir)
    {
        std::string reason;
        if (!Keel::Secrets::DatabaseKey(m_key, reason))
            throw std::runtime_error(reason);
        for (const QString& name : QDir(QString::fromStdString(dir)).entryList({"EventDB_*"}, QDir::Files))
            m_events.push_back(name.toStdString());
    }

    int64_t Run()
    {
        int64_t rows = 0;
        sqlite3* db = Open(m_dir + "Doorward");
        std::vector<std::string> tables;
        Each(db, "SELECT name FROM sqlite_master WHERE type = 'table'",
             [&](sqlite3_stmt* st) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
        std::string sink;
        for (const std::string& table : tables) {
            Each(db, "SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* st) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    if (const unsigned char* text = sqlite3_column_text(st, c))
                        sink.assign(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(sqlite3_column_bytes(st, c)));
                }
                ++rows;
            });
        }
        sqlite3_close(db);
        for (const std::string& name : m_events) {
            sqlite3* e = Open(m_dir + name);
            Each(e, "SELECT Value FROM Unit WHERE Key = 'version'", [&](sqlite3_stmt*) { ++rows; });
            sqlite3_close(e);
        }
        benchmark::DoNotOptimize(sink);
        return rows;
    }

private:
    sqlite3* Open(const std::string& path)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            (!m_key.empty() && sqlite3_key(db, m_key.data(), static_cast<int>(m_key.size())) != SQLITE_OK))
            throw std::runtime_error("cannot open " + path);
        return db;
    }
    template <class Visit> static void Each(sqlite3* db, const std::string& sql, Visit visit)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(st) == SQLITE_ROW)
            visit(st);
        sqlite3_finalize(st);
    }

    std::string m_dir;
    std::string m_key;
    std::vector<std::string> m_events;
};

CDoorward* g_plugin = nullptr;

void BM_Start(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    Use(kind, *g_plugin);
    CBareOpen bare(g_folders[kind].home->Path());
    double startMs = 0, bareMs = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        // A bare read before every start, so both are timed under the same load.
        state.PauseTiming();
        const auto b0 = std::chrono::steady_clock::now();
        rows = bare.Run();
        bareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();
        state.ResumeTiming();
        const auto s0 = std::chrono::steady_clock::now();
        StartAndStop(*g_plugin);
        startMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
    }
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ratio"] = bareMs > 0 ? startMs / bareMs : 0;
}
BENCHMARK(BM_Start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(DoorwardBench::Runs(10));

// The start's first look at the folder (key file, raw-key moves of every database file),
// the part of the start that the key handling adds.
void BM_PrepareFolder(benchmark::State& state)
{
    Use(1, *g_plugin);
    const std::string dir = g_folders[1].home->Path();
    for (auto _ : state) {
        std::string reason;
        if (!Viewhub::PrepareDataFolderFiles(dir, reason))
            throw std::runtime_error(reason);
    }
}
BENCHMARK(BM_PrepareFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(DoorwardBench::Runs(10));

// A start on a folder that has nothing yet: key file, databases and the week's file made.
void BM_FirstStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ForgetFolder();
        g_current = -1;
        auto home = std::make_unique<DoorwardBench::CBenchHome>();
        state.ResumeTiming();
        StartAndStop(*g_plugin);
        state.PauseTiming();
        ForgetFolder();
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(DoorwardBench::Runs(10));

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The installation's own key file, as a real start uses it. DOORWARD_BENCH_PASSPHRASE=1
    // keys the files with a passphrase instead (stretched at every open), the earlier form, for
    // a comparison; the bare reads then use it as well.
    unsetenv("DOORWARD_FIELD_KEY");
    if (std::getenv("DOORWARD_BENCH_PASSPHRASE"))
        setenv("DOORWARD_DB_KEY", std::string(64, 'A').c_str(), 1);
    else
        unsetenv("DOORWARD_DB_KEY");
    QApplication app(argc, argv);
    std::thread([] {}).join();
    Controllers::CreateInstance(nullptr);
    {
        CDoorward plugin;
        g_plugin = &plugin;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_plugin = nullptr;
    }
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    ForgetFolder();
    g_folders.clear();
    Controllers::DestroyInstance();
    return 0;
}
