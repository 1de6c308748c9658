// The notice log tab over 1,000 notices of about 270 KB each (four receiver lists of some 1,770
// persons and a content of 1 KB): the query with its rows, and the export of the result, with
// the peak memory of each run (in a process of its own for each side); against a bare read of the
// same rows through the table session with names from a prepared map, and a bare export that
// names the receivers again through a plain map of its own, makes every line and then writes them
// (the same bytes as the tab's file, checked). The two sides run in turns for the ratios, and each
// alone in a process of its own for its peak; the ratios are printed at the end.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "ScaleReport.h"
#include "SideProcess.h"
#include "StoreBenchSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/NoticeLogSession.h"
#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "Keel/CSVCell.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/Testing.h"

#include <QApplication>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kNotices = DoorwardBench::Sized(1000, 10);
constexpr int kReceiverBytes = 65536;
constexpr int64_t kFirst = 1767225600; // 2026-01-01 00:00:00 UTC

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
int g_persons = 0;

std::string List(int from)
{
    std::string list;
    for (int k = 0; list.size() + 37 <= static_cast<size_t>(kReceiverBytes); ++k)
        list += Guid('P', (from + k) % g_persons) + ";";
    return list;
}

void UseData()
{
    if (g_home)
        return;
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    Populate(5);
    g_persons = kPersons / 5;
    InitStores();
    Check(NoticeLogSession::BeginTransaction(), "begin");
    for (int i = 0; i < kNotices; ++i) {
        NoticeInfo n;
        n.GUIID = Guid('N', i);
        n.Receiver = List(i);
        n.FailedRecv = List(i + 1);
        n.SucceedRecv = List(i + 2);
        n.UnReader = List(i + 3);
        n.Subject = "Subject " + std::to_string(i) + ", with a comma";
        n.Content = std::string(1000, 'c') + std::to_string(i);
        n.SendTime = kFirst + i * 60;
        n.InfoType = 1 + i % 4;
        n.SendState = i % 2;
        Check(NoticeLogSession::AddNoticeLog(n), "notice");
    }
    Check(NoticeLogSession::CommitTransaction(), "commit");
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr)->Init();
}

// The texts the export writes for an information type and a send state.
std::string TypeText(int type)
{
    static const char* const kTexts[] = {"", "Advertising information", "Property information", "Alarm information",
                                         "Notice information"};
    return type >= 1 && type <= 4 ? kTexts[type] : "";
}

std::string StateText(int state)
{
    return state == 0 ? "Sended" : state == 1 ? "Send Failed" : "";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The milliseconds of one run of a side: the query with its rows, then the export.
struct RunMs {
    double query = 0, exportMs = 0;
};

// The tab, made once: each run a query of the whole span and an export of its notices.
class CTabSide {
public:
    CTabSide() : m_path(g_home->Path() + "notices.csv")
    {
        m_tab.SetOperRight(true);
        m_tab.findChild<QDateTimeEdit*>(QStringLiteral("m_pdateStart"))
            ->setDateTime(QDateTime::fromSecsSinceEpoch(kFirst - 1));
        m_tab.findChild<QDateTimeEdit*>(QStringLiteral("m_pdateEnd"))
            ->setDateTime(QDateTime::fromSecsSinceEpoch(kFirst + 86400));
        const QString path = QString::fromStdString(m_path);
        CNoticeInfoQueryWnd::SetSaveFileHookForTesting([path] { return path; });
    }
    ~CTabSide() { CNoticeInfoQueryWnd::SetSaveFileHookForTesting(nullptr); }
    CTabSide(const CTabSide&) = delete;
    CTabSide& operator=(const CTabSide&) = delete;

    RunMs Run()
    {
        const auto start = Clock::now();
        m_tab.OnSlotQuery();
        const auto queried = Clock::now();
        m_tab.OnSlotExport();
        return {Ms(start, queried), Ms(queried, Clock::now())};
    }
    // Empty when the run found every notice and wrote its file.
    std::string Fault() const
    {
        return m_tab.Records().size() == static_cast<size_t>(kNotices) && QFile::exists(QString::fromStdString(m_path))
                   ? std::string()
                   : "the notices were not all found or written";
    }
    const std::string& File() const { return m_path; }

private:
    CNoticeInfoQueryWnd m_tab;
    std::string m_path;
};

// The bare side: the rows read through the table session with their texts, the receivers
// named from a prepared map; then the export, which names the receivers again through a plain
// map filled in its span, makes every line and then writes them (the tab's bytes).
class CBareSide {
public:
    CBareSide() : m_path(g_home->Path() + "bare.csv")
    {
        for (int p = 0; p < g_persons; ++p) {
            CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(Guid('P', p));
            if (person)
                m_names[Guid('P', p)] = TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr);
        }
    }

    RunMs Run()
    {
        const auto start = Clock::now();
        std::vector<NoticeInfo> rows;
        NoticeLogSession::QueryNoticeLogBySendTime(rows, 0, kFirst - 1, kFirst + 86400);
        std::vector<std::array<QString, 5>> cells;
        cells.reserve(rows.size());
        for (const NoticeInfo& r : rows)
            cells.push_back({ReceiverNames(r.Receiver), QString::fromStdString(r.Subject),
                             QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                             QString::fromStdString(TypeText(r.InfoType)),
                             QString::fromStdString(StateText(r.SendState))});
        const auto queried = Clock::now();
        {
            std::unordered_map<std::string, std::string> exportNames;
            CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
            auto exportReceivers = [&](const std::string& list) {
                std::string out;
                size_t from = 0;
                for (size_t at = list.find(';'); at != std::string::npos; at = list.find(';', from)) {
                    const auto [it, fresh] = exportNames.try_emplace(list.substr(from, at - from));
                    if (fresh)
                        if (CRefPtr<CPersonel> person = persons->GetPersonelByID(it->first))
                            it->second = person->GetFullPathName() + " ;";
                    out += it->second;
                    from = at + 1;
                }
                return out;
            };
            std::vector<std::string> lines;
            lines.reserve(rows.size() + 1);
            lines.push_back("Receiver,Subject,Send time,Info type,Send state,Content\r\n");
            for (const NoticeInfo& r : rows) {
                const QString time =
                    QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                lines.push_back(Keel::CSVCell::JoinRow({exportReceivers(r.Receiver), r.Subject, time.toStdString(),
                                                        TypeText(r.InfoType), StateText(r.SendState), r.Content}));
            }
            std::ofstream out(m_path, std::ios::binary);
            for (const std::string& line : lines) {
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
                out.write("\r\n", 2);
            }
        }
        m_rows = rows.size();
        return {Ms(start, queried), Ms(queried, Clock::now())};
    }
    std::string Fault() const
    {
        return m_rows == static_cast<size_t>(kNotices) ? std::string() : "the notices were not all found";
    }
    const std::string& File() const { return m_path; }

private:
    QString ReceiverNames(const std::string& list) const
    {
        QString out;
        size_t from = 0;
        while (from < list.size()) {
            size_t at = list.find(';', from);
            if (at == std::string::npos)
                at = list.size();
            const auto it = m_names.find(list.substr(from, at - from));
            if (it != m_names.end())
                out += it->second + QStringLiteral(" ;");
            from = at + 1;
        }
        return out;
    }

    std::string m_path;
    std::unordered_map<std::string, QString> m_names;
    size_t m_rows = 0;
};

// One side alone, for its peak memory (each in a process of its own): its runs with the mark
// reset before each.
template <class Side> void RunAlone(benchmark::State& state, const char* name, double& peakOut)
{
    UseData();
    Side side;
    double peak = 0;
    std::vector<double> query, exportMs;
    for (auto _ : state) {
        state.PauseTiming();
        DoorwardBench::ResetHighWaterMark();
        state.ResumeTiming();
        const RunMs ms = side.Run();
        state.PauseTiming();
        query.push_back(ms.query);
        exportMs.push_back(ms.exportMs);
        peak = std::max(peak, DoorwardBench::HighWaterMarkMB());
        const std::string fault = side.Fault();
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["query_rows_ms"] = DoorwardBench::Median(query);
    state.counters["export_ms"] = DoorwardBench::Median(exportMs);
    DoorwardBench::BenchmarkSidePeakMB() = peak;
    peakOut = DoorwardBench::PeakInOwnProcess(name);
    state.counters["peak_MB"] = peakOut;
}

double g_tabPeakMB = -1, g_barePeakMB = -1;

void BM_NoticeTab(benchmark::State& state)
{
    RunAlone<CTabSide>(state, "BM_NoticeTab", g_tabPeakMB);
}

void BM_BareNoticeRows(benchmark::State& state)
{
    RunAlone<CBareSide>(state, "BM_BareNoticeRows", g_barePeakMB);
}

// The two sides in turns, the one that goes first alternating, so that a busy spell of the
// machine falls on both; each pair's files hold the same bytes.
std::vector<RunMs> g_tabRuns, g_bareRuns;

void BM_NoticeTabBesideBare(benchmark::State& state)
{
    UseData();
    CTabSide tab;
    CBareSide bare;
    bool bareFirst = true;
    for (auto _ : state) {
        RunMs tabMs, bareMs;
        if (bareFirst)
            bareMs = bare.Run();
        tabMs = tab.Run();
        if (!bareFirst)
            bareMs = bare.Run();
        bareFirst = !bareFirst;
        state.PauseTiming();
        std::string fault = tab.Fault().empty() ? bare.Fault() : tab.Fault();
        if (fault.empty() && ReadAll(tab.File()) != ReadAll(bare.File()))
            fault = "the tab's export and the bare one wrote other bytes";
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        g_tabRuns.push_back(tabMs);
        g_bareRuns.push_back(bareMs);
        state.ResumeTiming();
    }
}

// The tab's figures against the bare side's: the median of the pairs' ratios with the least and
// the greatest, and the peaks' ratio.
void PrintRatios()
{
    if (g_tabRuns.empty())
        return;
    const auto print = [](const char* what, double RunMs::*field) {
        std::vector<double> tab, bare, ratios;
        for (size_t i = 0; i < g_tabRuns.size(); ++i) {
            tab.push_back(g_tabRuns[i].*field);
            bare.push_back(g_bareRuns[i].*field);
            ratios.push_back(tab.back() / bare.back());
        }
        std::printf("%-12s tab %8.1f ms  bare %8.1f ms  ratio %.2f (%.2f-%.2f)\n", what, DoorwardBench::Median(tab),
                    DoorwardBench::Median(bare), DoorwardBench::Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    };
    print("query, rows", &RunMs::query);
    print("export", &RunMs::exportMs);
    if (g_tabPeakMB > 0 && g_barePeakMB > 0)
        std::printf("peak         tab %8.1f MB  bare %8.1f MB  ratio %.2f\n", g_tabPeakMB, g_barePeakMB,
                    g_tabPeakMB / g_barePeakMB);
}

} // namespace

BENCHMARK(BM_BareNoticeRows)->Iterations(DoorwardBench::Runs(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoticeTab)->Iterations(DoorwardBench::Runs(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoticeTabBesideBare)->Iterations(DoorwardBench::Runs(10))->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The notices the tab shows go to the toolkit's record instead of the screen.
    TesselGUIToolkit::Testing::SetTestMode(true);
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::ReportBenchmarkSide();
    if (!DoorwardBench::RequestedSide())
        PrintRatios();
    if (auto* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->UnInit();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    g_home.reset();
    return 0;
}
