// Pages of the event search over a year of weekly files (2,000,000 events in 52 files),
// against one bare indexed query on a single file holding the same rows.
//
// The data set is made in a temporary folder when the run starts (DOORWARD_BENCH_EVENTS
// changes its size for a quick look).
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "ScaleReport.h"
#include "SideProcess.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Database/DataBaseOperator.h"

#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

using namespace Doorward;
using DoorwardBench::CBareInserter;

namespace {

constexpr int kWeeks = 52;
constexpr int kPageSize = 100;
constexpr int64_t kSpanSeconds = int64_t(kWeeks) * 7 * 86400;

struct DataSet {
    DoorwardBench::CBenchHome* home = nullptr;
    std::vector<std::string> names; // the weekly files, oldest first
    int64_t events = DoorwardBench::Sized(2000000);
    int64_t begin = 0; // Monday of the first week, 00:00 local
    int64_t end = 0;   // Sunday of the last week, 23:59:59
    std::string singlePath;
};
DataSet g_data;

int64_t TimeOf(int64_t k)
{
    return g_data.begin + k * kSpanSeconds / g_data.events;
}

// Rows [0, events) into one file per week, each week in one transaction.
void FillWeeklyFiles()
{
    g_data.names = DoorwardBench::FillWeeklyEventFiles(g_data.home->Path(), g_data.events, TimeOf);
}

// The same rows in one file of the same layout and key.
void FillSingleFile()
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(g_data.singlePath, true, std::string());
    if (!CEventDBConn::CreateTables(conn))
        throw std::runtime_error("cannot make the single file");
    CBareInserter inserter(conn.GetConnectPtr());
    DoorwardBench::Exec(conn.GetConnectPtr(), "BEGIN");
    for (int64_t k = 0; k < g_data.events; ++k) {
        inserter.Insert(DoorwardBench::MakeEvent(static_cast<uint64_t>(k), TimeOf(k)));
        if (k % 100000 == 99999) {
            DoorwardBench::Exec(conn.GetConnectPtr(), "COMMIT");
            DoorwardBench::Exec(conn.GetConnectPtr(), "BEGIN");
        }
    }
    DoorwardBench::Exec(conn.GetConnectPtr(), "COMMIT");
}

// A search over the whole year, one page of it.
ACCAlarmSearchParamStruct YearSearch(int page)
{
    ACCAlarmSearchParamStruct p;
    p.tmBegin = g_data.begin;
    p.tmEnd = g_data.end;
    p.iPageIndex = page;
    p.iPageSize = kPageSize;
    return p;
}

int MiddlePage()
{
    return static_cast<int>(g_data.events / 2 / kPageSize);
}

void StorePage(benchmark::State& state, int page)
{
    const ACCAlarmSearchParamStruct p = YearSearch(page);
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    for (auto _ : state) {
        EventDBSession::Query(events, total, p);
        benchmark::DoNotOptimize(events.data());
    }
    if (static_cast<int>(events.size()) != kPageSize || total != g_data.events)
        state.SkipWithError("wrong page");
    state.counters["total"] = total;
}

// Turning pages: each run asks for the next page of the same search (the first 200 pages in
// turn), with its total, as the operator's next-page button does.
void BM_StorePageTurn(benchmark::State& state)
{
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    int page = 0;
    bool exact = true;
    DoorwardBench::CWallTimer timer;
    for (auto _ : state) {
        page = page % 200 + 1;
        timer.Start();
        EventDBSession::Query(events, total, YearSearch(page));
        timer.Stop();
        benchmark::DoNotOptimize(events.data());
        exact = exact && total == g_data.events && static_cast<int>(events.size()) == kPageSize;
    }
    if (!exact)
        state.SkipWithError("wrong page or total");
    DoorwardBench::NoteWall("event page turn", g_data.events,
                            timer.Seconds() / static_cast<double>(state.iterations()));
    state.counters["total"] = total;
}

// The bare reader: the page's rows by column position from one prepared statement.
class CBarePageQuery {
public:
    explicit CBarePageQuery(bool withCount)
    {
        m_conn.Open(g_data.singlePath, true, std::string());
        sqlite3* db = m_conn.GetConnectPtr();
        sqlite3_prepare_v2(db,
                           "SELECT * FROM ACCAlarm WHERE tmTime BETWEEN ? AND ? ORDER BY tmTime DESC LIMIT ? OFFSET ?",
                           -1, &m_page, nullptr);
        if (withCount)
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ACCAlarm WHERE tmTime BETWEEN ? AND ?", -1, &m_count, nullptr);
        m_begin = EventDBSession::TimeText(g_data.begin);
        m_end = EventDBSession::TimeText(g_data.end);
    }
    ~CBarePageQuery()
    {
        sqlite3_finalize(m_page);
        sqlite3_finalize(m_count);
    }

    int64_t Run(int page, std::vector<ACCAlarmInfoStruct>& events)
    {
        int64_t total = -1;
        if (m_count) {
            sqlite3_bind_text(m_count, 1, m_begin.data(), static_cast<int>(m_begin.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_count, 2, m_end.data(), static_cast<int>(m_end.size()), SQLITE_STATIC);
            if (sqlite3_step(m_count) == SQLITE_ROW)
                total = sqlite3_column_int64(m_count, 0);
            sqlite3_reset(m_count);
        }
        events.clear();
        sqlite3_bind_text(m_page, 1, m_begin.data(), static_cast<int>(m_begin.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_page, 2, m_end.data(), static_cast<int>(m_end.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_page, 3, kPageSize);
        sqlite3_bind_int64(m_page, 4, int64_t(page - 1) * kPageSize);
        while (sqlite3_step(m_page) == SQLITE_ROW) {
            ACCAlarmInfoStruct e;
            e.Id = Text(0);
            e.IdAlarm = sqlite3_column_int(m_page, 1);
            e.iMajor = sqlite3_column_int(m_page, 2);
            e.iMinor = sqlite3_column_int(m_page, 3);
            e.iEventCode = sqlite3_column_int(m_page, 4);
            e.tmTime = Keel::TimeUtil::StrUTCDatetime2TimeT(Text(5));
            e.IdHost = Text(6);
            e.HostName = Text(7);
            e.iDoorNo = sqlite3_column_int(m_page, 9);
            e.IdDoor = Text(10);
            e.DoorName = Text(11);
            e.IdCardReader = Text(14);
            e.CardReaderName = Text(15);
            e.CardNo = Text(20);
            e.CardHolder = Text(21);
            e.IdCardHolder = Text(22);
            e.IdOrgnization = Text(38);
            e.OrgnizationName = Text(39);
            e.Mac = Text(40);
            e.SerialNo = static_cast<uint32_t>(sqlite3_column_int64(m_page, 43));
            events.push_back(std::move(e));
        }
        sqlite3_reset(m_page);
        return total;
    }

private:
    std::string Text(int col)
    {
        const unsigned char* text = sqlite3_column_text(m_page, col);
        return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_page, col))
                    : std::string();
    }

    Rowvault::CSQLite3Conn m_conn;
    sqlite3_stmt* m_page = nullptr;
    sqlite3_stmt* m_count = nullptr;
    std::string m_begin, m_end;
};

void BarePage(benchmark::State& state, int page, bool withCount)
{
    CBarePageQuery query(withCount);
    std::vector<ACCAlarmInfoStruct> events;
    int64_t total = 0;
    for (auto _ : state) {
        total = query.Run(page, events);
        benchmark::DoNotOptimize(events.data());
    }
    if (static_cast<int>(events.size()) != kPageSize || (withCount && total != g_data.events))
        state.SkipWithError("wrong page");
}

void BM_StoreFirstPage(benchmark::State& state)
{
    StorePage(state, 1);
}
void BM_StoreMiddlePage(benchmark::State& state)
{
    StorePage(state, MiddlePage());
}
void BM_BareFirstPage(benchmark::State& state)
{
    BarePage(state, 1, false);
}
void BM_BareMiddlePage(benchmark::State& state)
{
    BarePage(state, MiddlePage(), false);
}
void BM_BareCountAndFirstPage(benchmark::State& state)
{
    BarePage(state, 1, true);
}
void BM_BareCountAndMiddlePage(benchmark::State& state)
{
    BarePage(state, MiddlePage(), true);
}

// The first page after a start: the start-up's work on the event files (each file's
// version, this week's file made current) and then the first page of a search over the
// year, from closed files each time. With reopen the start-up's connections are closed before
// the search, so that it opens every file again: the cost when versions were read on
// connections of their own.
void StartThenFirstPage(benchmark::State& state, bool reopen)
{
    CDataBaseOperator* op = CDataBaseOperator::Instance();
    CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    // "Today" in the last week of the data set, so the start makes no new file.
    const QDate lastDay = QDate::fromString(QString::fromStdString(g_data.names.back().substr(17)), "yyyyMMdd");
    op->SetDateSource([lastDay] { return lastDay; });
    const ACCAlarmSearchParamStruct p = YearSearch(1);
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        op->UnInit();
        dbs.CloseAll();
        state.ResumeTiming();
        op->Init();
        if (reopen) {
            const std::string current = dbs.GetCurrentDBName();
            dbs.CloseAll();
            dbs.SetDBNames(g_data.names);
            dbs.SetCurrentDB(current);
        }
        EventDBSession::Query(events, total, p);
        benchmark::DoNotOptimize(events.data());
    }
    if (static_cast<int>(events.size()) != kPageSize || total != g_data.events)
        state.SkipWithError("wrong page");
    state.counters["files"] = static_cast<double>(g_data.names.size());
}

void BM_StoreFirstPageAfterStart(benchmark::State& state)
{
    StartThenFirstPage(state, false);
}
void BM_StoreFirstPageAfterStartReopening(benchmark::State& state)
{
    StartThenFirstPage(state, true);
}

// The bare form of the same: each file opened once with the same key and its version read,
// each file's matches counted, and the first page read from the newest file.
void BM_BareFirstPageAfterStart(benchmark::State& state)
{
    const std::string begin = EventDBSession::TimeText(g_data.begin);
    const std::string end = EventDBSession::TimeText(g_data.end);
    int64_t total = 0;
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Rowvault::CSQLite3Conn>> conns;
        total = 0;
        rows = 0;
        for (const std::string& name : g_data.names) {
            conns.push_back(std::make_unique<Rowvault::CSQLite3Conn>());
            conns.back()->Open(g_data.home->Path() + name, true, std::string());
            sqlite3* db = conns.back()->GetConnectPtr();
            sqlite3_stmt* version = nullptr;
            sqlite3_prepare_v2(db, "SELECT Value FROM Unit WHERE Key = 'version'", -1, &version, nullptr);
            if (sqlite3_step(version) != SQLITE_ROW)
                state.SkipWithError("no version");
            sqlite3_finalize(version);
        }
        for (auto it = conns.rbegin(); it != conns.rend(); ++it) {
            sqlite3* db = (*it)->GetConnectPtr();
            sqlite3_stmt* count = nullptr;
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ACCAlarm WHERE tmTime BETWEEN ? AND ?", -1, &count, nullptr);
            sqlite3_bind_text(count, 1, begin.data(), static_cast<int>(begin.size()), SQLITE_STATIC);
            sqlite3_bind_text(count, 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
            if (sqlite3_step(count) == SQLITE_ROW)
                total += sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
        }
        sqlite3* newest = conns.back()->GetConnectPtr();
        sqlite3_stmt* page = nullptr;
        sqlite3_prepare_v2(newest, "SELECT * FROM ACCAlarm WHERE tmTime BETWEEN ? AND ? ORDER BY tmTime DESC LIMIT ?",
                           -1, &page, nullptr);
        sqlite3_bind_text(page, 1, begin.data(), static_cast<int>(begin.size()), SQLITE_STATIC);
        sqlite3_bind_text(page, 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
        sqlite3_bind_int(page, 3, kPageSize);
        while (sqlite3_step(page) == SQLITE_ROW) {
            ACCAlarmInfoStruct e;
            const unsigned char* id = sqlite3_column_text(page, 0);
            e.Id = id ? reinterpret_cast<const char*>(id) : "";
            const unsigned char* time = sqlite3_column_text(page, 5);
            e.tmTime = Keel::TimeUtil::StrUTCDatetime2TimeT(time ? reinterpret_cast<const char*>(time) : "");
            benchmark::DoNotOptimize(e.tmTime);
            ++rows;
        }
        sqlite3_finalize(page);
        state.PauseTiming();
        conns.clear();
        state.ResumeTiming();
    }
    if (static_cast<int>(rows) != kPageSize || total != g_data.events)
        state.SkipWithError("wrong page");
}

BENCHMARK(BM_StoreFirstPageAfterStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(DoorwardBench::Runs(5))
    ->UseRealTime();
BENCHMARK(BM_StoreFirstPageAfterStartReopening)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(DoorwardBench::Runs(5))
    ->UseRealTime();
BENCHMARK(BM_BareFirstPageAfterStart)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(5))->UseRealTime();
BENCHMARK(BM_StoreFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCountAndFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreMiddlePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareMiddlePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCountAndMiddlePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StorePageTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    DoorwardBench::CBenchHome home;
    g_data.home = &home;
    if (const char* n = std::getenv("DOORWARD_BENCH_EVENTS"))
        g_data.events = std::max<int64_t>(kWeeks * kPageSize * 2, std::atoll(n));
    g_data.begin = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 00:00:00");
    g_data.end = g_data.begin + kSpanSeconds - 1;
    g_data.singlePath = home.Path() + "single";

    const auto start = std::chrono::steady_clock::now();
    std::thread single(FillSingleFile);
    FillWeeklyFiles();
    single.join();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << "data set: " << g_data.events << " events in " << kWeeks << " weekly files and in one file, made in "
              << seconds << " s\n";

    // Without the start-up's version check the first search opens every weekly file (and
    // derives its key) itself.
    {
        const auto open = std::chrono::steady_clock::now();
        std::vector<ACCAlarmInfoStruct> events;
        int total = 0;
        EventDBSession::Query(events, total, YearSearch(1));
        std::cerr << "first search, opening " << kWeeks
                  << " files: " << std::chrono::duration<double>(std::chrono::steady_clock::now() - open).count() * 1000
                  << " ms\n";
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Growth: the page turn once more in a process of its own over a tenth of the events.
    const auto& turns = DoorwardBench::ScaleFigures()["event page turn"];
    if (!DoorwardBench::RequestedSide() && turns.count(g_data.events) != 0) {
        try {
            const DoorwardBench::SideResult tenth =
                DoorwardBench::RunSide("scale", {{"DOORWARD_BENCH_EVENTS", std::to_string(g_data.events / 10)}},
                                       {"--benchmark_filter=BM_StorePageTurn"});
            DoorwardBench::NoteWall("event page turn", g_data.events / 10, tenth.Value("page_turn_seconds"));
        } catch (const std::exception& e) {
            std::cerr << "growth run over a tenth of the events: " << e.what() << "\n";
        }
    } else if (turns.count(g_data.events) != 0) {
        DoorwardBench::Report("page_turn_seconds", turns.at(g_data.events));
    }
    DoorwardBench::PrintScaleReport({});
    return 0;
}
