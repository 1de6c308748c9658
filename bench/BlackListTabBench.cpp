// Opening the face blacklist tab over 1,000 stored persons with 100 KB JPEG pictures: the whole
// tab (the persons read from the table, every picture decoded at tile size, 1,000 tiles), against
// a bare prepared read of the same rows with the same tile-size decode and no widgets, and
// against the bare read with each picture decoded whole and then scaled (what a tile-size decode
// spares). Peak memory is the high-water mark, in MB, of a process of its own that builds the
// data and runs only that benchmark.
//
// DOORWARD_BENCH_PERSONS changes the number of persons (default 1,000).
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "SideProcess.h"

#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/NetWork/BlacklistDownloadMgr.h"
#include "ui/AdvancedConfig/BlackListWidget.h"
#include "ui/AdvancedConfig/PicBrowseItem.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <iostream>
#include <memory>

using namespace Doorward;

namespace {

// Each benchmark first calls UseData, which builds the home, the tables and the persons once per
// process, so the benchmarks run one after another share the same rows. One benchmark opens the
// real tab over them; the other two are BareOpen with its template flag off and on. Peak figures
// are asked for after the timed loop, so they add nothing to the times. The main function creates
// the Qt application before any benchmark runs and takes the shared objects down in a fixed order
// afterwards.
constexpr int kPictureBytes = 100 * 1024;
constexpr int kDistinctPictures = 8;

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
int g_persons = DoorwardBench::Sized(1000, 10);
std::string g_db;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("bench setup failed: ") + what);
}

// A face-sized JPEG of about 100 KB: noise compresses badly, so the size is set by its side.
QByteArray Picture(int seed)
{
    // Seeded from the argument alone, so a given seed yields the same noise in each process that
    // builds the data.
    QRandomGenerator random(static_cast<quint32>(seed + 1));
    int side = 300;
    QByteArray bytes;
    // The side moves by 5% until the file is within 5% of the target, 97,280 to 107,520 bytes:
    // from 300 it goes to 285 if too big or 315 if too small. After 20 attempts the last picture
    // is kept, whatever its size.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QImage image(side, side * 4 / 3, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x + seed * 40) & 0xFF, (y * 2) & 0xFF, static_cast<int>(random.bounded(256)));
        }
        // Opening a QBuffer for writing does not cut what it holds, so a smaller picture would
        // keep the tail of a larger one and the size test would misread it.
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 75);
        if (bytes.size() > kPictureBytes * 105 / 100)
            side = side * 95 / 100;
        else if (bytes.size() < kPictureBytes * 95 / 100)
            side = side * 105 / 100;
        else
            break;
    }
    return bytes;
}

void UseData()
{
    // The home doubles as the mark that the data is built.
    if (g_home)
        return;
    // Replaces the default outright, with no division for a small run. Text that is not a number
    // reads as 0 and becomes 1 person.
    if (const char* n = getenv("DOORWARD_BENCH_PERSONS"))
        g_persons = std::max(1, atoi(n));
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        Check(conn.Execute(decl.createSql), "schema");
    std::vector<std::string> pictures;
    // Pictures are stored as hex text, two characters a byte, so 1,000 persons hold about 200 MB
    // of text.
    for (int i = 0; i < kDistinctPictures; ++i)
        pictures.push_back(Picture(i).toHex().toStdString());
    std::cerr << "picture bytes: " << pictures[0].size() / 2 << "\n";
    Check(conn.Begin(), "begin");
    CBlackListMgr adder;
    for (int p = 0; p < g_persons; ++p) {
        BlackListPersonalInfo person;
        person.IDPersonalInfo = "person-" + std::to_string(p);
        person.PersonalName = "Person " + std::to_string(p);
        person.VirtualCardNo = std::to_string(100000 + p);
        person.Sex = 1 + p % 2;
        // Person 9 gets picture 1 (9 % 8); only the distinct pictures have to be encoded.
        person.PhotoContent = pictures[static_cast<size_t>(p % kDistinctPictures)];
        // Starts false, so a call that leaves it untouched counts as a failure.
        bool ok = false;
        adder.AddBlackListInfo(person, ok);
        Check(ok, "person");
    }
    Check(conn.Commit(), "commit");
}

void BM_BlackListTabOpen(benchmark::State& state)
{
    UseData();
    int tiles = 0;
    for (auto _ : state) {
        // Declared inside the loop, so destroying the tab is timed along with opening it.
        CBlackListWidget tab;
        tiles = tab.PicBrowseWidget()->GetPics().size();
        benchmark::DoNotOptimize(tiles);
    }
    // A tab that loaded only some of the persons would look fast; this turns it into an error.
    if (tiles != g_persons)
        state.SkipWithError("not every person got a tile");
    state.counters["tiles"] = tiles;
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess("BM_BlackListTabOpen");
}
// Wall time, because CPU time would leave out waits and work done on other threads.
BENCHMARK(BM_BlackListTabOpen)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3))->UseRealTime();

// The same rows read with one prepared statement and each picture decoded as a tile shows it.
template <bool wholeFirst> void BareOpen(benchmark::State& state, const char* name)
{
    UseData();
    int decoded = 0;
    for (auto _ : state) {
        std::vector<BlackListPersonalInfo> rows;
        // Prepared anew in each iteration, so the cost of preparing is part of the figure.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(CAccessControllerDBConn::Instance()->GetConnectPtr(),
                           "SELECT IDPersonalInfo, PersonalName, Sex, VirtualCardNo, PhotoContent FROM "
                           "ACCBlackListPersonalInfo",
                           -1, &st, nullptr);
        // A NULL column becomes an empty string. The byte count is asked for after the text, since
        // it then gives the length of that UTF-8 form.
        auto text = [st](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "",
                               static_cast<size_t>(sqlite3_column_bytes(st, c)));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            BlackListPersonalInfo row;
            row.IDPersonalInfo = text(0);
            row.PersonalName = text(1);
            row.Sex = sqlite3_column_int(st, 2);
            row.VirtualCardNo = text(3);
            row.PhotoContent = text(4);
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        // The rows stay alive beside the pixmaps until the iteration ends, so the peak covers the
        // hex text as well as the decoded tiles.
        std::vector<QPixmap> shown;
        shown.reserve(rows.size());
        for (const BlackListPersonalInfo& row : rows) {
            if (wholeFirst) {
                const QImage whole =
                    QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(row.PhotoContent)), "JPG");
                shown.push_back(QPixmap::fromImage(
                    whole.scaled(CPicBrowseItem::TilePictureSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            } else {
                QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(row.PhotoContent));
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer, "JPG");
                // The size comes from the header, and the scaled size must be set before read()
                // for the decoder to use it. For example, 300 by 400 in a box of 150 by 150
                // becomes 112 by 150.
                reader.setScaledSize(reader.size().scaled(CPicBrowseItem::TilePictureSize(), Qt::KeepAspectRatio));
                shown.push_back(QPixmap::fromImage(reader.read()));
            }
        }
        // One pixmap is pushed per row, so this is the number of rows read.
        decoded = static_cast<int>(shown.size());
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["pictures"] = decoded;
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess(name);
}
void BM_BareReadAndTileDecode(benchmark::State& state)
{
    // The text repeats the registered name, by which the peak is asked for; rename both together.
    BareOpen<false>(state, "BM_BareReadAndTileDecode");
}
void BM_BareReadAndWholeDecode(benchmark::State& state)
{
    BareOpen<true>(state, "BM_BareReadAndWholeDecode");
}
BENCHMARK(BM_BareReadAndTileDecode)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3))->UseRealTime();
BENCHMARK(BM_BareReadAndWholeDecode)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3))->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication, which picks its platform when constructed; the 0 keeps a value the
    // caller already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TesselGUIToolkit::Testing::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::ReportBenchmarkSide();
    // The message loop settles first, then the managers go, then the connection, and the home
    // last, so nothing is removed while a later item in this list may still need it.
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    Keel::Testing::ResetSingleton<CBlacklistDownloadMgr>();
    Keel::Testing::ResetSingleton<CBlackListResultMgr>();
    Keel::Testing::ResetSingleton<CBlackListMgr>();
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    g_home.reset();
    return 0;
}
