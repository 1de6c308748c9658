#include "AccessDBTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Database/PersonelSession.h"

#include "Keel/TestingCore.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

using Doorward::CFaceDBManager;
using Doorward::FaceTableRecord;
using Rowvault::CSQLite3Conn;
using Rowvault::CSQLite3Recordset;
namespace FaceSession = Doorward::FaceTableSession;
namespace Personel = Doorward::PersonelSession;

// 2024-01-31 23:59:59 in the tests' pinned zone (UTC+8).
const time_t kNow = 1706716799;
const char kNowName[] = "FaceTable20240131235959";

std::string NameAt(time_t t)
{
    struct tm local = {};
    localtime_r(&t, &local);
    char digits[16] = {};
    std::strftime(digits, sizeof(digits), "%Y%m%d%H%M%S", &local);
    return std::string("FaceTable") + digits;
}

std::string Bytes(const unsigned char* data, int size)
{
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

// A face whose three buffers hold distinct bytes, zero bytes and quotes included.
FaceTableRecord Face(const std::string& holder, const std::string& tag)
{
    FaceTableRecord face;
    face.HolderID = holder;
    face.CollectionMode = 2;
    const std::string t1 = "t1'" + tag + std::string(1, '\0') + "end";
    const std::string t2 = std::string(3000, 'x') + tag;
    const std::string image = "\xFF\xD8jpeg'" + tag + std::string(2, '\0');
    face.SetTemplate1(t1.data(), static_cast<int32_t>(t1.size()));
    face.Template1Quality = 91;
    face.SetTemplate2(t2.data(), static_cast<int32_t>(t2.size()));
    face.Template2Quality = 82;
    face.SetFaceImage(image.data(), static_cast<int32_t>(image.size()));
    return face;
}

void ExpectSameFace(const FaceTableRecord& got, const FaceTableRecord& want)
{
    EXPECT_EQ(got.HolderID, want.HolderID);
    EXPECT_EQ(got.CollectionMode, want.CollectionMode);
    EXPECT_EQ(got.Template1Size, want.Template1Size);
    EXPECT_EQ(got.Template1Quality, want.Template1Quality);
    EXPECT_EQ(got.Template2Size, want.Template2Size);
    EXPECT_EQ(got.Template2Quality, want.Template2Quality);
    EXPECT_EQ(got.ImageSize, want.ImageSize);
    EXPECT_EQ(Bytes(got.Template1, got.Template1Size), Bytes(want.Template1, want.Template1Size));
    EXPECT_EQ(Bytes(got.Template2, got.Template2Size), Bytes(want.Template2, want.Template2Size));
    EXPECT_EQ(Bytes(got.FaceImage, got.ImageSize), Bytes(want.FaceImage, want.ImageSize));
    // Every buffer read back ends with one zero byte after its data.
    if (got.Template1) {
        EXPECT_EQ(got.Template1[got.Template1Size], 0);
    }
    if (got.FaceImage) {
        EXPECT_EQ(got.FaceImage[got.ImageSize], 0);
    }
}

class FaceDBManagerTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        DoorwardTest::CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<CFaceDBManager>();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<CFaceDBManager>();
        m_files.clear();
        DoorwardTest::CAccessDBTest::TearDown();
    }

    std::string Folder() const { return m_home.PathUtf8(); }

    // A connection of the test's own to a face file, beside the manager's; kept open, since
    // opening a keyed file is slow.
    CSQLite3Conn& File(const std::string& name)
    {
        std::unique_ptr<CSQLite3Conn>& conn = m_files[name];
        if (!conn) {
            conn = std::make_unique<CSQLite3Conn>();
            conn->Open(Folder() + name, true, std::string());
        }
        return *conn;
    }

    // The manager, started now (it scans the folder when it is first reached), with its clock
    // standing at `now`.
    CFaceDBManager& Manager(time_t now = kNow)
    {
        CFaceDBManager* manager = CFaceDBManager::Instance();
        manager->SetTimeSource([now] { return now; });
        return *manager;
    }

    // A face file as the module makes it, holding a row for each holder, written before the
    // manager starts.
    void MakeFaceFile(const std::string& name, const std::vector<std::string>& holders)
    {
        CSQLite3Conn& conn = File(name);
        conn.Begin();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::FaceDBTables())
            conn.Execute(decl.createSql);
        for (const Viewhub::DBSchema::UnitRow& row : Viewhub::DBSchema::UnitRows(name))
            conn.Execute(Viewhub::DBSchema::kUnitInsertSql, {row.key, row.value});
        for (const std::string& holder : holders)
            conn.Execute("INSERT INTO FaceTable(HolderID, CollectionMode, Template1Size, Template2Size, ImageSize) "
                         "VALUES(?, 1, 0, 0, 0)",
                         {holder});
        ASSERT_TRUE(conn.Commit());
    }
    void MakeFaceFile(const std::string& name, int faces, const std::string& prefix = "H")
    {
        std::vector<std::string> holders;
        for (int i = 0; i < faces; ++i)
            holders.push_back(prefix + std::to_string(i));
        MakeFaceFile(name, holders);
    }

    // What a face file really holds, read beside the manager.
    int RowsIn(const std::string& name, const std::string& where = std::string(),
               const std::vector<Rowvault::CSQLite3Value>& values = {})
    {
        CSQLite3Recordset rs;
        const std::string filter = where.empty() ? std::string() : " WHERE " + where;
        File(name).Query("SELECT COUNT(*) FROM FaceTable" + filter, values, rs);
        return rs.GetInt(0);
    }

    int CountOf(const std::string& name)
    {
        int count = -1;
        EXPECT_TRUE(CFaceDBManager::Instance()->GetFaceCount(name, count));
        return count;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        EXPECT_TRUE(CFaceDBManager::Instance()->GetFaceDBNames(names));
        return names;
    }

    // Every entry of the data folder that starts like a face file.
    std::vector<std::string> FaceEntriesOnDisk() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("FaceTable", 0) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void RemoveFaceFiles()
    {
        Keel::Testing::ResetSingleton<CFaceDBManager>();
        m_files.clear();
        for (const std::string& name : FaceEntriesOnDisk())
            std::filesystem::remove_all(Folder() + name);
    }

    void AddPerson(const std::string& id, const std::string& faceDBName = std::string())
    {
        Doorward::PersonelInfo info;
        Doorward::DBSessionUtil::CopyFixedText(info.PersonelID, id);
        ASSERT_TRUE(Personel::AddPersonel(info));
        if (!faceDBName.empty()) {
            ASSERT_TRUE(Personel::ModifyFaceDBName(id, faceDBName));
        }
    }

private:
    std::map<std::string, std::unique_ptr<CSQLite3Conn>> m_files;
};

TEST_F(FaceDBManagerTest, FirstSaveCreatesATimeNamedFileAndTheFaceRoundTrips)
{
    AddPerson("P1");
    const QString cwd = QDir::currentPath();
    Manager();
    const FaceTableRecord face = Face("P1", "a");
    ASSERT_TRUE(FaceSession::SavePersonelFace("P1", face));

    EXPECT_EQ(Names(), (std::vector<std::string>{kNowName}));
    EXPECT_EQ(CountOf(kNowName), 1);
    EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), kNowName);
    EXPECT_EQ(QDir::currentPath(), cwd) << "finding a file never moves the current directory";

    CSQLite3Conn& file = File(kNowName);
    for (const Viewhub::DBSchema::UnitRow& row : Viewhub::DBSchema::UnitRows(kNowName)) {
        SCOPED_TRACE(row.key);
        CSQLite3Recordset rs;
        file.Query("SELECT Value FROM Unit WHERE Key = ?", {row.key}, rs);
        EXPECT_EQ(rs.GetString(0), row.value);
    }

    FaceTableRecord read;
    ASSERT_TRUE(FaceSession::QueryPersonelFace("P1", read));
    ExpectSameFace(read, face);

    // The face export's walk: every row once, inside one transaction per file.
    AddPerson("P2");
    ASSERT_TRUE(FaceSession::SavePersonelFace("P2", Face("P2", "b")));
    CFaceDBManager& manager = Manager();
    int count = 0;
    ASSERT_TRUE(manager.GetFaceCount(kNowName, count));
    ASSERT_EQ(count, 2);
    ASSERT_TRUE(manager.BeginTransaction(kNowName));
    std::vector<std::string> holders;
    for (int i = 0; i < count; ++i) {
        FaceTableRecord row;
        ASSERT_TRUE(manager.QueryFaceAt(kNowName, i, row));
        holders.push_back(row.HolderID);
    }
    ASSERT_TRUE(manager.CommitTransaction(kNowName));
    std::sort(holders.begin(), holders.end());
    EXPECT_EQ(holders, (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(FaceDBManagerTest, AFileTakesFacesUntilItHoldsFiveHundred)
{
    const std::string older = "FaceTable20230101000000";
    const std::string newer = "FaceTable20230601000000";
    struct Row {
        const char* name;
        std::map<std::string, int> files; // file -> faces before the save
        std::string expectedFile;
        std::map<std::string, int> countsAfter;
    };
    const std::vector<Row> rows = {
        {"499 faces take one more", {{older, 499}}, older, {{older, 500}}},
        {"500 faces send it to a new file", {{older, 500}}, kNowName, {{older, 500}, {kNowName, 1}}},
        {"a full file, then one with room", {{older, 500}, {newer, 10}}, newer, {{older, 500}, {newer, 11}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveFaceFiles();
        ASSERT_TRUE(Personel::DeleteAllPersonel());
        for (const auto& file : row.files)
            MakeFaceFile(file.first, file.second);
        Manager();
        AddPerson("P1");
        ASSERT_TRUE(FaceSession::SavePersonelFace("P1", Face("P1", "a")));
        EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), row.expectedFile);
        for (const auto& expected : row.countsAfter) {
            SCOPED_TRACE(expected.first);
            EXPECT_EQ(CountOf(expected.first), expected.second);
            EXPECT_EQ(RowsIn(expected.first), expected.second);
        }
        EXPECT_EQ(Names().size(), row.countsAfter.size());
    }
}

TEST_F(FaceDBManagerTest, ASaveUpdatesThePersonsRowInItsOwnFile)
{
    const std::string first = "FaceTable20230101000000";
    const std::string second = "FaceTable20230601000000";
    struct Row {
        const char* name;
        int firstFaces;  // faces of others in the first file
        int secondFaces; // faces of others in the second file, which holds the person's row
    };
    const std::vector<Row> rows = {
        {"own file full", 0, 499},
        {"an older file with room", 10, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveFaceFiles();
        ASSERT_TRUE(Personel::DeleteAllPersonel());
        if (row.firstFaces > 0)
            MakeFaceFile(first, row.firstFaces, "A");
        std::vector<std::string> holders = {"P1"};
        for (int i = 0; i < row.secondFaces; ++i)
            holders.push_back("B" + std::to_string(i));
        MakeFaceFile(second, holders);
        AddPerson("P1", second);
        Manager();
        const std::vector<std::string> namesBefore = Names();

        const FaceTableRecord face = Face("P1", "new");
        ASSERT_TRUE(FaceSession::SavePersonelFace("P1", face));
        EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), second);
        EXPECT_EQ(Names(), namesBefore) << "no file is created for an update";
        EXPECT_EQ(RowsIn(second, "HolderID = 'P1'"), 1);
        EXPECT_EQ(CountOf(second), row.secondFaces + 1);
        EXPECT_EQ(RowsIn(second), row.secondFaces + 1);
        if (row.firstFaces > 0) {
            EXPECT_EQ(RowsIn(first, "HolderID = 'P1'"), 0);
            EXPECT_EQ(CountOf(first), row.firstFaces);
        }
        FaceTableRecord read;
        ASSERT_TRUE(FaceSession::QueryPersonelFace("P1", read));
        ExpectSameFace(read, face);
    }
}

TEST_F(FaceDBManagerTest, AFileDeletedUnderTheManagerIsNeitherWrittenNorRecreated)
{
    const std::string gone = "FaceTable20230101000000";
    MakeFaceFile(gone, {"P1", "H1", "H2"});
    AddPerson("P1", gone);
    CFaceDBManager& manager = Manager();
    ASSERT_EQ(CountOf(gone), 3);
    ASSERT_TRUE(std::filesystem::remove(Folder() + gone));

    EXPECT_FALSE(manager.SaveFace("P9", gone, Face("P9", "a")));
    EXPECT_EQ(CountOf(gone), 3);
    EXPECT_FALSE(std::filesystem::exists(Folder() + gone));

    // The person's next save finds a file that is there and records it.
    ASSERT_TRUE(FaceSession::SavePersonelFace("P1", Face("P1", "b")));
    EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), kNowName);
    EXPECT_EQ(RowsIn(kNowName, "HolderID = 'P1'"), 1);
    EXPECT_FALSE(std::filesystem::exists(Folder() + gone));
}

TEST_F(FaceDBManagerTest, TheCountFollowsTheRowsReallyChanged)
{
    const std::string file = "FaceTable20230101000000";
    MakeFaceFile(file, {"H0", "H1"});
    CFaceDBManager& manager = Manager();
    struct Step {
        const char* name;
        std::function<bool()> run;
        bool result;
        int count;
    };
    const std::vector<Step> steps = {
        {"delete of a holder without row", [&] { return manager.DeleteFaceByHolderID("H9", file); }, true, 2},
        {"delete of a row", [&] { return manager.DeleteFaceByHolderID("H0", file); }, true, 1},
        {"the same delete again", [&] { return manager.DeleteFaceByHolderID("H0", file); }, true, 1},
        {"save over an existing row", [&] { return manager.SaveFace("H1", file, Face("H1", "u")); }, true, 1},
        {"save of a new row", [&] { return manager.SaveFace("H5", file, Face("H5", "n")); }, true, 2},
        {"delete both",
         [&] { return manager.DeleteFaceByHolderID("H1", file) && manager.DeleteFaceByHolderID("H5", file); }, true, 0},
        {"delete from an empty file", [&] { return manager.DeleteFaceByHolderID("H1", file); }, true, 0},
        {"delete from an unknown file", [&] { return manager.DeleteFaceByHolderID("H1", "FaceTable20990101000000"); },
         true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run(), step.result);
        EXPECT_EQ(CountOf(file), step.count);
        EXPECT_EQ(RowsIn(file), step.count);
    }

    // A write the engine refuses changes neither the file nor the count.
    File(file).Execute("CREATE TRIGGER refuse BEFORE INSERT ON FaceTable BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(manager.SaveFace("H7", file, Face("H7", "r")));
    EXPECT_EQ(CountOf(file), 0);
    EXPECT_EQ(RowsIn(file), 0);
}

TEST_F(FaceDBManagerTest, EmptyBuffersAreStoredAsNullAndReadBackWithoutBuffers)
{
    const std::string file = "FaceTable20230101000000";
    MakeFaceFile(file, 0);
    CFaceDBManager& manager = Manager();
    struct Row {
        const char* name;
        std::function<void(FaceTableRecord&)> fill;
    };
    const std::vector<Row> rows = {
        {"no buffers", [](FaceTableRecord&) {}},
        {"buffers of size 0",
         [](FaceTableRecord& f) {
             f.Template1 = new unsigned char[1]();
             f.Template2 = new unsigned char[1]();
             f.FaceImage = new unsigned char[1]();
         }},
        {"sizes without buffers",
         [](FaceTableRecord& f) {
             f.Template1Size = 4;
             f.Template2Size = 5;
             f.ImageSize = 6;
         }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string holder = "N" + std::to_string(++n);
        FaceTableRecord face;
        face.HolderID = holder;
        face.CollectionMode = 1;
        row.fill(face);
        ASSERT_TRUE(manager.SaveFace(holder, file, face));
        EXPECT_EQ(RowsIn(file,
                         "HolderID = ? AND Template1 IS NULL AND Template2 IS NULL AND FaceImage IS NULL AND "
                         "Template1Size = 0 AND Template2Size = 0 AND ImageSize = 0",
                         {holder}),
                  1);
        FaceTableRecord read;
        ASSERT_TRUE(manager.QueryFaceByHolderID(holder, file, read));
        EXPECT_EQ(read.HolderID, holder);
        EXPECT_EQ(read.Template1, nullptr);
        EXPECT_EQ(read.Template2, nullptr);
        EXPECT_EQ(read.FaceImage, nullptr);
        EXPECT_EQ(read.Template1Size + read.Template2Size + read.ImageSize, 0);
    }

    // A size column larger than its blob (a damaged file) gives the blob's bytes, never more.
    ASSERT_TRUE(File(file).Execute("INSERT INTO FaceTable(HolderID, Template1, Template1Size, ImageSize) "
                                   "VALUES('D1', X'616263', 1000000, 9)"));
    FaceTableRecord read;
    ASSERT_TRUE(manager.QueryFaceByHolderID("D1", file, read));
    EXPECT_EQ(Bytes(read.Template1, read.Template1Size), "abc");
    EXPECT_EQ(read.FaceImage, nullptr);
    EXPECT_EQ(read.ImageSize, 0);
}

TEST_F(FaceDBManagerTest, OnlyFaceTableFollowedByFourteenDigitsIsAFaceFile)
{
    const std::string real = "FaceTable20240101000000";
    MakeFaceFile(real, 2);
    // A journal beside its own file belongs to the engine; this one has no file of its own.
    const std::vector<std::string> strays = {"FaceTable20240101000002-journal", "FaceTableBackup", "FaceTable2024",
                                             "FaceTable202401010000001", "FaceTable2024010100000x"};
    for (const std::string& stray : strays)
        std::ofstream(Folder() + stray) << "not a database";
    std::filesystem::create_directory(Folder() + "FaceTable20240101000001");

    Manager();
    EXPECT_EQ(Names(), (std::vector<std::string>{real}));
    EXPECT_EQ(CountOf(real), 2);
    for (const std::string& stray : strays) {
        SCOPED_TRACE(stray);
        EXPECT_FALSE(CFaceDBManager::IsFaceDBName(stray));
        std::ifstream in(Folder() + stray);
        std::string content;
        std::getline(in, content);
        EXPECT_EQ(content, "not a database") << "left untouched";
    }
    EXPECT_TRUE(CFaceDBManager::IsFaceDBName(real));
}

TEST_F(FaceDBManagerTest, NewFilesInOneSecondGetTheirOwnNames)
{
    struct Row {
        const char* name;
        std::vector<time_t> fullFiles; // seconds of full files already there
        bool strayDirectory = false;   // a folder holds the name of kNow
        time_t expected;
    };
    const std::vector<Row> rows = {
        {"a full file of that second", {kNow}, false, kNow + 1},
        {"two full files of the next seconds", {kNow, kNow + 1}, false, kNow + 2},
        {"a folder of that name", {}, true, kNow + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveFaceFiles();
        for (time_t t : row.fullFiles)
            MakeFaceFile(NameAt(t), CFaceDBManager::kMaxFacesPerDB);
        if (row.strayDirectory)
            std::filesystem::create_directory(Folder() + NameAt(kNow));
        const std::string name = Manager(kNow).GetFreeFaceDB();
        EXPECT_EQ(name, NameAt(row.expected));
        EXPECT_TRUE(CFaceDBManager::IsFaceDBName(name));
        EXPECT_EQ(CountOf(name), 0);
        EXPECT_EQ(RowsIn(name), 0);
        for (time_t t : row.fullFiles)
            EXPECT_EQ(RowsIn(NameAt(t)), CFaceDBManager::kMaxFacesPerDB) << "an existing file is never reused";
    }
}

TEST_F(FaceDBManagerTest, NoFileNameIsGivenWhenTheFileCannotBeCreated)
{
    struct Row {
        const char* name;
        Rowvault::Testing::Op op;
        const char* match;
    };
    const std::vector<Row> rows = {
        {"the file cannot be opened", Rowvault::Testing::Op::Open, "FaceTable"},
        {"the tables cannot be made", Rowvault::Testing::Op::Execute, "CREATE TABLE IF NOT EXISTS FaceTable"},
    };
    AddPerson("P1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveFaceFiles();
        CFaceDBManager& manager = Manager();
        Rowvault::Testing::FailNext(row.op, row.match, SQLITE_CANTOPEN);
        EXPECT_EQ(manager.GetFreeFaceDB(), "");
        EXPECT_TRUE(Names().empty());
        EXPECT_TRUE(FaceEntriesOnDisk().empty()) << "no half-made file is left behind";

        Rowvault::Testing::FailNext(row.op, row.match, SQLITE_CANTOPEN);
        EXPECT_FALSE(FaceSession::SavePersonelFace("P1", Face("P1", "a")));
        EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), "");

        // Nothing sticks: the next attempt makes the file.
        EXPECT_EQ(manager.GetFreeFaceDB(), kNowName);
    }
}

TEST_F(FaceDBManagerTest, ReadsWithoutAFaceLeaveTheRecordAlone)
{
    const std::string file = "FaceTable20230101000000";
    MakeFaceFile(file, {"H0"});
    AddPerson("P-no-file");
    AddPerson("P-no-row", file);
    CFaceDBManager& manager = Manager();
    struct Row {
        const char* name;
        std::function<bool(FaceTableRecord&)> read;
        bool result;
    };
    const std::vector<Row> rows = {
        {"person without face file", [](FaceTableRecord& f) { return FaceSession::QueryPersonelFace("P-no-file", f); },
         false},
        {"person without row", [](FaceTableRecord& f) { return FaceSession::QueryPersonelFace("P-no-row", f); }, true},
        {"unknown file",
         [&](FaceTableRecord& f) { return manager.QueryFaceByHolderID("H0", "FaceTable20990101000000", f); }, true},
        {"position past the end", [&](FaceTableRecord& f) { return manager.QueryFaceAt(file, 1, f); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FaceTableRecord face;
        face.CollectionMode = 7;
        EXPECT_EQ(row.read(face), row.result);
        EXPECT_EQ(face.HolderID, "");
        EXPECT_EQ(face.CollectionMode, 7);
        EXPECT_EQ(face.Template1, nullptr);
    }
    EXPECT_FALSE(manager.BeginTransaction("FaceTable20990101000000"));
    EXPECT_EQ(manager.GetConnection("FaceTable20990101000000"), nullptr);
    EXPECT_NE(manager.GetConnection(file), nullptr);
}

TEST_F(FaceDBManagerTest, DeletingAPersonDeletesItsFace)
{
    AddPerson("P1");
    AddPerson("P2");
    Manager();
    ASSERT_TRUE(FaceSession::SavePersonelFace("P1", Face("P1", "a")));
    ASSERT_TRUE(FaceSession::SavePersonelFace("P2", Face("P2", "b")));
    ASSERT_EQ(CountOf(kNowName), 2);

    ASSERT_TRUE(Personel::DeletePersonelByPersonelID("P1"));
    EXPECT_EQ(RowsIn(kNowName, "HolderID = 'P1'"), 0);
    EXPECT_EQ(RowsIn(kNowName, "HolderID = 'P2'"), 1);
    EXPECT_EQ(CountOf(kNowName), 1);
    EXPECT_EQ(CountRows("Personel"), 1);
}

TEST_F(FaceDBManagerTest, SavesFromSeveralThreadsKeepOneRowPerPersonAndATrueCount)
{
    const std::string file = "FaceTable20230101000000";
    const int kRoom = 10; // fewer than the persons, so the threads meet at the full file
    MakeFaceFile(file, CFaceDBManager::kMaxFacesPerDB - kRoom);
    const int kThreads = 4;
    const int kPersons = 6;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPersons; ++i)
            AddPerson("T" + std::to_string(t) + "-" + std::to_string(i));
    }
    Manager();
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 2; ++round) { // the second round updates every row in place
                for (int i = 0; i < kPersons; ++i) {
                    const std::string id = "T" + std::to_string(t) + "-" + std::to_string(i);
                    if (!FaceSession::SavePersonelFace(id, Face(id, std::to_string(round))))
                        ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));

    int total = 0;
    for (const std::string& name : Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CountOf(name), RowsIn(name));
        EXPECT_LE(CountOf(name), CFaceDBManager::kMaxFacesPerDB);
        total += RowsIn(name);
    }
    EXPECT_EQ(total, CFaceDBManager::kMaxFacesPerDB - kRoom + kThreads * kPersons);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPersons; ++i) {
            const std::string id = "T" + std::to_string(t) + "-" + std::to_string(i);
            const std::string name = Personel::QueryFaceDBNameByPersonelID(id);
            EXPECT_EQ(RowsIn(name, "HolderID = ?", {id}), 1) << id;
        }
    }
}

TEST_F(FaceDBManagerTest, RecordCopiesAreDeep)
{
    const FaceTableRecord original = Face("P1", "copy");
    struct Row {
        const char* name;
        std::function<FaceTableRecord()> make;
    };
    const std::vector<Row> rows = {
        {"copy construction", [&] { return FaceTableRecord(original); }},
        {"assignment over a record with buffers",
         [&] {
             FaceTableRecord target = Face("other", "longer buffers of the target");
             target = original;
             return target;
         }},
        {"assignment to itself",
         [&] {
             FaceTableRecord self(original);
             FaceTableRecord& alias = self;
             self = alias;
             return self;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FaceTableRecord copy = row.make();
        ExpectSameFace(copy, original);
        EXPECT_NE(copy.Template1, original.Template1);
        EXPECT_NE(copy.Template2, original.Template2);
        EXPECT_NE(copy.FaceImage, original.FaceImage);
    }
}

// A block cut off between its files' commit and the other store's leaves its undo journal, and
// the next start puts the block's faces back. A face written before that start, outside any
// block, would be overwritten by the put-back although its write said it succeeded: such a
// write is refused, as a new block is, until a start has played the journal.
TEST_F(FaceDBManagerTest, WhileABlocksUndoWaitsForAStartNoFaceIsWritten)
{
    const std::string journal = Folder() + CFaceDBManager::kUndoJournalName;
    struct Row {
        const char* name;
        const char* holder;
        bool remove;    // else a save
        int rowsBefore; // the holder's rows before the block
    };
    const Row rows[] = {
        {"a save of a face the block changed", "H0", false, 1},
        {"a save of a face the block added", "N1", false, 0},
        {"a delete of a face the block changed", "H0", true, 1},
        {"a delete of a face the block added", "N1", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoveFaceFiles();
        ASSERT_FALSE(std::filesystem::exists(journal));
        MakeFaceFile(kNowName, {"H0", "H1"});
        CFaceDBManager* manager = &Manager();
        ASSERT_TRUE(manager->BeginBlock("mark of the block"));
        ASSERT_TRUE(manager->SaveFace("H0", kNowName, Face("H0", "block")));
        ASSERT_TRUE(manager->SaveFace("N1", kNowName, Face("N1", "block")));
        ASSERT_TRUE(manager->CommitBlock());
        ASSERT_TRUE(std::filesystem::exists(journal));
        // The process ends here, before the other store's commit and the block's end.
        Keel::Testing::ResetSingleton<CFaceDBManager>();

        manager = &Manager();
        const FaceTableRecord after = Face(row.holder, "written while the undo waits");
        const bool written = row.remove ? manager->DeleteFaceByHolderID(row.holder, kNowName)
                                        : manager->SaveFace(row.holder, kNowName, after);
        EXPECT_FALSE(written) << "written over faces the start puts back";
        ASSERT_TRUE(manager->RecoverBlockJournal([](const std::string& mark, bool& stood) {
            stood = false; // the other store never committed the block
            return mark == "mark of the block";
        }));
        EXPECT_FALSE(std::filesystem::exists(journal));
        // A write that said it succeeded still holds after the start; else the block's holder is
        // as before the block.
        const int expected = written ? (row.remove ? 0 : 1) : row.rowsBefore;
        EXPECT_EQ(expected, RowsIn(kNowName, "HolderID = ?", {row.holder}));
        if (written && !row.remove) {
            FaceTableRecord read;
            ASSERT_TRUE(manager->QueryFaceByHolderID(row.holder, kNowName, read));
            ExpectSameFace(read, after);
        }
        if (!written) {
            EXPECT_EQ(1, RowsIn(kNowName, "HolderID = 'H0' AND CollectionMode = 1")) << "H0 is not put back";
            EXPECT_EQ(0, RowsIn(kNowName, "HolderID = 'N1'")) << "N1 is not taken out again";
        }
        EXPECT_EQ(CountOf(kNowName), RowsIn(kNowName));

        // Played, the journal no longer holds writes back.
        ASSERT_TRUE(manager->SaveFace(row.holder, kNowName, after));
        FaceTableRecord read;
        ASSERT_TRUE(manager->QueryFaceByHolderID(row.holder, kNowName, read));
        ExpectSameFace(read, after);
        ASSERT_TRUE(manager->DeleteFaceByHolderID(row.holder, kNowName));
        EXPECT_EQ(0, RowsIn(kNowName, "HolderID = ?", {row.holder}));
    }
}

} // namespace
