// The card screens' slow openings: the batch card dialog over 50,000 persons without cards (its
// list of persons with their organisation paths), against a bare model fill of the same rows;
// and the card records dialog of one holder over a year of weekly event files, against a bare
// prepared query of the same rows in each file. The dialog runs its query on the GUI thread:
// above about 200 ms it would need the busy dialog.
//
// DOORWARD_BENCH_EVENTS changes the number of events of the year (default 520,000).
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Personel/Card/BatchCard.h"
#include "ui/Personel/Card/CardLogTab.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <unordered_map>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kBatchPersons = DoorwardBench::Sized(50000, 100);
constexpr int kWeeks = 52;
constexpr int64_t kSpanSeconds = int64_t(kWeeks) * 7 * 86400;
// One holder of the events (MakeEvent gives 5,000 holders in turn).
const char kHolder[] = "3C4D5E6F-0000-4000-8000-000000001234";

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
int64_t g_events = DoorwardBench::Sized(520000);
int64_t g_begin = 0;
std::vector<std::string> g_files;

struct Row {
    QString name, gender, orgId;
};
std::vector<Row> g_rows;                          // the persons as the bare fill gets them
std::unordered_map<std::string, QString> g_paths; // organisation paths, for the bare fill

void UseData()
{
    if (g_home)
        return;
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        Check(conn.Execute(decl.createSql), "schema");
    Check(conn.Begin(), "begin");
    PopulateOrgnizations(kOrgnizations, false);
    for (int p = 0; p < kBatchPersons; ++p) {
        PersonelInfo info;
        Fill(info.PersonelID, Guid('P', p));
        Fill(info.PersonelOrgID, Guid('O', p % kOrgnizations));
        Fill(info.PersonelName, "Person " + std::to_string(p));
        Fill(info.PersonelCode, std::to_string(p + 1));
        info.PersonelGender = 1 + p % 2;
        info.ORGID = p % kOrgnizations + 1;
        Check(PersonelSession::AddPersonel(info), "person");
        g_rows.push_back({QString::fromStdString("Person " + std::to_string(p)), p % 2 ? "Female" : "Male",
                          QString::fromStdString(Guid('O', p % kOrgnizations))});
    }
    Check(conn.Commit(), "commit");
    InitStores();
    for (int i = 0; i < kOrgnizations; ++i)
        g_paths[Guid('O', i)] =
            QString::fromStdString(Keel::CSingleton<COrgnizationManager>::Instance()->GetOrgnizationPath(Guid('O', i)));

    if (const char* n = std::getenv("DOORWARD_BENCH_EVENTS"))
        g_events = std::max<int64_t>(kWeeks * 100, std::atoll(n));
    g_begin = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 00:00:00");
    g_files = DoorwardBench::FillWeeklyEventFiles(g_home->Path(), g_events,
                                                  [](int64_t k) { return g_begin + k * kSpanSeconds / g_events; });
}

void BM_BatchCardDialogOpen(benchmark::State& state)
{
    UseData();
    for (auto _ : state) {
        CBatchCard dialog;
        benchmark::DoNotOptimize(&dialog);
    }
    state.counters["persons"] = kBatchPersons;
}
BENCHMARK(BM_BatchCardDialogOpen)->Unit(benchmark::kMillisecond);

// The baseline: the same three texts and the person id per row into a plain item model, shown
// sorted by name through a proxy, from rows and paths prepared beforehand.
void BM_BareBatchRowsFill(benchmark::State& state)
{
    UseData();
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(3);
        for (int p = 0; p < kBatchPersons; ++p) {
            const Row& row = g_rows[static_cast<size_t>(p)];
            QList<QStandardItem*> items{new QStandardItem(row.name), new QStandardItem(row.gender),
                                        new QStandardItem(g_paths[row.orgId.toStdString()])};
            for (QStandardItem* item : items)
                item->setData(QString::fromStdString(Guid('P', p)), CBatchCard::kPersonelIdRole);
            model.appendRow(items);
        }
        // Sorted once the rows are in, as the dialog's one insertion is.
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QTreeView view;
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(&model);
    }
}
BENCHMARK(BM_BareBatchRowsFill)->Unit(benchmark::kMillisecond);

void BM_CardRecordsDialogOpen(benchmark::State& state)
{
    UseData();
    int rows = 0;
    for (auto _ : state) {
        CCardLogTab dialog(kHolder);
        rows = dialog.findChild<CAlarmDisplayModel*>()->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["files"] = static_cast<double>(g_files.size());
}
BENCHMARK(BM_CardRecordsDialogOpen)->Unit(benchmark::kMillisecond);

// The baseline: the same query prepared once per file (files kept open), every column of every
// row read as text, the rows put into the same display model.
void BM_BareCardRecordsQuery(benchmark::State& state)
{
    UseData();
    std::vector<std::unique_ptr<Rowvault::CSQLite3Conn>> conns;
    std::vector<sqlite3_stmt*> statements;
    for (const std::string& name : g_files) {
        conns.push_back(std::make_unique<Rowvault::CSQLite3Conn>());
        conns.back()->Open(g_home->Path() + name, true, std::string());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            conns.back()->GetConnectPtr(),
            "SELECT * FROM ACCAlarm WHERE IdCardHolder = ? AND iMajor = ? ORDER BY tmTime DESC limit 0,50;", -1, &st,
            nullptr);
        statements.push_back(st);
    }
    int rows = 0;
    for (auto _ : state) {
        CAlarmDisplayModel model;
        rows = 0;
        for (sqlite3_stmt* st : statements) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, kHolder, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, 3);
            while (sqlite3_step(st) == SQLITE_ROW) {
                AlarmDisplayRecord record;
                const int columns = sqlite3_column_count(st);
                std::vector<std::string> cells;
                for (int c = 0; c < columns; ++c) {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    cells.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                record.strCardHolder = QString::fromStdString(cells.empty() ? std::string() : cells.front());
                model.AddRow(record, 1);
                ++rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareCardRecordsQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TesselGUIToolkit::Testing::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResetStoreSingletons();
    g_home.reset();
    return 0;
}
