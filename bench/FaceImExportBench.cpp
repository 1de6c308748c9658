// Face pictures in and out as zip archives without a device: the import of archives of 200 and
// 2,000 pictures onto their persons (each picture stored as the person's face and bound to the
// first card), against a bare import that unpacks the same archive and writes the same rows
// (the face row, the person's face file name, the card's face mark) with prepared statements in
// one transaction per file; the commits per 100 faces of the import; and the export of the
// 2,000 faces against the bare compression of the same picture files by the zip unit. Wall
// times, ratios and growth exponents from 200 to 2,000 faces are printed at the end.
#include "EventBenchSupport.h"
#include "ScaleReport.h"
#include "StoreBenchSupport.h"

#include "logical/Auxiliary/ZipFile.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelFaceImExportManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/FileUtil.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

constexpr int kDivisor = 5; // 2,000 persons of the store data set
const int kFaces = kPersons / kDivisor;

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
const int kSmallFaces = std::max(1, kFaces / 10);
std::vector<std::string> g_pictures;   // "Person N.jpg" files, one per person
std::map<int, std::string> g_archives; // by number of pictures: the first N persons' pictures
std::vector<qint64> g_pictureBytes;    // each picture's size, in the archives' order

// What the bare import writes for a picture's person: the person and the first card.
struct BareTarget {
    std::string personelId;
    std::string cardId;
    std::string faceDBName; // the one the person has, so the bare import changes nothing of the module's
};
std::unordered_map<std::string, BareTarget> g_targets; // by person name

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
        g_pictureBytes.push_back(bytes.size());
        g_pictures.push_back(path);
    }
    for (int n : {kSmallFaces, kFaces}) {
        g_archives[n] = g_home->Path() + "faces-" + std::to_string(n) + ".zip";
        const std::vector<std::string> some(g_pictures.begin(), g_pictures.begin() + n);
        Check(CompressFilesToZip(g_archives[n], some, -1, std::string()) == 1, "archive");
    }
    // Every person holds a face before the timed imports and the export run; the first import
    // (new rows) and a second one (replaced rows) are counted for their commits.
    for (const char* pass : {"first import (new faces)", "import over stored faces"}) {
        Rowvault::Testing::CStatementLog log;
        Check(Manager()->StartImportFacePic(g_archives[kFaces], std::string()), "import");
        Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
        int commits = 0, autocommits = 0;
        for (const Rowvault::Testing::StatementRecord& r : log.Records()) {
            if (r.op == Rowvault::Testing::Op::Commit && r.result == 0 && r.depth <= 1)
                ++commits;
            else if (r.op == Rowvault::Testing::Op::Execute && r.depth == 0)
                ++autocommits;
        }
        std::printf("%s of %d faces: %d commits and %d statements outside a transaction, %.2f flushes per "
                    "100 faces\n",
                    pass, kFaces, commits, autocommits, 100.0 * (commits + autocommits) / kFaces);
    }
    for (int p = 0; p < kFaces; ++p) {
        const std::string name = "Person " + std::to_string(p);
        CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByName(name);
        Check(person.get() != nullptr, "person");
        std::vector<CRefPtr<CCard>> cards;
        Keel::CSingleton<CCardManager>::Instance()->GetCardsByHolderID(person->GetPersonelID(), cards);
        Check(!cards.empty(), "card");
        g_targets[name] = BareTarget{person->GetPersonelID(), cards.front()->GetCardID(),
                                     PersonelSession::QueryFaceDBNameByPersonelID(person->GetPersonelID())};
    }
}

// The entry's own count of faces and their pictures' size (the sized entries take the first faces).
void Report(benchmark::State& state, int faces = kFaces)
{
    qint64 bytes = 0;
    for (int p = 0; p < faces; ++p)
        bytes += g_pictureBytes[p];
    state.counters["faces"] = faces;
    state.counters["picture_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_ImportFaces(benchmark::State& state)
{
    UseStore();
    const int n = static_cast<int>(state.range(0));
    DoorwardBench::CWallTimer timer;
    for (auto _ : state) {
        timer.Start();
        const bool ok = Manager()->StartImportFacePic(g_archives[n], std::string());
        if (!ok)
            state.SkipWithError("the import failed");
        // Its notices are part of the work.
        Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
        timer.Stop();
    }
    DoorwardBench::NoteWall("face import", n, timer.Seconds() / static_cast<double>(state.iterations()));
    Report(state, n);
}
BENCHMARK(BM_ImportFaces)
    ->Arg(kSmallFaces)
    ->Arg(kFaces)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();

// A prepared statement of the bare import, reset and rebound per row.
class CBareStatement {
public:
    CBareStatement(sqlite3* db, const char* sql)
    {
        Check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) == SQLITE_OK, sql);
    }
    ~CBareStatement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* operator*() const { return m_stmt; }
    void Text(int index, const std::string& text)
    {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    bool Run()
    {
        const bool ok = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        return ok;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// The baseline: the same archive extracted into a folder, each picture read and written as the
// same rows: the face row (updated, or inserted when the holder has none) in one transaction of
// a face file of the same layout, the person's face file name and the first card's face mark in
// one transaction of the access-control database; then the folder is removed, as the import
// removes its temporary folder.
void BM_BareImport(benchmark::State& state)
{
    UseStore();
    const int n = static_cast<int>(state.range(0));
    const std::string target = g_home->Path() + "bare-extract/";
    const std::string faceFile = std::string(Viewhub::DBSchema::kFaceDBFilePrefix) + "Bare";
    Rowvault::CSQLite3Conn faces;
    faces.Open(g_home->Path() + faceFile, true, std::string());
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::FaceDBTables())
        faces.Execute(decl.createSql);
    Rowvault::CSQLite3Conn store;
    store.Open(CAccessControllerDBConn::Instance()->GetPath(), true, std::string());
    CBareStatement update(faces.GetConnectPtr(),
                          "UPDATE FaceTable SET CollectionMode = ?, FaceImage = ?, ImageSize = ? WHERE HolderID = ?");
    CBareStatement insert(faces.GetConnectPtr(),
                          "INSERT INTO FaceTable(CollectionMode, FaceImage, ImageSize, HolderID) VALUES(?,?,?,?)");
    CBareStatement person(store.GetConnectPtr(), "UPDATE Personel SET FaceDBName = ? WHERE PersonelID = ?");
    CBareStatement card(store.GetConnectPtr(), "UPDATE CardTable SET BindFace = 1 WHERE CardID = ?");
    DoorwardBench::CWallTimer timer;
    for (auto _ : state) {
        timer.Start();
        if (ExtractZipFile(g_archives[n], target, std::string()) != 1)
            state.SkipWithError("the extraction failed");
        const QFileInfoList files =
            QDir(QString::fromStdString(target))
                .entryInfoList(QStringList{"*.jpg", "*.JPG"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        DoorwardBench::Exec(faces.GetConnectPtr(), "BEGIN");
        DoorwardBench::Exec(store.GetConnectPtr(), "BEGIN");
        bool ok = true;
        for (const QFileInfo& info : files) {
            QFile file(info.absoluteFilePath());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const auto found = g_targets.find(info.completeBaseName().toStdString());
            if (bytes.isEmpty() || found == g_targets.end()) {
                ok = false;
                continue;
            }
            for (CBareStatement* face : {&update, &insert}) {
                sqlite3_bind_int(**face, 1, 1);
                sqlite3_bind_blob(**face, 2, bytes.constData(), bytes.size(), SQLITE_STATIC);
                sqlite3_bind_int(**face, 3, bytes.size());
                face->Text(4, found->second.personelId);
                ok = face->Run() && ok;
                if (face == &update && sqlite3_changes(faces.GetConnectPtr()) > 0)
                    break;
            }
            person.Text(1, found->second.faceDBName);
            person.Text(2, found->second.personelId);
            card.Text(1, found->second.cardId);
            ok = person.Run() && card.Run() && ok;
        }
        DoorwardBench::Exec(faces.GetConnectPtr(), "COMMIT");
        DoorwardBench::Exec(store.GetConnectPtr(), "COMMIT");
        Keel::FileUtil::DeleteDir(target);
        timer.Stop();
        if (!ok || files.size() != n)
            state.SkipWithError("the bare import failed");
    }
    DoorwardBench::NoteWall("bare import", n, timer.Seconds() / static_cast<double>(state.iterations()));
    Report(state, n);
}
BENCHMARK(BM_BareImport)
    ->Arg(kSmallFaces)
    ->Arg(kFaces)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();

// The unpacking alone, for scale: the archive extracted into a folder, which is then removed.
void BM_BareExtractZipFile(benchmark::State& state)
{
    UseStore();
    const std::string target = g_home->Path() + "bare-extract/";
    for (auto _ : state) {
        if (ExtractZipFile(g_archives[kFaces], target, std::string()) != 1)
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
    DoorwardBench::PrintScaleReport({{"face import", "bare import"}});
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
    Keel::Testing::ResetSingleton<CFaceDBManager>();
    ResetStoreSingletons();
    g_home.reset();
    return 0;
}
