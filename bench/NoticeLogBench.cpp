// The notice log tab over 1,000 notices of about 270 KB each (four receiver lists of some 1,770
// persons and a content of 1 KB): the query with its rows, and the export of the result, with
// the peak memory of each run (in a process of its own for each side); against a bare read of the same rows through the
// table session, names from a prepared map and the same cells written straight to the file.
#include "EventBenchSupport.h"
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

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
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
    double peak = 0, queryMs = 0, exportMs = 0;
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
        queryMs += std::chrono::duration<double, std::milli>(queried - start).count();
        exportMs += std::chrono::duration<double, std::milli>(exported - queried).count();
        peak = std::max(peak, DoorwardBench::HighWaterMarkMB());
        if (tab.Records().size() != static_cast<size_t>(kNotices) || !QFile::exists(path))
            state.SkipWithError("the notices were not all found or written");
        QFile::remove(path);
        state.ResumeTiming();
    }
    CNoticeInfoQueryWnd::SetSaveFileHookForTesting(nullptr);
    state.counters["query_rows_ms"] = queryMs / state.iterations();
    state.counters["export_ms"] = exportMs / state.iterations();
    DoorwardBench::BenchmarkSidePeakMB() = peak;
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess("BM_NoticeTab");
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
    const std::string path = g_home->Path() + "bare.csv";
    double peak = 0, queryMs = 0, exportMs = 0;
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
                             QString::number(r.InfoType), QString::number(r.SendState)});
        const auto queried = std::chrono::steady_clock::now();
        {
            std::ofstream out(path, std::ios::binary);
            out << "Receiver,Subject,Send time,Info type,Send state,Content\r\n\r\n";
            for (size_t i = 0; i < rows.size(); ++i) {
                for (const QString& c : cells[i])
                    out << Keel::CSVCell::ExportCell(c.toStdString()) << ',';
                out << Keel::CSVCell::ExportCell(rows[i].Content) << "\r\n";
            }
        }
        const auto exported = std::chrono::steady_clock::now();
        state.PauseTiming();
        queryMs += std::chrono::duration<double, std::milli>(queried - start).count();
        exportMs += std::chrono::duration<double, std::milli>(exported - queried).count();
        peak = std::max(peak, DoorwardBench::HighWaterMarkMB());
        if (rows.size() != static_cast<size_t>(kNotices))
            state.SkipWithError("the notices were not all found");
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.counters["query_rows_ms"] = queryMs / state.iterations();
    state.counters["export_ms"] = exportMs / state.iterations();
    DoorwardBench::BenchmarkSidePeakMB() = peak;
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess("BM_BareNoticeRows");
}

} // namespace

BENCHMARK(BM_BareNoticeRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NoticeTab)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (auto* notices = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance())
        notices->UnInit();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    g_home.reset();
    return 0;
}
