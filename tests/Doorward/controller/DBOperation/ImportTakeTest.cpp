// An imported access-control database is taken the way an upgrade is taken, or refused with
// its reason, and the database in use stays until the imported one has been taken.
#include "DBTestUtil.h"

#include "controller/DBOperation/AbstractDBOperation.h"
#include "controller/DBOperation/DBCheckImpl.h"

#include "Keel/Encrypt.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBCheckOperation.h"
#include "Viewhub/DBImportImplHelper.h"
#include "Viewhub/DBSchema.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Doorward::CAbstractDBOperation;
using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;
namespace DBSchema = Viewhub::DBSchema;

const char kModuleKey[] = "module-key";
const char kPersonPhoneSql[] = "SELECT PersonelPhone FROM Personel WHERE PersonelID = 'imported'";

// A phone number coded as the module codes it: under this installation's field key, or under
// the parameters of another installation.
std::string Coded(const std::string& plain, bool otherInstallation)
{
    std::string coded;
    if (otherInstallation) {
        Keel::Encrypt::AESParams other;
        other.key = std::string(32, 'k');
        other.macKey = std::string(32, 'm');
        Keel::Encrypt::CAESParamsSetRAII use(other);
        EXPECT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, plain));
    } else {
        EXPECT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, plain));
    }
    return coded;
}

void RunSql(const std::string& path, const std::string& key, const std::string& sql,
            const std::vector<Rowvault::CSQLite3Value>& params = {})
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(path, !key.empty(), key);
    if (params.empty())
        conn.Execute(sql);
    else
        conn.Execute(sql, params);
}

std::vector<std::string> DeclaredObjects()
{
    std::vector<std::string> names;
    for (const DBSchema::TableDecl& decl : DBSchema::TablesFor("Doorward"))
        names.push_back(decl.name);
    std::sort(names.begin(), names.end());
    return names;
}

class ImportTakeTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Home() const { return m_home.PathUtf8(); }
    std::string Live() const { return Home() + "Doorward"; }
    std::string Maintained() const { return Home() + "maintain/Doorward"; }
    std::string Outside(const std::string& row)
    {
        const QString dir = m_home.Path() + "outside/" + QString::fromStdString(row);
        EXPECT_TRUE(QDir().mkpath(dir));
        return dir.toStdString() + "/Doorward";
    }

    int Check(QString* message = nullptr)
    {
        Doorward::CDBCheckImpl impl("Doorward");
        Viewhub::CDBCheckOperation operation(&impl);
        const int rc = operation.Exec();
        if (message)
            *message = impl.GetErrorMsg();
        return rc;
    }

    // The database in use: one organisation "live".
    void MakeLive()
    {
        QFile::remove(QString::fromStdString(Live()));
        MakeDB(Live(), kModuleKey, "Doorward", DBSchema::kCurrentVersion,
               "INSERT INTO Orgnization (OrgID, OrgName) VALUES ('live', 'In use')");
    }

    std::vector<std::string> WorkFiles()
    {
        std::vector<std::string> found;
        for (const std::string& dir : {Home(), Home() + "maintain/"}) {
            for (const std::string& name : DoorwardTest::FilesIn(dir)) {
                for (const char* tail : {".new", ".restore", ".part", ".prev", "-journal"}) {
                    if (name.find(tail) != std::string::npos)
                        found.push_back(dir + name);
                }
            }
        }
        return found;
    }
};

TEST_F(ImportTakeTest, EachImportIsTakenCleanlyOrRefusedWithItsReason)
{
    CDBKeys keys(kModuleKey, "");
    struct Row {
        const char* name;
        const char* fileKey = ""; // of the imported file; "" plain
        const char* version = "2.7.1.0";
        const char* sql = "";             // fixed statements run on the imported file
        bool otherFieldKey = false;       // its coded values come from another installation
        const char* refusal = nullptr;    // part of the reason shown; null: taken
        const char* orgName = "Imported"; // the imported organisation's name after the check
    };
    const Row rows[] = {
        {"a trigger", "", "2.7.1.0",
         "CREATE TRIGGER wipe BEFORE INSERT ON Unit BEGIN DELETE FROM Personel; DELETE FROM CardTable; END"},
        {"a view", "", "2.7.1.0", "CREATE VIEW everyone AS SELECT * FROM Personel"},
        {"an unknown table", "", "2.7.1.0", "CREATE TABLE Extra(x TEXT); INSERT INTO Extra VALUES('stray')"},
        {"a missing column", "", "2.7.1.0",
         "ALTER TABLE Orgnization RENAME TO Org2; CREATE TABLE Orgnization(OrgID TEXT NOT NULL PRIMARY KEY, "
         "OrgName TEXT); INSERT INTO Orgnization SELECT OrgID, OrgName FROM Org2; DROP TABLE Org2"},
        {"swapped columns", "", "2.7.1.0",
         "CREATE TABLE Org2(OrgName TEXT, OrgID TEXT NOT NULL PRIMARY KEY, OrgParentID TEXT, OrgLevel INTEGER, "
         "OrgRemark TEXT, OrgIndex INTEGER, ID INTEGER); INSERT INTO Org2 SELECT OrgName, OrgID, OrgParentID, "
         "OrgLevel, OrgRemark, OrgIndex, ID FROM Orgnization; DROP TABLE Orgnization; "
         "ALTER TABLE Org2 RENAME TO Orgnization"},
        {"an older version", kModuleKey, "2.6.0.2"},
        {"a missing key column", "", "2.7.1.0",
         "ALTER TABLE Orgnization RENAME TO Org2; CREATE TABLE Orgnization(OrgName TEXT); "
         "INSERT INTO Orgnization SELECT OrgName FROM Org2; DROP TABLE Org2",
         false, "unable to copy database"},
        {"another installation's field key", "", "2.7.1.0", "", true,
         "made under another installation's keys: its coded values (Personel.PersonelPhone)"},
        {"another installation's database key", "another-db-key", "2.7.1.0", "", false,
         "is encrypted with another key"},
        {"a version of too large a part", "", "99999.0.0.0", "", false, "(\"99999.0.0.0\") is not a version"},
        {"a version of two parts", "", "3.0", "", false, "(\"3.0\") is not a version"},
        {"a version of five parts", "", "2.7.1.0.5", "", false, "(\"2.7.1.0.5\") is not a version"},
        {"a garbage version", "", "latest", "", false, "(\"latest\") is not a version"},
        {"a plain copy of this installation"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeLive();
        const QByteArray live = DoorwardTest::Bytes(Live());
        const std::string path = Outside(row.name);
        MakeDB(path, row.fileKey, "Doorward", row.version,
               "INSERT INTO Orgnization (OrgID, OrgName) VALUES ('imported', 'Imported')");
        RunSql(path, row.fileKey, "INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelPhone) VALUES (?, ?, ?)",
               {Rowvault::CSQLite3Value(std::string("imported")), Rowvault::CSQLite3Value(std::string("imported")),
                Rowvault::CSQLite3Value(Coded("+49 30 1234567", row.otherFieldKey))});
        if (*row.sql)
            RunSql(path, row.fileKey, row.sql);

        CAbstractDBOperation operation;
        const bool taken = operation.ImportDB(QString::fromStdString(path));
        if (row.refusal) {
            EXPECT_FALSE(taken);
            EXPECT_TRUE(operation.GetImportMsg().contains(QString::fromUtf8(row.refusal)))
                << operation.GetImportMsg().toStdString();
            // The host reads the same reason.
            EXPECT_EQ(operation.GetImportMsg(), Viewhub::CDBImportImplHelper::LastImportMessage());
            EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
            EXPECT_EQ(std::vector<std::string>{}, WorkFiles());
            EXPECT_EQ(0, Check());
            EXPECT_EQ(live, DoorwardTest::Bytes(Live()));
            continue;
        }
        ASSERT_TRUE(taken) << operation.GetImportMsg().toStdString();
        EXPECT_TRUE(Viewhub::CDBImportImplHelper::LastImportMessage().isEmpty());
        // The waiting copy is keyed and its owner's only, although the maintenance secret is
        // empty.
        EXPECT_FALSE(DoorwardTest::OpensWith(Maintained(), ""));
        EXPECT_TRUE(DoorwardTest::OpensWith(Maintained(), kModuleKey));
        EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser,
                  QFileInfo(QString::fromStdString(Maintained())).permissions());

        QString message;
        ASSERT_EQ(0, Check(&message)) << message.toStdString();
        EXPECT_EQ(DeclaredObjects(), DoorwardTest::ObjectsOf(Live(), kModuleKey));
        EXPECT_EQ("<none>", DoorwardTest::ValueOf(Live(), kModuleKey,
                                                  "SELECT name FROM sqlite_master WHERE type IN "
                                                  "('trigger', 'view')"));
        EXPECT_EQ(std::vector<std::string>{"imported|" + std::string(row.orgName)},
                  DoorwardTest::RowsOf(Live(), kModuleKey, "SELECT OrgID, OrgName FROM Orgnization"));
        EXPECT_EQ(Coded("+49 30 1234567", false), DoorwardTest::ValueOf(Live(), kModuleKey, kPersonPhoneSql));
        EXPECT_EQ(DBSchema::kCurrentVersion,
                  DoorwardTest::ValueOf(Live(), kModuleKey, "SELECT Value FROM Unit WHERE Key = 'version'"));
        // A write that the imported trigger would have turned into a wipe keeps the rows.
        RunSql(Live(), kModuleKey, "INSERT OR REPLACE INTO Unit VALUES('Scene', 'Resident')");
        EXPECT_EQ("1", DoorwardTest::ValueOf(Live(), kModuleKey, "SELECT count(*) FROM Personel"));
        EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
        EXPECT_EQ(std::vector<std::string>{}, WorkFiles());
        EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser,
                  QFileInfo(QString::fromStdString(Live())).permissions());
    }
}

TEST_F(ImportTakeTest, WorkFilesOfAKilledRunArePutBackTakenOrRemoved)
{
    CDBKeys keys(kModuleKey, "");
    struct Row {
        const char* name;
        bool live = true;       // a database in use beside the work files
        bool kept = false;      // "Doorward.prev": the file a restore set aside
        bool copy = false;      // an imported copy still waiting in "maintain/"
        const char* fresh = ""; // "Doorward.new": "complete" or "half"
        const char* expected = "live";
    };
    const Row rows[] = {
        {"a kept file beside the restored one, the copy still waiting", true, true, true, "", "imported"},
        {"a kept file and no database in place", false, true, true, "", "imported"},
        {"a complete new file and no database in place", false, false, false, "complete", "new"},
        {"a half-written new file beside the database", true, false, false, "half", "live"},
        {"a half-written new file and no database in place", false, false, false, "half", "created"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& name : DoorwardTest::FilesIn(Home()))
            if (name != "doorward.keys")
                QFile::remove(QString::fromStdString(Home() + name));
        QFile::remove(QString::fromStdString(Maintained()));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home() + "maintain")));
        if (row.copy) {
            CAbstractDBOperation operation;
            const std::string path = Outside("copy");
            QFile::remove(QString::fromStdString(path));
            MakeDB(path, "", "Doorward", DBSchema::kCurrentVersion,
                   "INSERT INTO Orgnization (OrgID) VALUES ('imported')");
            ASSERT_TRUE(operation.ImportDB(QString::fromStdString(path))) << operation.GetImportMsg().toStdString();
        }
        if (row.kept)
            MakeDB(Live() + ".prev", kModuleKey, "Doorward", DBSchema::kCurrentVersion,
                   "INSERT INTO Orgnization (OrgID) VALUES ('live')");
        if (row.live)
            MakeDB(Live(), kModuleKey, "Doorward", DBSchema::kCurrentVersion,
                   row.kept ? "INSERT INTO Orgnization (OrgID) VALUES ('imported')"
                            : "INSERT INTO Orgnization (OrgID) VALUES ('live')");
        if (std::string(row.fresh) == "complete")
            MakeDB(Live() + ".new", kModuleKey, "Doorward", DBSchema::kCurrentVersion,
                   "INSERT INTO Orgnization (OrgID) VALUES ('new')");
        else if (std::string(row.fresh) == "half")
            DoorwardTest::WriteFile(Live() + ".new", QByteArray("SQLite format 3") + QByteArray(100, '\0'));
        // Plain rows in stale work files of every kind.
        for (const std::string& stale : {Live() + ".restore", Live() + ".part", Maintained() + ".part"})
            MakeDB(stale, "", "Doorward", DBSchema::kCurrentVersion,
                   "INSERT INTO Orgnization (OrgID) VALUES ('stray')");

        QString message;
        ASSERT_EQ(0, Check(&message)) << message.toStdString();
        const std::vector<std::string> expected = std::string(row.expected) == "created"
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{row.expected};
        EXPECT_EQ(expected, DoorwardTest::RowsOf(Live(), kModuleKey, "SELECT OrgID FROM Orgnization"));
        EXPECT_EQ(std::vector<std::string>{}, WorkFiles());
        EXPECT_FALSE(DoorwardTest::Exists(Maintained()));
    }
}

} // namespace
