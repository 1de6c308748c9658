/*
 * Runs the host's CDBCheckOperation over a CDBCheckImpl and inspects the database file it leaves
 * behind. The tests set up a live file in the home folder, a copy under maintain, or both, then
 * run the check and compare return code, message, schema, rows and key. A successful check returns
 * 0 and leaves a file of the current version keyed with the module's key; a refused or failed one
 * returns -1 and must leave the input bytes as they were. The version before the check has to be
 * read before Exec, because Exec can restore, upgrade or re-key the file.
 */
#include "DBTestUtil.h"

#include "controller/DBOperation/DBCheckImpl.h"

#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Schemalift/Testing.h"
#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBSchema.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Doorward::CDBCheckImpl;
using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;
using DoorwardTest::ValueOf;
namespace DBSchema = Viewhub::DBSchema;

const char kModuleKey[] = "module-key";

class DBCheckTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Live(const std::string& name = "Doorward") const { return m_home.PathUtf8() + name; }
    std::string Maintained(const std::string& name = "Doorward") const
    {
        return m_home.PathUtf8() + "maintain/" + name;
    }
    // ASSERT_TRUE leaves only this helper, not the calling test, though the failure is still
    // recorded. An existing folder counts as success, so loops can call it for each row.
    void MakeMaintainFolder() { ASSERT_TRUE(QDir().mkpath(m_home.Path() + "maintain")); }

    // Runs the host's check over a fresh module check object, as start-up does.
    int Check(const std::string& name, QString* message = nullptr, std::string* versionBefore = nullptr)
    {
        CDBCheckImpl impl(name);
        // Read ahead of Exec, since the check may bring the file to the current version and the
        // starting version would be lost.
        if (versionBefore)
            *versionBefore = impl.GetMaintainDBVersion();
        Viewhub::CDBCheckOperation operation(&impl);
        const int rc = operation.Exec();
        // The message has to be copied out here because impl ends with this function.
        if (message)
            *message = impl.GetErrorMsg();
        return rc;
    }

    // No work file of the check is left beside the database.
    void ExpectNoWorkFiles()
    {
        // The search is for a part of the name, so "Doorward.new" is caught and so is a companion
        // file such as "Doorward.new-journal".
        for (const std::string& name : DoorwardTest::FilesIn(m_home.PathUtf8())) {
            EXPECT_EQ(std::string::npos, name.find(".new")) << name;
            EXPECT_EQ(std::string::npos, name.find(".restore")) << name;
            EXPECT_EQ(std::string::npos, name.find(".part")) << name;
        }
    }
};

std::vector<std::string> DeclaredObjects(const std::string& dbName)
{
    std::vector<std::string> names;
    for (const DBSchema::TableDecl& decl : DBSchema::TablesFor(dbName))
        names.push_back(decl.name);
    // Vectors compare position by position, so the declared names are sorted to match the list
    // that ObjectsOf gives.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DBCheckTest, FreshFolderGetsEveryTableAndTheCurrentVersion)
{
    CDBKeys keys(kModuleKey, "");
    std::string before;
    EXPECT_EQ(0, Check("Doorward", nullptr, &before));
    // With no file in either place the version before the check reads as all zeros rather than as
    // an error.
    EXPECT_EQ("0.0.0.0", before);

    EXPECT_EQ(DeclaredObjects("Doorward"), DoorwardTest::ObjectsOf(Live(), kModuleKey));
    EXPECT_EQ(DBSchema::kCurrentVersion, ValueOf(Live(), kModuleKey, "SELECT Value FROM Unit WHERE Key = 'version'"));
    EXPECT_EQ("Doorward", ValueOf(Live(), kModuleKey, "SELECT Value FROM Unit WHERE Key = 'name'"));
    // The new file must not open without a key: it is created keyed, not left plain.
    EXPECT_FALSE(DoorwardTest::OpensWith(Live(), ""));
    ExpectNoWorkFiles();
}

TEST_F(DBCheckTest, OlderFileIsUpgradedThroughTheModulesImportAndKeepsItsRows)
{
    CDBKeys keys(kModuleKey, "");
    // The file has an extra row to keep and lacks FloorRelay. The upgrade has to preserve the
    // first and bring back the second, which the comparison with the declared objects below
    // detects.
    MakeDB(Live(), kModuleKey, "Doorward", "2.6.0.2",
           "INSERT INTO Orgnization (OrgID, OrgName) VALUES ('org-1', 'Head office');"
           "DROP TABLE FloorRelay;");
    std::string before;
    EXPECT_EQ(0, Check("Doorward", nullptr, &before));
    EXPECT_EQ("2.6.0.2", before);

    EXPECT_EQ(DBSchema::kCurrentVersion, ValueOf(Live(), kModuleKey, "SELECT Value FROM Unit WHERE Key = 'version'"));
    EXPECT_EQ("Head office", ValueOf(Live(), kModuleKey, "SELECT OrgName FROM Orgnization WHERE OrgID = 'org-1'"));
    EXPECT_EQ(DeclaredObjects("Doorward"), DoorwardTest::ObjectsOf(Live(), kModuleKey));
    const auto calls = Schemalift::Testing::DBUpdateCalls();
    // The upgrade goes through one import call that reads the live file and writes to a ".new"
    // file beside it. The live file is thus still whole while the new one is being filled.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(Live(), calls[0].first);
    EXPECT_EQ(Live() + ".new", calls[0].second);
    ExpectNoWorkFiles();

    // A current file is left as it is.
    EXPECT_EQ(0, Check("Doorward"));
    // The count stays at one: the second check finds the current version and schema and does not
    // start another import.
    EXPECT_EQ(1u, Schemalift::Testing::DBUpdateCalls().size());
}

TEST_F(DBCheckTest, AFailingUpgradeOrANewerFileLeavesTheFileAsItWas)
{
    struct Row {
        const char* name;
        const char* version;
        bool scriptFailure;
        const char* message;
    };
    const Row rows[] = {
        {"import fails", "2.6.0.2", true, "copy refused"},
        {"newer file", "2.7.2.0", false,
         "The version of the database Doorward (2.7.2.0) is newer than the current version (2.7.1.0)."},
        {"unparsable version", "99999.0.0.0", false,
         "The version of the database Doorward (\"99999.0.0.0\") is not a version this module knows; it may come "
         "from a newer release (the current version is 2.7.1.0)."},
        {"version of two parts", "3.0", false,
         "The version of the database Doorward (\"3.0\") is not a version this module knows; it may come "
         "from a newer release (the current version is 2.7.1.0)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDBKeys keys(kModuleKey, "");
        QFile::remove(QString::fromStdString(Live()));
        MakeDB(Live(), kModuleKey, "Doorward", row.version, "INSERT INTO Orgnization (OrgID) VALUES ('org-1')");
        // The snapshot is taken after the file is complete and closed to changes by the test, so
        // any difference later comes from the check.
        const QByteArray before = DoorwardTest::Bytes(Live());
        if (row.scriptFailure)
            Schemalift::Testing::ScriptDBUpdate(false, "copy refused");
        QString message;
        // The row 'org-1' and the version are both covered by the byte comparison below, which
        // also notices changes that a query would not show.
        EXPECT_EQ(-1, Check("Doorward", &message));
        EXPECT_EQ(QString::fromUtf8(row.message), message);
        EXPECT_EQ(before, DoorwardTest::Bytes(Live()));
        ExpectNoWorkFiles();
    }
}

TEST_F(DBCheckTest, ACurrentFileThatDiffersFromTheSchemaIsRebuiltOrRefused)
{
    struct Row {
        const char* name;
        const char* sql;               // run on a file of the current version
        // The default lets rows that expect a rebuild leave the message out, and the null pointer
        // then selects the success branch below.
        const char* message = nullptr; // null: rebuilt, the rows kept
    };
    // All these files carry the current version, so the version alone would let them through. The
    // check has to compare the stored schema with the declared one to notice the difference.
    const Row rows[] = {
        {"a trigger", "CREATE TRIGGER wipe BEFORE INSERT ON Unit BEGIN DELETE FROM Orgnization; END"},
        {"a view", "CREATE VIEW everyone AS SELECT * FROM Orgnization"},
        {"an unknown table", "CREATE TABLE Extra(x TEXT)"},
        {"an unknown index", "CREATE INDEX Orgnization_Name ON Orgnization(OrgName)"},
        {"a missing column",
         "ALTER TABLE Orgnization RENAME TO Org2; CREATE TABLE Orgnization(OrgID TEXT NOT NULL PRIMARY KEY, "
         "OrgName TEXT); INSERT INTO Orgnization SELECT OrgID, OrgName FROM Org2; DROP TABLE Org2"},
        {"swapped columns",
         "ALTER TABLE Orgnization RENAME TO Org2; CREATE TABLE Orgnization(OrgName TEXT, OrgID TEXT NOT NULL "
         "PRIMARY KEY); INSERT INTO Orgnization SELECT OrgName, OrgID FROM Org2; DROP TABLE Org2"},
        {"a missing key column",
         "ALTER TABLE Orgnization RENAME TO Org2; CREATE TABLE Orgnization(OrgName TEXT); "
         "INSERT INTO Orgnization SELECT OrgName FROM Org2; DROP TABLE Org2",
         "NOT NULL constraint failed: Orgnization.OrgID"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDBKeys keys(kModuleKey, "");
        QFile::remove(QString::fromStdString(Live()));
        MakeDB(Live(), kModuleKey, "Doorward", DBSchema::kCurrentVersion,
               "INSERT INTO Orgnization (OrgID, OrgName) VALUES ('org-1', 'Head office')");
        {
            // The block destroys the connection before the bytes are read and the check opens the
            // file, so neither meets a database that this test still holds open.
            Rowvault::CSQLite3Conn conn;
            conn.Open(Live(), true, kModuleKey);
            conn.Execute(row.sql);
        }
        const QByteArray before = DoorwardTest::Bytes(Live());
        QString message;
        const int rc = Check("Doorward", &message);
        if (row.message) {
            EXPECT_EQ(-1, rc);
            // The engine's text may be surrounded by other words, so it is searched for instead of
            // compared whole. The last row fails because its table has no OrgID to copy, and the
            // declared table does not accept null there.
            EXPECT_TRUE(message.contains(row.message)) << message.toStdString();
            EXPECT_EQ(before, DoorwardTest::Bytes(Live()));
        } else {
            EXPECT_EQ(0, rc) << message.toStdString();
            EXPECT_EQ(DeclaredObjects("Doorward"), DoorwardTest::ObjectsOf(Live(), kModuleKey));
            EXPECT_EQ("<none>",
                      ValueOf(Live(), kModuleKey, "SELECT name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
            // This catches two kinds of loss. Copying the swapped columns by position would give
            // "Head office|org-1", and a "wipe" trigger firing on an insert into Unit would have
            // deleted the row.
            EXPECT_EQ(std::vector<std::string>{"org-1|Head office"},
                      DoorwardTest::RowsOf(Live(), kModuleKey, "SELECT OrgID, OrgName FROM Orgnization"));
        }
        ExpectNoWorkFiles();
    }
}

TEST_F(DBCheckTest, MaintainedCopyIsPreferredRestoredAndReKeyed)
{
    struct Row {
        const char* secret;
        const char* key;
    };
    // The pairs cover plain to plain, plain to keyed, the same key on both sides, and a change
    // from one key to another.
    const Row rows[] = {{"", ""}, {"", kModuleKey}, {"same", "same"}, {"maintain-secret", kModuleKey}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("secret '") + row.secret + "', key '" + row.key + "'");
        CDBKeys keys(row.key, row.secret);
        QFile::remove(QString::fromStdString(Live()));
        MakeMaintainFolder();
        MakeDB(Live(), row.key, "Doorward", "2.7.1.0", "INSERT INTO Orgnization (OrgID) VALUES ('live')");
        // The copy is older than the live file on purpose. It must still win, so the preference
        // rests on where the file is and not on which version is higher.
        MakeDB(Maintained(), row.secret, "Doorward", "2.6.0.2", "INSERT INTO Orgnization (OrgID) VALUES ('copy')");

        std::string before;
        EXPECT_EQ(0, Check("Doorward", nullptr, &before));
        EXPECT_EQ("2.6.0.2", before);
        EXPECT_TRUE(DoorwardTest::OpensWith(Live(), row.key));
        EXPECT_EQ(std::vector<std::string>{"copy"},
                  DoorwardTest::RowsOf(Live(), row.key, "SELECT OrgID FROM Orgnization"));
        EXPECT_EQ(DBSchema::kCurrentVersion, ValueOf(Live(), row.key, "SELECT Value FROM Unit WHERE Key = 'version'"));
        // The copy is used up by a successful check. If it stayed, the next check would restore it
        // again over newer data.
        EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
        ExpectNoWorkFiles();
    }
}

TEST_F(DBCheckTest, AFailingCopyOrReKeyLeavesBothFilesUntouched)
{
    struct Row {
        const char* name;
        const char* secret;
    };
    // With a secret the copy is re-keyed; without one it is copied into an encrypted file.
    const Row rows[] = {{"re-key fails", "maintain-secret"}, {"encrypted copy fails", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDBKeys keys(kModuleKey, row.secret);
        QFile::remove(QString::fromStdString(Live()));
        // A failed row keeps its maintenance copy, so both files have to be cleared before the
        // next row builds them with another secret.
        QFile::remove(QString::fromStdString(Maintained()));
        MakeMaintainFolder();
        MakeDB(Live(), kModuleKey, "Doorward", "2.7.1.0", "INSERT INTO Orgnization (OrgID) VALUES ('live')");
        MakeDB(Maintained(), row.secret, "Doorward", "2.7.1.0", "INSERT INTO Orgnization (OrgID) VALUES ('copy')");
        const QByteArray live = DoorwardTest::Bytes(Live());
        const QByteArray copy = DoorwardTest::Bytes(Maintained());

        // The failure is armed after both databases exist, so that it meets the check's own export
        // and not the set-up. Both rows go through sqlcipher_export, whether the copy starts out
        // keyed or plain.
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "sqlcipher_export", SQLITE_IOERR);
        QString message;
        EXPECT_EQ(-1, Check("Doorward", &message));
        // Only the start is compared, because what follows depends on the failure reported
        // underneath.
        EXPECT_TRUE(message.startsWith("Failed to restore the database Doorward from the maintenance folder"))
            << message.toStdString();
        // The live file is compared as well as the copy: a restore that replaced it before the
        // export succeeded would lose the 'live' row.
        EXPECT_EQ(live, DoorwardTest::Bytes(Live()));
        EXPECT_EQ(copy, DoorwardTest::Bytes(Maintained()));
        ExpectNoWorkFiles();
    }
}

TEST_F(DBCheckTest, PlainFileIsEncryptedWithTheModuleKey)
{
    CDBKeys keys(kModuleKey, "");
    MakeDB(Live(), "", "Doorward", "2.7.0.3", "INSERT INTO Orgnization (OrgID) VALUES ('org-1')");
    // The version before the check is read as the probe finds the file: plain.
    std::string before;
    EXPECT_EQ(0, Check("Doorward", nullptr, &before));
    EXPECT_EQ("2.7.0.3", before);
    // Opening without a key must fail now, and the query below shows that the row survived the
    // change to the module's key.
    EXPECT_FALSE(DoorwardTest::OpensWith(Live(), ""));
    EXPECT_EQ("org-1", ValueOf(Live(), kModuleKey, "SELECT OrgID FROM Orgnization"));
}

TEST_F(DBCheckTest, VideoIntercomIsFoundBesideOrUnderMaintainAndAccepted)
{
    struct Row {
        const char* name;
        bool beside;
        bool maintained;
    };
    // "nowhere" comes first because the copies made by the later rows would otherwise still be
    // there to find.
    const Row rows[] = {{"nowhere", false, false}, {"beside", true, false}, {"maintain only", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDBKeys keys(kModuleKey, "");
        QFile::remove(QString::fromStdString(Live("VideoIntercom")));
        MakeMaintainFolder();
        if (row.beside)
            MakeDB(Live("VideoIntercom"), kModuleKey, "VideoIntercom", DBSchema::kCurrentVersion,
                   "INSERT INTO NoticeLog (GUIID) VALUES ('beside')");
        // This copy is plain because the maintenance secret is empty in this test, while the file
        // beside the executable is keyed with the module's key.
        if (row.maintained)
            MakeDB(Maintained("VideoIntercom"), "", "VideoIntercom", DBSchema::kCurrentVersion,
                   "INSERT INTO NoticeLog (GUIID) VALUES ('maintained')");

        CDBCheckImpl impl("VideoIntercom");
        // Either place is enough for the database to count as existing. The message must be empty
        // in that case and name the database otherwise.
        EXPECT_EQ(row.beside || row.maintained, impl.CheckDBExisted());
        EXPECT_EQ(row.beside || row.maintained ? QString() : QString("The database VideoIntercom does not exist."),
                  impl.GetErrorMsg());
        // Existence is all that the first row tests; the steps below need a file to work on.
        if (!row.beside && !row.maintained)
            continue;
        EXPECT_EQ(0, Check("VideoIntercom"));
        // For "maintain only" the row is read from the home folder with the module's key, so the
        // check has both moved the plain copy there and encrypted it.
        EXPECT_EQ(row.beside ? "beside" : "maintained",
                  ValueOf(Live("VideoIntercom"), kModuleKey, "SELECT GUIID FROM NoticeLog"));
        EXPECT_FALSE(DoorwardTest::Exists(Maintained("VideoIntercom")));
    }
}

} // namespace
