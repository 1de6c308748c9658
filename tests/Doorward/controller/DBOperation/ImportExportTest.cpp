#include "DBTestUtil.h"

#include "controller/DBOperation/DBBaseOperation.h"
#include "controller/DBOperation/DBExportOperation.h"
#include "controller/DBOperation/DBImportOperation.h"
#include "logical/Auxiliary/ZipFile.h"

#include "Keel/Error.h"
#include "Win32/DiskSpace.h"

#include <QDir>
#include <QFileInfo>

#include <minizip/zip.h>

#include <gtest/gtest.h>

namespace {

using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;

const char kKey[] = "module-key";

class ImportExportTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Home() const { return m_home.PathUtf8(); }
    std::string Outside() const
    {
        const QString dir = m_home.Path() + "outside";
        QDir().mkpath(dir);
        return dir.toStdString() + "/";
    }

    // A zip archive with the given entry names, each holding its own name as content.
    void MakeZip(const std::string& path, const std::vector<std::string>& names)
    {
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, zip);
        for (const std::string& name : names) {
            zip_fileinfo info{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0));
            ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, name.data(), static_cast<unsigned>(name.size())));
            ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
        }
        ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
    }

    int Import(const std::string& path, QString* error = nullptr)
    {
        Doorward::CDBImportOperation operation(false);
        operation.SetPath(QString::fromStdString(path));
        const int rc = operation.Execute();
        if (error)
            *error = operation.GetErrorMsg();
        return rc;
    }
};

TEST_F(ImportExportTest, ExportedArchiveImportsIntoTheMaintenanceFolder)
{
    CDBKeys keys(kKey, "");
    MakeDB(Home() + "Doorward", kKey, "Doorward", "2.7.1.0", "INSERT INTO Orgnization (OrgID) VALUES ('org')");
    MakeDB(Home() + "EventDB_20261214_20261220", kKey, "AccessCCDB", "2.7.1.0");
    MakeDB(Home() + "FaceTable20261201120000", kKey, "FaceTable20261201120000", "2.6.2.0");
    DoorwardTest::WriteFile(Home() + "EventDB_20261214_20261220.bak", "not taken");
    DoorwardTest::WriteFile(Outside() + "backup.zip", "an earlier archive");

    Doorward::CDBExportOperation exporter(false);
    exporter.SetPath(QString::fromStdString(Outside() + "backup.zip"));
    ASSERT_EQ(0, exporter.Execute()) << exporter.GetErrorMsg().toStdString();
    // No temporary folder is left beside the databases.
    EXPECT_EQ(QStringList({"outside"}), QDir(m_home.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot));

    QString error;
    ASSERT_EQ(0, Import(Outside() + "backup.zip", &error)) << error.toStdString();
    EXPECT_EQ((std::vector<std::string>{"Doorward", "EventDB_20261214_20261220", "FaceTable20261201120000"}),
              DoorwardTest::FilesIn(Home() + "maintain"));
    EXPECT_EQ(DoorwardTest::Bytes(Home() + "Doorward"), DoorwardTest::Bytes(Home() + "maintain/Doorward"));
    EXPECT_EQ((QStringList{"maintain", "outside"}), QDir(m_home.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot));
}

TEST_F(ImportExportTest, ArchiveEntriesNeverLeaveTheirFolder)
{
    CDBKeys keys("", "");
    struct Row {
        const char* name;
        std::vector<std::string> entries;
    };
    const Row rows[] = {
        {"parent", {"EventDB_20261214_20261220", "../escaped"}},
        {"nested parent", {"a/../../escaped"}},
        {"backslashes", {"..\\escaped"}},
        {"absolute", {"/tmp/escaped"}},
        {"drive", {"C:escaped"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string archive = Outside() + "hostile.zip";
        MakeZip(archive, row.entries);
        const std::string folder = Outside() + "x";
        QDir().mkpath(QString::fromStdString(folder));
        EXPECT_EQ(203u, Doorward::ExtractZipFile(archive, folder, std::string()));
        EXPECT_TRUE(DoorwardTest::FilesIn(folder).empty());

        QString error;
        EXPECT_EQ(-1, Import(archive, &error));
        EXPECT_EQ("Failed to import database, no valid databasees.", error);
        EXPECT_FALSE(DoorwardTest::Exists(Home() + "escaped"));
        EXPECT_FALSE(DoorwardTest::Exists(Outside() + "escaped"));
        EXPECT_FALSE(DoorwardTest::Exists("/tmp/escaped"));
        EXPECT_FALSE(DoorwardTest::Exists(Home() + "maintain/EventDB_20261214_20261220"));
        QFile::remove(QString::fromStdString(archive));
    }
}

// The import unpacks and then copies every file on the same disk: the archive must fit twice.
// Its entries are bounded too; just outside a bound nothing is unpacked.
TEST_F(ImportExportTest, AnArchiveIsUnpackedOnlyWithinItsBounds)
{
    CDBKeys keys(kKey, "");
    MakeDB(Outside() + "Doorward", kKey, "Doorward", "2.7.1.0");
    MakeDB(Outside() + "EventDB_20261214_20261220", kKey, "AccessCCDB", "2.7.1.0");
    const std::vector<std::string> files{Outside() + "Doorward", Outside() + "EventDB_20261214_20261220"};
    int64_t total = 0;
    for (const std::string& file : files)
        total += QFileInfo(QString::fromStdString(file)).size();
    ASSERT_EQ(1u, Doorward::CompressFilesToZip(Outside() + "db.zip", files, -1, ""));
    struct Row {
        const char* name;
        int64_t free;
        int rc;
    };
    const Row rows[] = {{"one byte short of twice", 2 * total - 1, -1}, {"twice exactly", 2 * total, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Win32::Testing::SetFreeBytesOverride(row.free);
        QString error;
        EXPECT_EQ(row.rc, Import(Outside() + "db.zip", &error)) << error.toStdString();
        Win32::Testing::SetFreeBytesOverride(-1);
        EXPECT_EQ(row.rc == 0, DoorwardTest::Exists(Home() + "maintain/Doorward"));
        if (row.rc != 0) {
            EXPECT_EQ("Failed to import database, no valid databasees.", error);
        }
    }

    // 4,096 entries are unpacked (and refused as no databases); one more is not unpacked.
    for (const size_t count : {size_t(4096), size_t(4097)}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (size_t i = 0; i < count; ++i)
            names.push_back("n" + std::to_string(i));
        MakeZip(Outside() + "many.zip", names);
        QString error;
        EXPECT_EQ(-1, Import(Outside() + "many.zip", &error));
        EXPECT_EQ(count == 4096 ? "Failed to import database, the database files is not correct."
                                : "Failed to import database, no valid databasees.",
                  error);
    }
}

TEST_F(ImportExportTest, AFileThatIsNotAModuleDatabaseFailsTheWholeImport)
{
    CDBKeys keys("", "");
    MakeDB(Outside() + "EventDB_20261214_20261220", "", "AccessCCDB", "2.7.1.0");
    MakeDB(Outside() + "Doorward", "", "VideoIntercom", "2.7.1.0");
    const std::vector<std::string> files = {Outside() + "EventDB_20261214_20261220", Outside() + "Doorward"};
    ASSERT_EQ(1u, Doorward::CompressFilesToZip(Outside() + "mixed.zip", files, -1, std::string()));

    QString error;
    EXPECT_EQ(-1, Import(Outside() + "mixed.zip", &error));
    EXPECT_EQ("Failed to import database, the database files is not correct.", error);
    EXPECT_TRUE(DoorwardTest::FilesIn(Home() + "maintain").empty());

    EXPECT_EQ(0, Import(Outside() + "EventDB_20261214_20261220", &error)) << error.toStdString();
    EXPECT_EQ(std::vector<std::string>{"EventDB_20261214_20261220"}, DoorwardTest::FilesIn(Home() + "maintain"));
}

// An operation whose worker fails with an error code of its own.
class CFailingOperation : public Doorward::CDBBaseOperation {
public:
    explicit CFailingOperation(bool withDialog) : CDBBaseOperation(withDialog) {}

protected:
    int Operate() override
    {
        Keel::Error::SetLastError(13, 4242);
        return -1;
    }
};

TEST_F(ImportExportTest, TheWaitEndsWithTheWorkerAndItsErrorReachesTheCaller)
{
    for (bool withDialog : {false, true}) {
        SCOPED_TRACE(withDialog ? "busy dialog" : "no dialog");
        Keel::Error::SetLastError(0, 0);
        CFailingOperation operation(withDialog);
        EXPECT_EQ(-1, operation.Execute());
        EXPECT_EQ(13, Keel::Error::GetLastError().source);
        EXPECT_EQ(4242, Keel::Error::GetLastError().code);
    }
    // The real import behind the dialog: a file that is no database of the module.
    CDBKeys keys("", "");
    DoorwardTest::WriteFile(Outside() + "notes", "not a database");
    Doorward::CDBImportOperation operation(true);
    operation.SetPath(QString::fromStdString(Outside() + "notes"));
    EXPECT_EQ(-1, operation.Execute());
    EXPECT_EQ("Failed to import database, the database files is not correct.", operation.GetErrorMsg());
}

} // namespace
