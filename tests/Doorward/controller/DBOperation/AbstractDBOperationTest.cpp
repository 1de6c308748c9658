/*
 * Builds small plain and keyed databases in a temporary home folder and drives
 * CAbstractDBOperation over them, checking which files it accepts and which message it leaves when
 * it refuses. An accepted file ends up as maintain/Doorward, keyed with the maintenance secret, or
 * with the module's key when that secret is empty. Two later tests pass the imported copy on to
 * CDBCheckImpl, so the import has to run before the check object reads a version. A file standing
 * in the maintenance folder is what tells an accepted import from a refused one.
 */
#include "DBTestUtil.h"

#include "controller/DBOperation/AbstractDBOperation.h"
#include "controller/DBOperation/DBCheckImpl.h"

#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBSchema.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Doorward::CAbstractDBOperation;
using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;

const char kModuleKey[] = "module-key";
const char kSecret[] = "maintain-secret";

class AbstractDBOperationTest : public DoorwardTest::CTempHomeTest {
protected:
    // Callers append names such as "Doorward" directly, so the home path has to end with a
    // separator.
    std::string Home() const { return m_home.PathUtf8(); }
    std::string Maintained() const { return Home() + "maintain/Doorward"; }
    // A folder beside the data folder, where the files to import come from.
    std::string Outside(const std::string& name)
    {
        const QString dir = m_home.Path() + "outside";
        // mkpath also succeeds when the folder is already there, so one test may call this
        // repeatedly. EXPECT is used because a fatal ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(QDir().mkpath(dir));
        return dir.toStdString() + "/" + name;
    }
};

TEST_F(AbstractDBOperationTest, ImportsOnlyPathsEndingWithTheModulesName)
{
    CDBKeys keys(kModuleKey, kSecret);
    MakeDB(Outside("Doorward"), "", "Doorward", "2.7.1.0");
    // These files hold the same database name and version as the accepted one above, so a refusal
    // here can come only from the path: other letter case, an added extension or an unrelated
    // name.
    for (const char* name : {"doorward", "Doorward.db", "EventDB_20261214_20261220", "DOORWARD"})
        MakeDB(Outside(name), "", "Doorward", "2.7.1.0");

    struct Row {
        const char* name;
        bool imported;
    };
    // The accepted name has to come last. A successful import leaves its copy in the maintenance
    // folder and nothing clears it between rows, so a refused row placed after it would find that
    // copy and fail.
    const Row rows[] = {
        {"doorward", false}, {"DOORWARD", false}, {"Doorward.db", false}, {"EventDB_20261214_20261220", false},
        {"Doorward", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAbstractDBOperation operation;
        EXPECT_EQ(row.imported, operation.ImportDB(QString::fromStdString(Outside(row.name))));
        EXPECT_EQ(row.imported, DoorwardTest::Exists(Maintained()));
    }
    // The copy waits keyed with the maintenance secret.
    EXPECT_TRUE(DoorwardTest::OpensWith(Maintained(), kSecret));
}

TEST_F(AbstractDBOperationTest, GetDBNamesGivesExactlyTheModulesName)
{
    CAbstractDBOperation operation;
    // The list goes in filled. "Other" and "Third" must be gone afterwards, which shows that the
    // call replaces the content instead of adding to it.
    std::vector<std::string> names = {"Other", "Doorward", "Third"};
    operation.GetDBNames(names);
    EXPECT_EQ(std::vector<std::string>{"Doorward"}, names);
}

TEST_F(AbstractDBOperationTest, RefusesFilesThatAreNotAnAcceptableDatabase)
{
    CDBKeys keys(kModuleKey, kSecret);
    struct Row {
        const char* name;
        const char* key;    // of the file; "<junk>" for no database at all, "<none>" for no file
        const char* dbName; // Unit name
        const char* version;
        const char* message;
    };
    const Row rows[] = {
        {"missing", "<none>", "", "", "Failed to import database, the file does not exist."},
        {"junk", "<junk>", "", "",
         "Failed to import database, the file is not a database or is encrypted with another key."},
        {"foreign key", "another-key", "Doorward", "2.7.1.0",
         "Failed to import database, the file is not a database or is encrypted with another key."},
        {"other name", "", "VideoIntercom", "2.7.1.0",
         "Failed to import database, the file is not a Doorward database."},
        {"newer", "", "Doorward", "2.7.2.0",
         "Failed to import database, the version of the file (2.7.2.0) is newer than the current version (2.7.1.0)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a folder of its own so that the file itself can be called Doorward. With
        // any other file name the import would refuse the path before the content mattered.
        const std::string dir = Outside(row.name);
        QDir().mkpath(QString::fromStdString(dir));
        const std::string path = dir + "/Doorward";
        // The conversion to std::string makes this a comparison of text; comparing the two
        // pointers would compare addresses.
        if (std::string(row.key) == "<junk>")
            DoorwardTest::WriteFile(path, QByteArray(8192, 'j'));
        else if (std::string(row.key) != "<none>")
            MakeDB(path, row.key, row.dbName, row.version);
        CAbstractDBOperation operation;
        EXPECT_FALSE(operation.ImportDB(QString::fromStdString(path)));
        EXPECT_EQ(QString::fromUtf8(row.message), operation.GetImportMsg());
        EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
    }
}

TEST_F(AbstractDBOperationTest, AnImportedFileIsTakenUpByTheNextCheck)
{
    CDBKeys keys(kModuleKey, kSecret);
    // The file in place is at the current version and holds 'old', while the import is older and
    // holds 'new'. Version and row therefore both show which file the check worked from.
    MakeDB(Home() + "Doorward", kModuleKey, "Doorward", "2.7.1.0", "INSERT INTO Orgnization (OrgID) VALUES ('old')");
    // An export of this installation (keyed with its own key) of an older version.
    MakeDB(Outside("Doorward"), kModuleKey, "Doorward", "2.6.0.2", "INSERT INTO Orgnization (OrgID) VALUES ('new')");
    CAbstractDBOperation operation;
    ASSERT_TRUE(operation.ImportDB(QString::fromStdString(Outside("Doorward"))))
        << operation.GetImportMsg().toStdString();

    Doorward::CDBCheckImpl impl("Doorward");
    EXPECT_EQ("2.6.0.2", impl.GetMaintainDBVersion());
    // The check works through a pointer to impl, so impl has to outlive it. The error text is also
    // read from impl, not from the check.
    Viewhub::CDBCheckOperation check(&impl);
    ASSERT_EQ(0, check.Exec()) << impl.GetErrorMsg().toStdString();
    // Just 'new' remains: the imported file replaces the live one and the two sets of rows are not
    // merged.
    EXPECT_EQ(std::vector<std::string>{"new"},
              DoorwardTest::RowsOf(Home() + "Doorward", kModuleKey, "SELECT OrgID FROM Orgnization"));
    EXPECT_EQ(Viewhub::DBSchema::kCurrentVersion,
              DoorwardTest::ValueOf(Home() + "Doorward", kModuleKey, "SELECT Value FROM Unit WHERE Key = 'version'"));
    EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
}

// The version a check starts from is read from keyed files: the copy the import placed in the
// maintenance folder (keyed with the secret, or with the module's key when there is no secret)
// and the file beside the executable (keyed with the module's key).
TEST_F(AbstractDBOperationTest, TheVersionBeforeTheCheckIsReadFromKeyedFiles)
{
    struct Row {
        const char* name;
        const char* secret;
        bool imported; // through the import, else only the file beside the executable
        const char* version;
    };
    // Every row has its own version, so a value read from the wrong file or left by an earlier row
    // cannot pass as the expected one.
    const Row rows[] = {
        {"imported, with a maintenance secret", kSecret, true, "2.6.0.2"},
        {"imported, without a maintenance secret", "", true, "2.6.0.3"},
        {"beside the executable, with a maintenance secret", kSecret, false, "2.7.0.0"},
        {"beside the executable, without a maintenance secret", "", false, "2.7.0.1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one home folder. A maintenance copy left by an imported row would
        // otherwise be preferred in the later rows that expect the file beside the executable.
        for (const std::string& path : {Home() + "Doorward", Maintained(), Outside("Doorward")})
            QFile::remove(QString::fromStdString(path));
        CDBKeys keys(kModuleKey, row.secret);
        if (row.imported) {
            MakeDB(Home() + "Doorward", kModuleKey, "Doorward", "2.7.1.0");
            MakeDB(Outside("Doorward"), kModuleKey, "Doorward", row.version);
            CAbstractDBOperation operation;
            ASSERT_TRUE(operation.ImportDB(QString::fromStdString(Outside("Doorward"))))
                << operation.GetImportMsg().toStdString();
            // An empty secret starts with the terminating zero, so *row.secret is false and the
            // module's key is expected. The second row takes that path, the first one expects
            // kSecret.
            ASSERT_TRUE(DoorwardTest::OpensWith(Maintained(), *row.secret ? kSecret : kModuleKey));
        } else {
            MakeDB(Home() + "Doorward", kModuleKey, "Doorward", row.version);
            // Confirms that the file really needs a key; a plain file would let the version be
            // read without showing anything about keys.
            ASSERT_FALSE(DoorwardTest::OpensWith(Home() + "Doorward", ""));
        }
        Doorward::CDBCheckImpl impl("Doorward");
        EXPECT_EQ(row.version, impl.GetMaintainDBVersion());
    }
}

} // namespace
