// The notice log tab over 1,000 notices of about 270 KB each (four receiver lists of some 1,770
// persons and a content of 1 KB): the query with its rows, and the export of the result, with
// the peak memory of each run (in a process of its own for each side); against a bare read of the
// same rows through the table session with names from a prepared map, and a bare export that
// names the receivers again through a plain map of its own, makes every line and then writes them
// (the same bytes as the tab's file, checked). Ratios of the runs and of the peaks at the end.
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

constexpr int kNotices = 1000;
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

// The times of each run of a side, in order, for the ratios printed at the end.
struct SideTimes {
    std::vector<double> query, exportMs;
    double peakMB = -1;
};
SideTimes g_tab, g_bare;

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

std::string BareFile()
{
    return g_home->Path() + "bare.csv";
}

void BM_NoticeTab(benchmark::State& state)
{
    UseData();
    CNoticeInfoQueryWnd tab;
    tab.SetOperRight(true);
    tab.findChild<QDateTimeEdit*>(QStringLiteral("m_pdateStart"))
        ->setDateTime(QDateTime::fromSecsSinceEpoch(kFirst - 1));
    tab.findChild<QDateTimeEdit*>(QStringLiteral("m_pdateEnd"))
        ->setDateTime(QDateTime::fromSecsSinceEpoch(kFirst + 86400));
    const QString path = QString::fromStdString(g_home->Path()) + QStringLiteral("notices.csv");
    CNoticeInfoQueryWnd::SetSaveFileHookForTesting([path] { return path; });
    // The bare side's file, when it ran before in this process: both sides write the same bytes.
    const std::string bare = ReadAll(BareFile());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DoorwardBench::ResetHighWaterMark();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        tab.OnSlotQuery();
        const auto queried = std::chrono::steady_clock::now();
        tab.OnSlotExport();
        const auto exported = std::chrono::steady_clock::now();
        state.PauseTiming();
        g_tab.query.push_back(std::chrono::duration<double, std::milli>(queried - start).count());
        g_tab.exportMs.push_back(std::chrono::duration<double, std::milli>(exported - queried).count());
        peak = std::max(peak, DoorwardBench::HighWaterMarkMB());
        if (tab.Records().size() != static_cast<size_t>(kNotices) || !QFile::exists(path))
            state.SkipWithError("the notices were not all found or written");
        else if (!bare.empty() && ReadAll(path.toStdString()) != bare)
            state.SkipWithError("the tab's export and the bare one wrote other bytes");
        QFile::remove(path);
        state.ResumeTiming();
    }
    CNoticeInfoQueryWnd::SetSaveFileHookForTesting(nullptr);
    state.counters["query_rows_ms"] = DoorwardBench::Median(g_tab.query);
    state.counters["export_ms"] = DoorwardBench::Median(g_tab.exportMs);
    DoorwardBench::BenchmarkSidePeakMB() = peak;
    g_tab.peakMB = DoorwardBench::PeakInOwnProcess("BM_NoticeTab");
    state.counters["peak_MB"] = g_tab.peakMB;
}

void BM_BareNoticeRows(benchmark::State& state)
{
    UseData();
    std::unordered_map<std::string, QString> names;
    for (int p = 0; p < g_persons; ++p) {
        CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(Guid('P', p));
        if (person)
            names[Guid('P', p)] = TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr);
    }
    const std::string path = BareFile();
    double peak = 0;
    auto receiverNames = [&](const std::string& list) {
        QString out;
        size_t from = 0;
        while (from < list.size()) {
            size_t at = list.find(';', from);
            if (at == std::string::npos)
                at = list.size();
            const auto it = names.find(list.substr(from, at - from));
            if (it != names.end())
                out += it->second + QStringLiteral(" ;");
            from = at + 1;
        }
        return out;
    };
    for (auto _ : state) {
        state.PauseTiming();
        DoorwardBench::ResetHighWaterMark();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::vector<NoticeInfo> rows;
        NoticeLogSession::QueryNoticeLogBySendTime(rows, 0, kFirst - 1, kFirst + 86400);
        std::vector<std::array<QString, 5>> cells;
        cells.reserve(rows.size());
        for (const NoticeInfo& r : rows)
            cells.push_back({receiverNames(r.Receiver), QString::fromStdString(r.Subject),
                             QDateTime::fromSecsSinceEpoch(r.SendTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                             QString::fromStdString(TypeText(r.InfoType)),
                             QString::fromStdString(StateText(r.SendState))});
        const auto queried = std::chrono::steady_clock::now();
        {
            // As the export does: each row's receivers named again from their GUIDs, through a
            // plain map filled here, and every line made before the file is written.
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
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : lines) {
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
                out.write("\r\n", 2);
            }
        }
        const auto exported = std::chrono::steady_clock::now();
        state.PauseTiming();
        g_bare.query.push_back(std::chrono::duration<double, std::milli>(queried - start).count());
        g_bare.exportMs.push_back(std::chrono::duration<double, std::milli>(exported - queried).count());
        peak = std::max(peak, DoorwardBench::HighWaterMarkMB());
        if (rows.size() != static_cast<size_t>(kNotices))
            state.SkipWithError("the notices were not all found");
        state.ResumeTiming();
    }
    state.counters["query_rows_ms"] = DoorwardBench::Median(g_bare.query);
    state.counters["export_ms"] = DoorwardBench::Median(g_bare.exportMs);
    DoorwardBench::BenchmarkSidePeakMB() = peak;
    g_bare.peakMB = DoorwardBench::PeakInOwnProcess("BM_BareNoticeRows");
    state.counters["peak_MB"] = g_bare.peakMB;
}

// The tab's figures against the bare side's: the median of the runs' ratios (run i of the tab
// beside run i of the bare) with the least and the greatest, and the peaks' ratio.
void PrintRatios()
{
    if (g_tab.query.empty() || g_bare.query.empty())
        return;
    const auto print = [](const char* what, const std::vector<double>& tab, const std::vector<double>& bare) {
        std::vector<double> ratios;
        for (size_t i = 0; i < tab.size() && i < bare.size(); ++i)
            ratios.push_back(tab[i] / bare[i]);
        std::printf("%-12s tab %8.1f ms  bare %8.1f ms  ratio %.2f (%.2f-%.2f)\n", what, DoorwardBench::Median(tab),
                    DoorwardBench::Median(bare), DoorwardBench::Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    };
    print("query, rows", g_tab.query, g_bare.query);
    print("export", g_tab.exportMs, g_bare.exportMs);
    if (g_tab.peakMB > 0 && g_bare.peakMB > 0)
        std::printf("peak         tab %8.1f MB  bare %8.1f MB  ratio %.2f\n", g_tab.peakMB, g_bare.peakMB,
                    g_tab.peakMB / g_bare.peakMB);
}

} // namespace

BENCHMARK(BM_BareNoticeRows)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoticeTab)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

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
