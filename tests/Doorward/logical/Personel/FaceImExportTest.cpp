/*
 * Drives the import and export of face pictures from end to end: pictures go from zip archives
 * onto persons of the same name and from the persons back into an archive. The fixture writes rows
 * and files into a home folder of its own, loads the stores, runs the manager and compares the
 * notices it sent as lines of text. Results are then read in several ways: from memory, from
 * stores loaded again, from the database files and through Python's zip reader. Faults are
 * injected into database commits, file opening, free space and file size, and a simulated site
 * plays the devices that check pictures. Rows must be inserted before the stores are loaded, and
 * faults must be lifted before the results are read.
 */
#include "GuiWait.h"
#include "LyingZip.h"
#include "PersonelTestSupport.h"
#include "PythonReader.h"
#include "ScopedUmask.h"

#include "logical/Auxiliary/ZipFile.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelFaceImExportManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Site/Site.h"
#include "Viewhub/CustomConfigMgr.h"
#include "krt/Testing.h"
#include "Rowvault/SQLite3Row.h"
#include "Rowvault/Testing.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace DoorwardTest {
namespace {

using Doorward::CFaceDBManager;
using Doorward::CPersonel;
using Doorward::CPersonelFaceImExportManager;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;
using Doorward::IFaceImExportObserver;
using Param = IFaceImExportObserver::Param;

// Turns notices into lines that can be compared as a whole, order included. "1 2 bob Import
// success" is kind 1 with index 2; an empty name and text leave two blanks at the end, as in "3 0
// ". In the tests below, 3 opens an import, 1 reports one picture with an index from 1, "2 -1" and
// "2 0" close it, and 0 carries the reason when it fails.
class FaceRecorder : public CNoticeRecorder<IFaceImExportObserver> {
public:
    // "kind index name text" per notice, in delivery order.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const Param& p : Delivered())
            lines.push_back(std::to_string(p.kind) + " " + std::to_string(p.index) + " " + p.name + " " + p.text);
        return lines;
    }
};

// Gives each test a fresh manager with the recorder attached. The persons are not loaded here: a
// test inserts its rows first and then calls LoadStores itself.
class FaceImExportTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        // The reset comes before the registration, so the recorder is attached to the manager the
        // test goes on to use.
        Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
        Manager()->RegisterObserver(&m_recorder);
    }
    void TearDown() override
    {
        // The order mirrors SetUp: the recorder is detached while its manager still exists, the
        // manager goes next, and the base, which was set up first, is torn down last.
        Manager()->SyncUnregisterObserver(&m_recorder);
        Keel::Testing::ResetSingleton<CPersonelFaceImExportManager>();
        // A check that does not end the function, so the site and the base are still cleaned up
        // when the site fails to become idle.
        EXPECT_TRUE(Site::CSite::Instance().WaitIdle());
        Site::CSite::Instance().Reset();
        CPersonelStoreTest::TearDown();
    }
    static CPersonelFaceImExportManager* Manager()
    {
        return Keel::CSingleton<CPersonelFaceImExportManager>::Instance();
    }
    static CPersonelManager* Persons() { return Keel::CSingleton<CPersonelManager>::Instance(); }

    // Nothing is put between the two parts, so the home path has to end in a separator.
    std::string P(const std::string& relative) const { return m_home.PathUtf8() + relative; }
    // Creates missing folders, replaces the content of an existing file and returns the full path,
    // so it can stand directly in a call or a table. The file is closed when the function returns,
    // before the caller uses it.
    std::string Put(const std::string& relative, const QByteArray& bytes)
    {
        const std::string path = P(relative);
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // An archive of the pictures given as file name and bytes, written through a staging folder.
    std::string Archive(const std::string& name, const std::map<std::string, QByteArray>& pictures)
    {
        std::vector<std::string> files;
        // The map hands out its names in byte order, upper case first, so bob.JPG goes into the
        // archive after Zed.jpg. The order of the import's notices is therefore the importer's own
        // and not that of the archive.
        for (const auto& picture : pictures)
            files.push_back(Put("stage-" + name + "/" + picture.first, picture.second));
        const std::string zip = P(name);
        EXPECT_EQ(1u, Doorward::CompressFilesToZip(zip, files, -1, ""));
        return zip;
    }
    static QByteArray Picture(char fill, int size) { return QByteArray(size, fill); }
    // Keeps three cases apart: a marker text when the person is not in the store, an empty array
    // when the person has no face, and the picture's bytes. A missing person thus cannot pass for
    // one without a face.
    static QByteArray StoredFace(const std::string& personelId)
    {
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(personelId);
        if (!person)
            return "<no person>";
        Doorward::FaceTableRecord face;
        if (!person->GetFaceInfo(face) || !face.FaceImage)
            return QByteArray();
        // The array takes its own copy of the bytes, since the record they belong to ends with
        // this function.
        return QByteArray(reinterpret_cast<const char*>(face.FaceImage), face.ImageSize);
    }
    // Faces can be spread over several databases, so the count is the sum over all those the
    // manager names.
    static int StoredFaceCount()
    {
        CFaceDBManager* faces = Keel::CSingleton<CFaceDBManager>::Instance();
        std::vector<std::string> names;
        faces->GetFaceDBNames(names);
        int total = 0;
        for (const std::string& name : names) {
            int count = 0;
            faces->GetFaceCount(name, count);
            total += count;
        }
        return total;
    }
    // What an exported archive holds, by file name.
    std::map<std::string, QByteArray> Unpacked(const std::string& zip, const std::string& folder)
    {
        std::map<std::string, QByteArray> out;
        EXPECT_EQ(1u, Doorward::ExtractZipFile(zip, P(folder), ""));
        const QDir dir(QString::fromStdString(P(folder)));
        // Only plain files at the top of the folder are listed; an entry unpacked into a subfolder
        // would be absent from the result.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile file(info.absoluteFilePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            out[info.fileName().toStdString()] = file.readAll();
        }
        return out;
    }
    // What an exported archive holds, as Python's zipfile reads it (names and bytes), after
    // its own integrity test of every entry.
    std::map<std::string, QByteArray> UnpackedByPython(const std::string& zip)
    {
        // The bytes travel as base64, because JSON text cannot carry raw bytes. The script builds
        // a dictionary by name, so two entries of the same name would come out as one.
        const QJsonDocument doc = RunPythonReader(
            QStringLiteral("import base64, json, sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                           "    assert z.testzip() is None\n"
                           "    print(json.dumps({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()}))\n"),
            {QString::fromStdString(zip)});
        std::map<std::string, QByteArray> out;
        const QJsonObject entries = doc.object();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            out[it.key().toStdString()] = QByteArray::fromBase64(it.value().toString().toLatin1());
        return out;
    }
    // Drops the persons, cards and faces held in memory and loads them again, so checks made after
    // it see only what reached the disk.
    void Reload()
    {
        Keel::Testing::ResetSingleton<CPersonelManager>();
        Keel::Testing::ResetSingleton<Doorward::CCardManager>();
        Keel::Testing::ResetSingleton<CFaceDBManager>();
        LoadStores();
    }

    FaceRecorder m_recorder;
};

TEST_F(FaceImExportTest, ArchivePicturesGoOntoTheirPersonsAndComeBackOut)
{
    // The four names cover a plain one, one in lower case, one with a dot inside and one whose
    // picture is too large. Only P-1 gets a card, which decides the face binding checked further
    // down.
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "bob", "2");
    InsertPersonelRow("P-3", "Cid.Dee", "3");
    InsertPersonelRow("P-4", "Eve", "4");
    InsertCardRow("C-1", "P-1", "1001");
    LoadStores();
    // 204800 bytes is 200 * 1024, the largest picture that is taken; Eve's has one byte more and
    // is refused.
    const QByteArray ann = Picture('a', 204800);
    const QByteArray bob = Picture('b', 100);
    const QByteArray cid = Picture('c', 300);
    // The suffixes of the archive and the pictures count in either case. Zed has no person and is
    // reported, whereas notes.txt is no picture and gets neither an index nor a notice. For
    // Cid.Dee.jpg the notice shows only "Cid", the part before the first dot, yet the face goes to
    // the person whose full name is "Cid.Dee".
    const std::string zip = Archive("faces.ZIP", {{"Ann.jpg", ann},
                                                  {"bob.JPG", bob},
                                                  {"Cid.Dee.jpg", cid},
                                                  {"Eve.jpg", Picture('e', 204801)},
                                                  {"Zed.jpg", Picture('z', 10)},
                                                  {"notes.txt", "not a picture"}});
    ASSERT_TRUE(Manager()->StartImportFacePic(zip, ""));
    // Name order without regard to case; sizes and names are checked per picture.
    EXPECT_EQ((std::vector<std::string>{"3 0  ", "1 1 Ann Import success", "1 2 bob Import success",
                                        "1 3 Cid Import success", "1 4 Eve The Picture is bigger than is 200KB.",
                                        "1 5 Zed Person not existed.", "2 -1  ", "2 0  "}),
              m_recorder.Lines());
    // The list can still be read after the import, but its five entries name files that no longer
    // exist.
    QList<QFileInfo> files;
    Manager()->GetImportFileList(files);
    ASSERT_EQ(5, files.size());
    EXPECT_FALSE(files.front().dir().exists()) << "the unpacked pictures are removed";

    // The first pass ends with a reload, so the second reads from disk. The export that follows
    // also works on reloaded stores.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after a reload");
        EXPECT_EQ(ann, StoredFace("P-1"));
        EXPECT_EQ(bob, StoredFace("P-2"));
        EXPECT_EQ(cid, StoredFace("P-3"));
        EXPECT_EQ(QByteArray(), StoredFace("P-4"));
        EXPECT_TRUE(Persons()->GetPersonelByID("P-1")->IsBindFace()) << "a person with a card is bound";
        EXPECT_FALSE(Persons()->GetPersonelByID("P-2")->IsBindFace()) << "one without cards is not";
        Reload();
    }

    // The export names each picture after its person; the suffix is added; an import of it
    // gives the same faces back.
    Manager()->SetFreeSpaceSource([](const QString&) { return qint64(3 * 400 * 1024); });
    // A file already stands where the archive will go, so the export has to replace it. The free
    // space set just before is exactly what three faces need, at 400 KB each.
    Put("out.zip", "an older archive");
    ASSERT_TRUE(Manager()->StartExportFacePic(P("out"))) << Manager()->GetErrorCode();
    // The names come from the persons and not from the imported files: bob.JPG went in and bob.jpg
    // comes out, and Cid.Dee keeps its whole name.
    const std::map<std::string, QByteArray> expected{{"Ann.jpg", ann}, {"bob.jpg", bob}, {"Cid.Dee.jpg", cid}};
    EXPECT_EQ(expected, Unpacked(P("out.zip"), "check"));
    EXPECT_EQ(expected, UnpackedByPython(P("out.zip")));
    EXPECT_TRUE(QDir(m_home.Path()).entryList({"out.zip.*", "faces.ZIP.*"}, QDir::AllEntries).isEmpty())
        << "no staging folder is left";
    m_recorder.Clear();
    ASSERT_TRUE(Manager()->StartImportFacePic(P("out.zip"), ""));
    EXPECT_EQ((std::vector<std::string>{"3 0  ", "1 1 Ann Import success", "1 2 bob Import success",
                                        "1 3 Cid Import success", "2 -1  ", "2 0  "}),
              m_recorder.Lines());
    EXPECT_EQ(ann, StoredFace("P-1"));
    EXPECT_EQ(3, StoredFaceCount()) << "a second import replaces, it never adds a row";
}

// A picture named after a person with a name outside ASCII is listed under that name by
// another reader too: the archive marks its names as UTF-8.
TEST_F(FaceImExportTest, ANonAsciiNameComesOutOfTheArchiveAsItIs)
{
    // The name holds one letter of two bytes in UTF-8, so it can only come back unchanged if the
    // reader knows the encoding.
    const std::string zoe = "Zo\xC3\xAB";
    InsertPersonelRow("P-1", zoe, "1");
    InsertPersonelRow("P-2", "Ann", "2");
    LoadStores();
    const QByteArray face = Picture('z', 100);
    const QByteArray ann = Picture('a', 100);
    ASSERT_TRUE(Manager()->StartImportFacePic(Archive("faces.zip", {{zoe + ".jpg", face}, {"Ann.jpg", ann}}), ""));
    // Stops here if the face never reached the person, so that a failure below concerns the way
    // out of the store.
    ASSERT_EQ(face, StoredFace("P-1"));
    Manager()->SetFreeSpaceSource([](const QString&) { return qint64(3 * 400 * 1024); });
    ASSERT_TRUE(Manager()->StartExportFacePic(P("out"))) << Manager()->GetErrorCode();
    const std::map<std::string, QByteArray> expected{{"Ann.jpg", ann}, {zoe + ".jpg", face}};
    EXPECT_EQ(expected, UnpackedByPython(P("out.zip")));
}

// The unpack of an archive of pictures is bounded: each entry by one byte more than a picture
// may have, the count by the persons the store may hold.
TEST_F(FaceImExportTest, AnArchiveIsUnpackedOnlyWithinItsBounds)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "Eve", "2");
    // Two persons is the limit for this test, and through it also the number of entries an archive
    // may have. It is set before the stores are loaded.
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, "2");
    LoadStores();

    // An entry that declares a gibibyte and holds 8 MiB of it: one byte over a picture reaches
    // the disk, and the picture is refused by its size.
    const QByteArray zeros(8 << 20, '\0');
    ASSERT_TRUE(WriteLyingZip(P("bomb.zip"), "Eve.jpg", zeros, 1ull << 30, zeros));
    // The extraction itself succeeds: an entry over its bound is cut and not treated as an error.
    // The one surplus byte is what lets the later size check tell a cut picture from one of
    // exactly the permitted size.
    ASSERT_EQ(1u, Doorward::ExtractZipFile(P("bomb.zip"), P("look"), "",
                                           CPersonelFaceImExportManager::ImportArchiveLimits()));
    EXPECT_EQ(CPersonelFaceImExportManager::kMaxPictureBytes + 1,
              QFileInfo(QString::fromStdString(P("look/Eve.jpg"))).size());
    // The same archive through the import: the picture is refused by itself, while the import runs
    // to its normal end.
    ASSERT_TRUE(Manager()->StartImportFacePic(P("bomb.zip"), ""));
    EXPECT_EQ((std::vector<std::string>{"3 0  ", "1 1 Eve The Picture is bigger than is 200KB.", "2 -1  ", "2 0  "}),
              m_recorder.Lines());
    EXPECT_EQ(0, StoredFaceCount());

    struct Row {
        const char* name;
        std::map<std::string, QByteArray> pictures;
        std::vector<std::string> lines;
    };
    // The order counts. The first row stores 204800 bytes for Ann; the second offers her 20 bytes
    // in an archive with three entries. The check after the loop can then see whether the refused
    // archive replaced anything.
    const Row rows[] = {
        {"as many entries as persons",
         {{"Ann.jpg", Picture('a', 204800)}, {"Eve.jpg", Picture('e', 10)}},
         {"3 0  ", "1 1 Ann Import success", "1 2 Eve Import success", "2 -1  ", "2 0  "}},
        {"one entry more",
         {{"Ann.jpg", Picture('a', 20)}, {"Eve.jpg", Picture('e', 10)}, {"Zed.jpg", Picture('z', 10)}},
         {"0 0  Decompressing file failed."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_recorder.Clear();
        const std::string zip = Archive(std::string(row.name) + ".zip", row.pictures);
        // The number of lines stands for the expected result: an import that starts gives several,
        // one that is refused gives only the line with the reason.
        EXPECT_EQ(row.lines.size() > 1, Manager()->StartImportFacePic(zip, ""));
        EXPECT_EQ(row.lines, m_recorder.Lines());
    }
    EXPECT_EQ(Picture('a', 204800), StoredFace("P-1")) << "the refused archive changed nothing";
}

TEST_F(FaceImExportTest, ImportsThatCannotStartSayWhy)
{
    LoadStores();
    struct Row {
        const char* name;
        std::string path;
        int code;
    };
    // Writing a file below it makes "folder.zip" a folder, so a path with the right suffix is
    // still not an archive.
    Put("folder.zip/inside.jpg", "x");
    // The files are written while the table is built, so they are in place before the first
    // import. Codes tell the reasons apart: 6 for nothing at the path, 2 for the wrong kind of
    // file, 8 for an archive that cannot be unpacked and 10 for one without pictures.
    const Row rows[] = {
        {"nothing there", P("missing.zip"), 6},
        {"an empty path", "", 6},
        {"a folder", P("folder.zip"), 2},
        {"not a picture or archive", Put("face.png", "png"), 2},
        {"a damaged archive", Put("bad.zip", "PK\x03\x04 this is not an archive"), 8},
        {"an archive without pictures", Archive("empty.zip", {{"readme.txt", "x"}}), 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_recorder.Clear();
        EXPECT_FALSE(Manager()->StartImportFacePic(row.path, ""));
        EXPECT_EQ(row.code, Manager()->GetErrorCode());
        // The single notice carries the text that belongs to the error code, so what an observer
        // reads and what GetErrorCode returns cannot drift apart.
        EXPECT_EQ(std::vector<std::string>{"0 0  " + CPersonelFaceImExportManager::GetFileErrorText(row.code)},
                  m_recorder.Lines());
    }
    EXPECT_EQ(0, StoredFaceCount());
}

TEST_F(FaceImExportTest, OnePictureIsOnlyChecked)
{
    // The person has the same name as the picture, so a face stored by mistake would have
    // somewhere to go and the count at the end would show it.
    InsertPersonelRow("P-1", "face", "1");
    LoadStores();
    const struct {
        int size;
        bool valid;
    } rows[] = {{204800, true}, {204801, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        m_recorder.Clear();
        ASSERT_TRUE(Manager()->StartImportFacePic(Put("face.JPG", Picture('f', row.size)), ""));
        EXPECT_EQ(row.valid, Manager()->IsUploadPictureValid());
        const std::vector<std::string> big{"3 0  ", "1 1 face The Picture is bigger than is 200KB.", "2 -1  ", "2 0  "};
        // A picture that passes gets no notice of its own; only one that is refused is named
        // between the opening and the closing lines.
        const std::vector<std::string> fine{"3 0  ", "2 -1  ", "2 0  "};
        EXPECT_EQ(row.valid ? fine : big, m_recorder.Lines());
        // The picture is the operator's own file and stays where it is, unlike pictures unpacked
        // from an archive.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(P("face.JPG"))));
    }
    EXPECT_EQ(0, StoredFaceCount()) << "a single picture is never stored by the check";
}

// Faces are stored in blocks, all of a block or none of it: a block that cannot be saved
// reports no success for any of its faces, and memory, the files and a reload agree on it,
// while the blocks before and after it stand.
TEST_F(FaceImExportTest, ABlockThatCannotBeSavedKeepsNoneOfItsFaces)
{
    using Rowvault::Testing::Op;
    using Rowvault::Testing::StatementRecord;
    // The three places where saving a block can fail: while its person rows are updated, at the
    // commit of the face file, and at the commit of the main store that follows. In the last case
    // the face file has already been committed, so its new rows have to be taken out again.
    enum class Fault { RefusedPersonRow, FaceFileCommit, StoreCommit };
    struct Row {
        const char* name;
        Fault fault;
    };
    const Row rows[] = {
        {"a refused person row", Fault::RefusedPersonRow},
        {"the face file's commit fails", Fault::FaceFileCommit},
        {"the store's commit fails after the face file's", Fault::StoreCommit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        // The manager is reset before its files are deleted, so that the next fault starts with no
        // faces from the one before, neither in memory nor on disk.
        Keel::Testing::ResetSingleton<CFaceDBManager>();
        for (const QString& file : QDir(m_home.Path()).entryList({"FaceTable*"}, QDir::Files))
            QFile::remove(QDir(m_home.Path()).filePath(file));
        const char* names[] = {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"};
        std::map<std::string, QByteArray> pictures;
        // Each picture has its own fill and length, from 40 bytes of 'a' for Ann to 45 bytes of
        // 'f' for Fay, so a face that lands on the wrong person does not go unnoticed.
        for (int i = 0; i < 6; ++i) {
            const std::string id = "P-" + std::to_string(i + 1);
            InsertPersonelRow(id, names[i], std::to_string(i + 1));
            InsertCardRow("C-" + std::to_string(i + 1), id, std::to_string(1001 + i));
            pictures[std::string(names[i]) + ".jpg"] = Picture(static_cast<char>('a' + i), 40 + i);
        }
        LoadStores();
        // The row's index goes into the name, which gives each fault an archive and a staging
        // folder of its own.
        const std::string zip = Archive(std::string("faces-") + std::to_string(&row - rows) + ".zip", pictures);
        // Six pictures in blocks of two make three blocks, so the failing one has a good block on
        // either side.
        Manager()->SetFacesPerBlock(2); // Ann Bob | Cid Dan | Eve Fay

        // The second block (Cid, Dan) fails; which commit comes when is read from the calls.
        const std::string mainDB = DBPath();
        std::atomic<int> storeCommits{0};
        std::atomic<bool> armed{false};
        if (row.fault == Fault::RefusedPersonRow) {
            // Only P-3 is refused, that is Cid. Dan's row would be accepted, and that he fails too
            // shows that the block is taken as a whole.
            RefuseRowsWhere("Personel", "UPDATE", "NEW.PersonelID = 'P-3'");
        } else {
            Rowvault::Testing::SetCallHook([&, fault = row.fault](const StatementRecord& call) {
                // Only successful commits count, and nothing more is done once the failure is
                // armed, so one commit fails and the third block goes through.
                if (call.op != Op::Commit || call.result != 0 || armed)
                    return;
                // A commit on the main database belongs to the store; a commit on another path is
                // taken as one of a face file. In each block the face file commits first and the
                // store second.
                const bool store = call.path == mainDB;
                if (store)
                    ++storeCommits;
                // After block 1: the next commit is block 2's face file; after block 2's face
                // file, the next is block 2's store.
                if ((fault == Fault::FaceFileCommit && store && storeCommits == 1) ||
                    (fault == Fault::StoreCommit && !store && storeCommits == 1)) {
                    armed = true;
                    // The failure hits whichever commit comes next, so it has to be armed right
                    // after the commit that precedes the wanted one. For the store's case that is
                    // the moment when one store commit has been counted and a second face file has
                    // just been committed.
                    Rowvault::Testing::FailNext(Op::Commit, "", SQLITE_IOERR);
                }
            });
        }
        // The import returns true although a block was lost; the loss shows only in the notices of
        // its pictures.
        ASSERT_TRUE(Manager()->StartImportFacePic(zip, ""));
        // The hook refers to variables of this turn of the loop and must not outlive them. It is
        // also removed so that the commits made later on are left alone.
        Rowvault::Testing::SetCallHook({});
        Rowvault::Testing::ClearFailures();
        Manager()->SetFacesPerBlock(0);
        const std::vector<std::string> lines = m_recorder.Lines();
        m_recorder.Clear();
        // One opening line, six pictures and two closing lines.
        ASSERT_EQ(9u, lines.size());
        EXPECT_EQ("1 1 Ann Import success", lines[1]);
        EXPECT_EQ("1 2 Bob Import success", lines[2]);
        EXPECT_EQ("1 3 Cid Saving the face failed.", lines[3]);
        EXPECT_EQ("1 4 Dan Saving the face failed.", lines[4]);
        EXPECT_EQ("1 5 Eve Import success", lines[5]);
        EXPECT_EQ("1 6 Fay Import success", lines[6]);

        // What must be left is the faces of the first and third blocks; the checks below hold each
        // place where a face leaves a trace against this one set.
        const std::set<std::string> kept{"P-1", "P-2", "P-5", "P-6"};
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "in memory" : "after a reload");
            for (int i = 0; i < 6; ++i) {
                const std::string id = "P-" + std::to_string(i + 1);
                SCOPED_TRACE(id);
                const bool has = kept.count(id) != 0;
                EXPECT_EQ(has ? pictures[std::string(names[i]) + ".jpg"] : QByteArray(), StoredFace(id));
                // The binding is kept on the person and also on each card, and both must follow
                // the face.
                EXPECT_EQ(has, Persons()->GetPersonelByID(id)->IsBindFace());
                EXPECT_EQ(has, Keel::CSingleton<Doorward::CCardManager>::Instance()
                                   ->GetCardByID("C-" + std::to_string(i + 1))
                                   ->GetBindFace());
            }
            EXPECT_EQ(4, StoredFaceCount());
            Reload();
        }
        // The files themselves, through connections of their own.
        std::set<std::string> faceRows;
        // Reads the files directly, so rows left behind by the failed block are found even if the
        // manager does not show them.
        const QStringList faceFiles = QDir(m_home.Path()).entryList({"FaceTable*"}, QDir::Files);
        for (const QString& file : faceFiles) {
            // The pattern can also match files that merely begin like a face database, so each
            // name is checked before it is opened as one.
            if (!CFaceDBManager::IsFaceDBName(file.toStdString()))
                continue;
            Rowvault::CSQLite3Conn raw;
            raw.Open(P(file.toStdString()), true, "");
            raw.QueryRows("SELECT HolderID FROM FaceTable", {},
                          [&](const Rowvault::CSQLite3Row& r) { faceRows.insert(r.GetString(0)); });
        }
        EXPECT_EQ(kept, faceRows);
        for (int i = 0; i < 6; ++i) {
            const std::string id = "P-" + std::to_string(i + 1);
            EXPECT_EQ(kept.count(id) ? "1" : "0",
                      ColumnText("CardTable", "BindFace", "CardID", "C-" + std::to_string(i + 1)))
                << id;
            // The person's row names the database that holds the face; for Cid and Dan it must be
            // empty, or it would point at a face that is not there.
            EXPECT_EQ(kept.count(id) != 0, !ColumnText("Personel", "FaceDBName", "PersonelID", id).empty()) << id;
        }
        Manager()->SetFreeSpaceSource([](const QString&) { return qint64(1 << 30); });
        ASSERT_TRUE(Manager()->StartExportFacePic(P("out.zip")));
        EXPECT_EQ((std::map<std::string, QByteArray>{{"Ann.jpg", pictures["Ann.jpg"]},
                                                     {"Bob.jpg", pictures["Bob.jpg"]},
                                                     {"Eve.jpg", pictures["Eve.jpg"]},
                                                     {"Fay.jpg", pictures["Fay.jpg"]}}),
                  UnpackedByPython(P("out.zip")));
        // Removed so that the next fault does not find an archive from this one in its place.
        QFile::remove(QString::fromStdString(P("out.zip")));
    }
}

TEST_F(FaceImExportTest, ExportsThatCannotBeWrittenSayWhy)
{
    // Two persons share a name, and the third name would lead one folder up if it were used as a
    // path.
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "../Evil", "2");
    InsertPersonelRow("P-3", "Ann", "3");
    LoadStores();
    // With persons but no faces there is nothing to export, and that gets a code of its own before
    // space or paths matter.
    EXPECT_FALSE(Manager()->StartExportFacePic(P("none.zip")));
    EXPECT_EQ(3, Manager()->GetErrorCode()) << "no face at all";

    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    for (const char* id : {"P-1", "P-2", "P-3"}) {
        // The face is the three characters of the person's id, so the content of an exported file
        // tells whose it is.
        face.SetFaceImage(id, 3);
        ASSERT_TRUE(Persons()->GetPersonelByID(id)->SetFaceInfo(face));
    }
    struct Row {
        const char* name;
        qint64 freeBytes;
        int code;
    };
    // Three faces at 400 * 1024 bytes need 1228800 bytes: with 1228799 the export is refused and
    // with 1228800 it runs. Evil's face counts towards the need although it is not written. The
    // successful row must stay last, because the others check that no archive exists.
    const Row rows[] = {
        {"one byte short of 400 KB per face", 3 * 400 * 1024 - 1, 4},
        {"the free space cannot be read", -1, 4},
        {"exactly 400 KB per face", 3 * 400 * 1024, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Copied into the function by value, because the manager keeps the function after this row
        // is done.
        const qint64 bytes = row.freeBytes;
        Manager()->SetFreeSpaceSource([bytes](const QString&) { return bytes; });
        EXPECT_EQ(row.code == 0, Manager()->StartExportFacePic(P("out.zip")));
        EXPECT_EQ(row.code, Manager()->GetErrorCode());
        EXPECT_EQ(row.code == 0, QFile::exists(QString::fromStdString(P("out.zip"))));
    }
    // A name that leads out of the folder is not written; a later namesake gets a number.
    const std::map<std::string, QByteArray> both{{"Ann.jpg", "P-1"}, {"Ann (2).jpg", "P-3"}};
    EXPECT_EQ(both, Unpacked(P("out.zip"), "check"));
    EXPECT_EQ(both, UnpackedByPython(P("out.zip")));
    // "../Evil" taken from the picture folder beside the archive would end up here, in the home
    // folder.
    EXPECT_FALSE(QFile::exists(m_home.Path() + "Evil.jpg"));
    EXPECT_TRUE(QDir(m_home.Path()).entryList({"out.zip.*"}, QDir::AllEntries).isEmpty());

    // A folder in the archive's place cannot be replaced.
    QDir().mkpath(QString::fromStdString(P("taken.zip")));
    Manager()->SetFreeSpaceSource(nullptr);
    EXPECT_FALSE(Manager()->StartExportFacePic(P("taken.zip")));
    EXPECT_EQ(1, Manager()->GetErrorCode());
}

// An export replaces only its own archive, and only with a complete one.
TEST_F(FaceImExportTest, AnExportNeverDeletesWhatItDidNotWrite)
{
    // P-2 already has the name that the first numbered namesake would get. P-1 is Ann and P-2
    // keeps "Ann (2)", so P-3 has to go on to "Ann (3)" and P-4 to "Ann (4)".
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "Ann (2)", "2");
    InsertPersonelRow("P-3", "Ann", "3");
    InsertPersonelRow("P-4", "Ann", "4");
    LoadStores();
    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    for (const char* id : {"P-1", "P-2", "P-3", "P-4"}) {
        face.SetFaceImage(id, 3);
        ASSERT_TRUE(Persons()->GetPersonelByID(id)->SetFaceInfo(face));
    }
    const QByteArray older = "an older archive";
    const QByteArray notes = "the operator's notes";
    Put("out.zip", older);
    Put("notes", notes);
    // Gives a marker for a file that cannot be opened, so a deleted archive does not look like an
    // empty one.
    const auto bytesOf = [this](const std::string& name) {
        QFile file(QString::fromStdString(P(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };

    // Too little space: nothing is written, the older archive stays.
    Manager()->SetFreeSpaceSource([](const QString&) { return qint64(1024); });
    EXPECT_FALSE(Manager()->StartExportFacePic(P("out.zip")));
    EXPECT_EQ(4, Manager()->GetErrorCode());
    EXPECT_EQ(older, bytesOf("out.zip"));

    // No picture can be written, so the archive cannot be: the older one stays.
    Manager()->SetFreeSpaceSource([](const QString&) { return qint64(1) << 30; });
    // Four persons have a face, so four refused openings leave no picture to put into the archive.
    krt::Testing::FailNext(krt::Testing::Op::OpenFile, 4);
    EXPECT_FALSE(Manager()->StartExportFacePic(P("out.zip")));
    krt::Testing::ClearFaults();
    EXPECT_EQ(5, Manager()->GetErrorCode());
    EXPECT_EQ(older, bytesOf("out.zip"));
    EXPECT_TRUE(QDir(m_home.Path()).entryList({"out.zip.*.part"}, QDir::Files).isEmpty()) << "no part file is left";

    // "notes" is exported as "notes.zip"; the file named "notes" is the operator's and stays.
    // The archive is the operator's file in a folder of their choice: it has the usual mode.
    {
        // The mode of a new file depends on the process's umask, so it is pinned for this one
        // export: 0666 without the bits of 022 is 0644.
        const DoorwardTest::CScopedUmask umask(022);
        ASSERT_TRUE(Manager()->StartExportFacePic(P("notes"))) << Manager()->GetErrorCode();
    }
    EXPECT_EQ(0644, DoorwardTest::ModeOf(P("notes.zip")));
    EXPECT_EQ(notes, bytesOf("notes"));
    EXPECT_EQ((std::map<std::string, QByteArray>{
                  {"Ann.jpg", "P-1"}, {"Ann (2).jpg", "P-2"}, {"Ann (3).jpg", "P-3"}, {"Ann (4).jpg", "P-4"}}),
              UnpackedByPython(P("notes.zip")))
        << "a person named like a numbered namesake keeps that name; later namesakes take the next free one";

    // A successful export replaces the older archive.
    ASSERT_TRUE(Manager()->StartExportFacePic(P("out.zip")));
    // Four readable entries prove that the text "an older archive" has been replaced by a real
    // archive.
    EXPECT_EQ(4u, UnpackedByPython(P("out.zip")).size());
    EXPECT_TRUE(QDir(m_home.Path()).entryList({"*.part"}, QDir::Files).isEmpty());
}

// Writes past the given size fail with EFBIG (not a signal) while it lives, for every file of
// the process: the disk that fills up while an archive is being compressed.
class CScopedFileSizeLimit {
public:
    explicit CScopedFileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit is lowered. Its default action ends the process,
        // so a write in between could kill the test run; once it is ignored, the write fails with
        // an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(0, getrlimit(RLIMIT_FSIZE, &m_old));
        rlimit limited = m_old;
        // Only the soft limit is lowered. A process without privileges could not raise the hard
        // limit again, and the destructor needs to put the old value back.
        limited.rlim_cur = bytes;
        EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    }
    ~CScopedFileSizeLimit()
    {
        // Reverse order of the constructor: the limit is lifted first, so the signal cannot be
        // raised by it when the old handler returns.
        EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &m_old));
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them changed.
    CScopedFileSizeLimit(const CScopedFileSizeLimit&) = delete;
    CScopedFileSizeLimit& operator=(const CScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// Bytes that deflate cannot shrink, so an archive of them is as large as they are.
QByteArray Incompressible(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        // A linear congruential generator; the unsigned arithmetic wraps at 32 bits by definition.
        // The top byte is used because the low bits of such a generator repeat after a short
        // period, which deflate could exploit. The same seed gives the same bytes on each run.
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Whatever ends an export, the pictures it wrote into its folder beside the archive are gone
// again; the older archive stays as it was.
TEST_F(FaceImExportTest, AFailedExportLeavesNoPicturesBehind)
{
    // 60 KB is 61440 bytes. The limit used below is twice that, 122880, which leaves room for each
    // single picture, while the archive of three needs at least 184320 and is cut off midway.
    const int kPictureBytes = 60 * 1024;
    const char* ids[] = {"P-1", "P-2", "P-3"};
    for (int i = 0; i < 3; ++i)
        InsertPersonelRow(ids[i], std::string("Face ") + char('A' + i), std::to_string(i + 1));
    LoadStores();
    for (int i = 0; i < 3; ++i) {
        Doorward::FaceTableRecord face;
        face.CollectionMode = 1;
        const QByteArray picture = Incompressible(kPictureBytes, 7u + i);
        face.SetFaceImage(picture.constData(), picture.size());
        ASSERT_TRUE(Persons()->GetPersonelByID(ids[i])->SetFaceInfo(face));
    }
    Manager()->SetFreeSpaceSource([](const QString&) { return qint64(1) << 30; });
    const QByteArray older = "an older archive";
    struct Row {
        const char* name;
        std::function<bool()> run; // the export under its fault
    };
    const std::vector<Row> rows = {
        {"the archive outgrows the file size limit while compressing",
         [this] {
             // Each picture fits under the limit; the archive of all three does not.
             const CScopedFileSizeLimit limit(2 * kPictureBytes);
             // The limit object lives until the call has returned, so it covers the whole export
             // and is gone before the test writes or reads files again.
             return Manager()->StartExportFacePic(P("out.zip"));
         }},
        {"no picture can be written",
         [this] {
             // One refused opening for each of the three pictures. Leftover faults are cleared
             // before returning, so they cannot hit the export at the end of the test.
             krt::Testing::FailNext(krt::Testing::Op::OpenFile, 3);
             const bool done = Manager()->StartExportFacePic(P("out.zip"));
             krt::Testing::ClearFaults();
             return done;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each fault, so each row proves by itself that the older archive
        // survives.
        Put("out.zip", older);
        EXPECT_FALSE(row.run());
        EXPECT_EQ(5, Manager()->GetErrorCode());
        QFile archive(QString::fromStdString(P("out.zip")));
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        EXPECT_EQ(older, archive.readAll());
        EXPECT_EQ(QStringList{}, QDir(m_home.Path()).entryList({"out.zip.*"}, QDir::AllEntries | QDir::Hidden))
            << "neither the picture folder nor a part of the archive is left";
        // The pictures must not have been dropped next to the archive either, outside the folder
        // made for them.
        EXPECT_EQ(QStringList{}, QDir(m_home.Path()).entryList({"*.jpg"}, QDir::Files));
    }
    // Without a fault the same export succeeds, and leaves only the archive.
    ASSERT_TRUE(Manager()->StartExportFacePic(P("out.zip"))) << Manager()->GetErrorCode();
    EXPECT_EQ(3u, UnpackedByPython(P("out.zip")).size());
    EXPECT_EQ(QStringList{}, QDir(m_home.Path()).entryList({"out.zip.*"}, QDir::AllEntries | QDir::Hidden));
}

// Adds a site with two access controllers, of which dev-B is offline. The base's TearDown waits
// for the site and resets it, so nothing more is needed here.
class FaceImExportDeviceTest : public FaceImExportTest {
protected:
    void SetUp() override
    {
        FaceImExportTest::SetUp();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "A", "AccessController");
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "B", "AccessController");
        b.online = false;
        spec.devices = {a, b};
        Site::CSite::Instance().Load(spec);
    }
};

TEST_F(FaceImExportDeviceTest, TheDeviceChecksEveryPictureFirst)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "Bob", "2");
    LoadStores();
    const std::string zip = Archive("faces.zip", {{"Ann.jpg", Picture('a', 50)}, {"Bob.jpg", Picture('b', 60)}});
    struct Row {
        const char* name;
        std::string device;
        // Changes a fresh default script, so a row states only how its device departs from normal
        // behaviour.
        std::function<void(Site::DeviceScript&)> script;
        std::vector<std::string> lines;
        QByteArray bob;
        // The value StartImportFacePic must return. It stays true when the device refuses a
        // picture or never answers, since those are reported for each picture; it is false only
        // when the request itself is refused.
        bool checked = true;
        int error = 0;
    };
    // Only pictures the device answered for are stored. Without an end mark the results that did
    // arrive still count, so Bob gets his face. With a silent device both pictures are reported as
    // unchecked and nothing is stored. The offline device ends the import after its opening line
    // with error 9.
    const Row rows[] = {
        {"the device finds no face on Bob",
         "dev-A",
         [](Site::DeviceScript& s) { s.faceCheckResults["Bob.jpg"] = 4; },
         {"3 0  ", "1 1 Ann Import success", "1 2 Bob No face in the picture.", "2 -1  ", "2 0  "},
         QByteArray()},
        {"the device gives no end mark",
         "dev-A",
         [](Site::DeviceScript& s) { s.faceCheckDropsEndMark = true; },
         {"3 0  ", "1 1 Ann Import success", "1 2 Bob Import success", "2 -1  ", "2 0  "},
         Picture('b', 60)},
        {"a silent device",
         "dev-A",
         [](Site::DeviceScript& s) { s.faceCheckSilent = true; },
         {"3 0  ", "1 1 Ann The face picture was not checked.", "1 2 Bob The face picture was not checked.", "2 -1  ",
          "2 0  "},
         QByteArray()},
        {"an offline device refuses the request",
         "dev-B",
         [](Site::DeviceScript&) {},
         {"3 0  ", "0 0  Face picture verification failed."},
         QByteArray(),
         false,
         9},
    };
    // Two rows end only when the device has been silent for this long, so a short limit keeps the
    // test quick.
    Manager()->SetDeviceSilenceLimitMs(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        InsertPersonelRow("P-1", "Ann", "1");
        InsertPersonelRow("P-2", "Bob", "2");
        LoadStores();
        Site::CSite::Instance().EditScript(row.device, [&](Site::DeviceScript& s) {
            // The rows for dev-A share one device, so the script is set back first; otherwise the
            // fault of one row would still be there in the next.
            s = Site::DeviceScript();
            row.script(s);
        });
        m_recorder.Clear();
        // The same archive serves all the rows, so an import must leave it in place and unchanged.
        EXPECT_EQ(row.checked, Manager()->StartImportFacePic(zip, row.device));
        EXPECT_EQ(row.error, Manager()->GetErrorCode());
        EXPECT_EQ(row.lines, m_recorder.Lines());
        EXPECT_EQ(row.bob, StoredFace("P-2"));
        // The call gives true where the device had taken the check request and false for dev-B,
        // which refused it.
        EXPECT_TRUE(Manager()->CancelDownload() == (row.device == "dev-A"));
        EXPECT_TRUE(QDir(m_home.Path()).entryList({"faces.zip.*"}, QDir::AllEntries).isEmpty())
            << "the unpacked pictures are removed";
    }
}

// A picture that is gone or cannot be read when its check result arrives is reported, never
// dropped in silence.
TEST_F(FaceImExportDeviceTest, APictureThatCannotBeReadIsReported)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "Bob", "2");
    LoadStores();
    const std::string zip = Archive("faces.zip", {{"Ann.jpg", Picture('a', 50)}, {"Bob.jpg", Picture('b', 60)}});
    // With the answers held back there is time to change a file between the unpacking and the
    // check result.
    Site::CSite::Instance().EditScript("dev-A", [](Site::DeviceScript& s) { s.holdReplies = true; });
    Manager()->SetDeviceSilenceLimitMs(5000); // a failed wait below still ends the import
    std::atomic<bool> ok{false}, done{false};
    // The import returns only when it is finished, so it runs on a thread of its own while the
    // test changes the file and releases the answers.
    std::thread import([&] {
        ok = Manager()->StartImportFacePic(zip, "dev-A");
        done = true;
    });
    // The file list is ready: Bob's picture becomes a folder before the device answers.
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.Lines().empty(); }));
    QList<QFileInfo> files;
    Manager()->GetImportFileList(files);
    // The list is in name order, so files[1] is Bob's picture.
    ASSERT_EQ(2, files.size());
    ASSERT_TRUE(QFile::remove(files[1].absoluteFilePath()));
    // A folder under the same name still exists as a path but cannot be read as a file, so a mere
    // check for existence would not catch it.
    ASSERT_TRUE(QDir().mkpath(files[1].absoluteFilePath()));
    EXPECT_TRUE(WaitUntil([&] {
        // Released again on each turn of the wait, because an answer may come to be held only
        // after an earlier release.
        Site::CSite::Instance().ReleaseHeldReplies("dev-A");
        return done.load();
    }));
    import.join();
    // The import counts as done even though one picture could not be read; that picture's own
    // notice tells of it.
    EXPECT_TRUE(ok);
    EXPECT_EQ((std::vector<std::string>{"3 0  ", "1 1 Ann Import success", "1 2 Bob The face picture cannot be read.",
                                        "2 -1  ", "2 0  "}),
              m_recorder.Lines());
    EXPECT_EQ(Picture('a', 50), StoredFace("P-1"));
    EXPECT_EQ(QByteArray(), StoredFace("P-2"));
}

TEST_F(FaceImExportTest, TheCheckDocumentNamesEveryPictureByPath)
{
    LoadStores();
    const std::string picture = Put("one.jpg", "x");
    // Starting with a single picture fills the file list from which the document is then built.
    ASSERT_TRUE(Manager()->StartImportFacePic(picture, ""));
    std::string xml;
    ASSERT_EQ(0, Manager()->BuildFaceCheckXml(xml, true));
    // Compared character by character, with the blanks and line breaks, so a change in layout is
    // noticed as well. The picture's index starts at 1 and its name is the absolute path.
    EXPECT_EQ(
        "<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n<table>\n    <head version=\"1.0\" charset=\"utf - 8\" />\n"
        "    <params configCmd=\"9202\" />\n    <data>\n        <faceinfo index=\"1\" name=\"" +
            QFileInfo(QString::fromStdString(picture)).absoluteFilePath().toStdString() +
            "\" />\n    </data>\n</table>\n",
        xml);
    // A path of 260 characters is still accepted; 261 is the first length that is refused.
    EXPECT_TRUE(CPersonelFaceImExportManager::IsFilePathValid(std::string(260, 'a')));
    EXPECT_FALSE(CPersonelFaceImExportManager::IsFilePathValid(std::string(261, 'a')));
    EXPECT_EQ("Modeling  completed.", CPersonelFaceImExportManager::GetModelingResultText(1));
    // Codes without a text give an empty string, so callers can pass on a code they do not know.
    EXPECT_EQ("", CPersonelFaceImExportManager::GetModelingResultText(-1));
    EXPECT_EQ("", CPersonelFaceImExportManager::GetFileErrorText(13));
}

} // namespace
} // namespace DoorwardTest
