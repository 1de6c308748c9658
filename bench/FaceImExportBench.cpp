// Face pictures in and out as zip archives, 2,000 faces without a device: the import of an
// archive of 2,000 pictures onto 2,000 persons (each picture stored as the person's face and
// bound to the first card) and the export of those 2,000 faces, against the bare extraction
// and the bare compression of the same picture files by the zip unit.
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "logical/Auxiliary/ZipFile.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Personel/PersonelFaceImExportManager.h"

#include "Keel/FileUtil.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

constexpr int kDivisor = 5; // 2,000 persons of the store data set
constexpr int kFaces = kPersons / kDivisor;

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
std::vector<std::string> g_pictures; // "Person N.jpg" files, one per person
std::string g_archive;
qint64 g_pictureBytes = 0;

// A face-sized picture of noise, different per person, as large as camera faces come.
QByteArray Picture(int n)
{
    QImage image(240, 240, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(n) * 2654435761u + 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(random() % 64 + 96, random() % 64 + 80, random() % 64 + 64));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 75);
    return bytes;
}

CPersonelFaceImExportManager* Manager()
{
    return Keel::CSingleton<CPersonelFaceImExportManager>::Instance();
}

void UseStore()
{
    if (g_home)
        return;
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    Populate(kDivisor);
    InitStores();
    const std::string folder = g_home->Path() + "pictures/";
    QDir().mkpath(QString::fromStdString(folder));
    for (int p = 0; p < kFaces; ++p) {
        const std::string path = folder + "Person " + std::to_string(p) + ".jpg";
        const QByteArray bytes = Picture(p);
        QFile file(QString::fromStdString(path));
        Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "picture");
        g_pictureBytes += bytes.size();
        g_pictures.push_back(path);
    }
    g_archive = g_home->Path() + "faces.zip";
    Check(CompressFilesToZip(g_archive, g_pictures, -1, std::string()) == 1, "archive");
    // Every person holds a face before the export runs.
    Check(Manager()->StartImportFacePic(g_archive, std::string()), "first import");
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
}

void Report(benchmark::State& state)
{
    state.counters["faces"] = kFaces;
    state.counters["picture_MB"] = static_cast<double>(g_pictureBytes) / (1024.0 * 1024.0);
}

void BM_ImportFaces(benchmark::State& state)
{
    UseStore();
    for (auto _ : state) {
        const bool ok = Manager()->StartImportFacePic(g_archive, std::string());
        if (!ok)
            state.SkipWithError("the import failed");
        // Its notices are part of the work.
        Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    }
    Report(state);
}
BENCHMARK(BM_ImportFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same archive extracted into a folder, which is then removed, as the
// import removes its temporary folder.
void BM_BareExtractZipFile(benchmark::State& state)
{
    UseStore();
    const std::string target = g_home->Path() + "bare-extract/";
    for (auto _ : state) {
        if (ExtractZipFile(g_archive, target, std::string()) != 1)
            state.SkipWithError("the extraction failed");
        Keel::FileUtil::DeleteDir(target);
    }
    Report(state);
}
BENCHMARK(BM_BareExtractZipFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportFaces(benchmark::State& state)
{
    UseStore();
    const std::string out = g_home->Path() + "export.zip";
    for (auto _ : state) {
        if (!Manager()->StartExportFacePic(out))
            state.SkipWithError("the export failed");
    }
    QFile::remove(QString::fromStdString(out));
    Report(state);
}
BENCHMARK(BM_ExportFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same pictures, already files, compressed into an archive that replaces
// the last one, as the export's does.
void BM_BareCompressFilesToZip(benchmark::State& state)
{
    UseStore();
    const std::string out = g_home->Path() + "bare.zip";
    for (auto _ : state) {
        QFile::remove(QString::fromStdString(out));
        if (CompressFilesToZip(out, g_pictures, -1, std::string()) != 1)
            state.SkipWithError("the compression failed");
    }
    QFile::remove(QString::fromStdString(out));
    Report(state);
}
BENCHMARK(BM_BareCompressFilesToZip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
    Keel::Testing::ResetSingleton<CFaceDBManager>();
    ResetStoreSingletons();
    g_home.reset();
    return 0;
}
