// The person information file at the host's limits: exporting 10,000 persons with 50,000
// cards over 1,000 organisations, and importing that file into an empty module, against a bare
// write and a bare split of the same lines. Peak memory is reported as a counter.
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "controller/Personel/ErrInfoController.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/CSVCell.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

double PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void ResetStores()
{
    ResetStoreSingletons();
}

void LoadStores()
{
    InitStores();
}

std::unique_ptr<DoorwardBench::CBenchHome> g_full;
std::string g_file;

// The populated module, loaded, and one export file of it.
void UseFull()
{
    if (!g_full) {
        g_full = std::make_unique<DoorwardBench::CBenchHome>();
        ResetStores();
        Populate(1);
        LoadStores();
    }
}

bool Export(const QString& folder)
{
    CBackupStaffInfoObject object;
    std::vector<int> fields;
    for (int f = 0; f < CBackupStaffInfoObject::kFieldCount; ++f)
        fields.push_back(f);
    object.SetExportFields(fields);
    bool completed = false;
    QObject::connect(&object, &CBackupStaffInfoObject::SignalBacupFinished, [&](bool ok) { completed = ok; });
    QFile::remove(CBackupStaffInfoObject::ExportFilePath(folder));
    if (!object.StartExport(folder))
        return false;
    QCoreApplication::sendPostedEvents(&object);
    return completed;
}

void BM_ExportPersons(benchmark::State& state)
{
    UseFull();
    const QString folder = QString::fromStdString(g_full->Path());
    for (auto _ : state) {
        if (!Export(folder))
            state.SkipWithError("the export did not complete");
    }
    g_file = CBackupStaffInfoObject::ExportFilePath(folder).toStdString();
    state.counters["persons"] = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
    state.counters["peak_MB"] = PeakMB();
}

// The same lines written by hand: the bytes of the file, one write per line.
void BM_BareWrite(benchmark::State& state)
{
    std::ifstream in(g_file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(all, line);)
        lines.push_back(line + "\n");
    const std::string out = g_full->Path() + "bare.csv";
    for (auto _ : state) {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            file.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
}

void BM_ImportPersons(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DoorwardBench::CBenchHome empty;
        ResetStores();
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            conn.Execute(decl.createSql);
        LoadStores();
        Keel::CSingleton<COrgnizationManager>::Instance()->AddOrgnization("Organisation 0", "", "", 1, true);
        state.ResumeTiming();
        CErrInfoController errors;
        CBackupStaffInfoObject object;
        StaffRows rows;
        const int total = object.ParseImportFile(rows, QString::fromStdString(g_file), &errors);
        int saved = 0;
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(true);
        CBackupStaffInfoObject::SaveImportedPersonels(rows, saved, &errors);
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(false);
        state.PauseTiming();
        // The shared data set repeats credential numbers, whose later holders the import refuses.
        const int held = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
        if (total != kPersons || saved != held || saved < kPersons * 9 / 10 ||
            Keel::CSingleton<CCardManager>::Instance()->GetCardCount() != held * kCardsPerPerson) {
            std::fprintf(stderr, "read %d, saved %d, cards %d, first message: %s\n", total, saved,
                         Keel::CSingleton<CCardManager>::Instance()->GetCardCount(),
                         errors.IsEmpty() ? "" : errors.GetErrors().front().toStdString().c_str());
            state.SkipWithError("the import did not take every person and card");
            ResetStores();
            break;
        }
        state.counters["saved"] = saved;
        ResetStores();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMB();
}

// The same file read and split into cells by hand.
void BM_BareSplit(benchmark::State& state)
{
    for (auto _ : state) {
        std::ifstream in(g_file, std::ios::binary);
        size_t cells = 0;
        for (std::string line; std::getline(in, line);)
            cells += Keel::CSVCell::SplitRow(line).size();
        benchmark::DoNotOptimize(cells);
    }
}

BENCHMARK(BM_ExportPersons)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportPersons)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareSplit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TesselGUIToolkit::Testing::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetStores();
    return 0;
}
