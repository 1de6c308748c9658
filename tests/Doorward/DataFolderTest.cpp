// The module's hold on its data folder: the key file it keys every database with, and one
// module per folder. A key file that cannot be used stops the start with its own reason and
// leaves every file as it was; nothing is ever written plain by accident.
#include "ModuleStartSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationSession.h"

#include "Keel/DataFolderLock.h"
#include "Keel/TestingUtil.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBCrypt.h"
#include "Viewhub/DBOpenCheck.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using DoorwardTest::CModuleStartTest;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0600)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
}

bool AddOrgnization(const std::string& id)
{
    Doorward::OrgnizationRecord record;
    Doorward::DBSessionUtil::CopyFixedText(record.OrgID, id);
    Doorward::DBSessionUtil::CopyFixedText(record.OrgName, "org " + id);
    record.OrgLevel = 1;
    return Doorward::OrgnizationSession::AddOrgnization(record);
}

class DataFolderTest : public CModuleStartTest {
protected:
    void SetUp() override
    {
        CModuleStartTest::SetUp();
        // The installation's own key file, not a test key.
        Rowvault::Testing::ClearStaticKey();
    }
    std::string KeyFile() const { return Dir() + "doorward.keys"; }
    // The database key of the key file in the engine's raw form.
    std::string RawKey() const
    {
        const std::string text = ReadFile(KeyFile());
        const size_t at = text.find("db=");
        return at == std::string::npos ? std::string() : "x'" + text.substr(at + 3, 64) + "'";
    }
    std::vector<std::string> OrgIds(const std::string& key) const
    {
        return DoorwardTest::RowsOf(Live(), key, "SELECT OrgID FROM Orgnization ORDER BY OrgID");
    }
    // Every database file of the folder is keyed.
    void ExpectNoPlainFile() const
    {
        for (const std::string& name : DoorwardTest::FilesIn(Dir())) {
            if (name != "doorward.keys" && name != "doorward.lock") {
                EXPECT_FALSE(Viewhub::IsPlainSQLiteFile(Dir() + name)) << name;
            }
        }
    }
};

TEST_F(DataFolderTest, AKeyFileThatCannotBeUsedStopsTheStartAndKeepsTheData)
{
    struct Row {
        const char* name;
        std::function<void(const std::string& keyFile)> spoil;
        const char* expected;
    };
    const Row rows[] = {
        {"empty", [](const std::string& p) { WriteFile(p, ""); }, "is damaged: it is empty"},
        {"garbage", [](const std::string& p) { WriteFile(p, "\x7f\x45LF garbage\n"); }, "line 1 is not a setting"},
        {"a folder",
         [](const std::string& p) {
             ASSERT_EQ(0, ::rename(p.c_str(), (p + ".saved").c_str()));
             ASSERT_EQ(0, ::mkdir(p.c_str(), 0700));
         },
         "is a folder, not a key file"},
        {"a bad line",
         [](const std::string& p) {
             std::string text = ReadFile(p);
             text.replace(text.find("field=") + 6, 4, "zzzz");
             WriteFile(p, text);
         },
         "line 2 (field) is not a key of 128 hex digits"},
        {"readable by others", [](const std::string& p) { ASSERT_EQ(0, ::chmod(p.c_str(), 0644)); }, "chmod 600 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UseFreshFolder(std::string("row") + std::to_string(&row - rows));
        Rowvault::Testing::ClearStaticKey();
        ASSERT_TRUE(Plugin().Init());
        ASSERT_TRUE(AddOrgnization("org-kept"));
        Plugin().Uninit();
        const std::string key = RawKey();
        ASSERT_EQ(std::vector<std::string>{"org-kept"}, OrgIds(key));
        row.spoil(KeyFile());
        const std::vector<std::string> filesBefore = DoorwardTest::FilesIn(Dir());
        EXPECT_FALSE(Plugin().Init());
        const std::vector<std::string> failures = Failures();
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(0u, failures.back().find("InitDatabase error, msg: the key file " + KeyFile())) << failures.back();
        EXPECT_NE(std::string::npos, failures.back().find(row.expected)) << failures.back();
        EXPECT_EQ(std::string::npos, failures.back().find("file is encrypted or is not a database"));
        Plugin().Uninit();

        // Nothing lost, nothing plain, nothing new.
        EXPECT_EQ(std::vector<std::string>{"org-kept"}, OrgIds(key));
        EXPECT_EQ("ok", DoorwardTest::ValueOf(Live(), key, "PRAGMA quick_check"));
        ExpectNoPlainFile();
        EXPECT_EQ(filesBefore, DoorwardTest::FilesIn(Dir()));
    }
}

TEST_F(DataFolderTest, AKeyFileRemovedWhileRunningStopsEveryWriteUntilItIsBack)
{
    ASSERT_TRUE(Plugin().Init());
    const std::string key = RawKey();
    const std::string saved = ReadFile(KeyFile());
    ASSERT_TRUE(AddOrgnization("org-before"));

    ASSERT_EQ(0, ::unlink(KeyFile().c_str()));
    EXPECT_FALSE(AddOrgnization("org-lost"));

    WriteFile(KeyFile(), saved);
    EXPECT_TRUE(AddOrgnization("org-after"));
    Plugin().Uninit();
    EXPECT_EQ((std::vector<std::string>{"org-after", "org-before"}), OrgIds(key));
}

// A start killed while it rewrote the pending device work leaves its temporary file; the next
// start clears such files and nothing else of that name.
TEST_F(DataFolderTest, TheStartRemovesThePendingWorkFilesThatKilledWritesLeft)
{
    WriteFile(Dir() + "PendingDeviceWork.json", "{\"floorDiffering\": [\"dev-A\"]}");
    for (const char* name : {"PendingDeviceWork.json.Ab12Cd", "PendingDeviceWork.json.zzzzzz"})
        WriteFile(Dir() + name, "{\"floorDiffering\": [");
    WriteFile(Dir() + "PendingDeviceWork.json.notes", "kept");
    ASSERT_TRUE(Plugin().Init());
    std::vector<std::string> left;
    for (const std::string& name : DoorwardTest::FilesIn(Dir())) {
        if (name.rfind("PendingDeviceWork", 0) == 0)
            left.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"PendingDeviceWork.json", "PendingDeviceWork.json.notes"}), left);
    EXPECT_EQ("{\"floorDiffering\": [\"dev-A\"]}", ReadFile(Dir() + "PendingDeviceWork.json"));
}

TEST_F(DataFolderTest, ASecondStartOnTheSameFolderIsRefusedWithTheHoldersProcess)
{
    ASSERT_TRUE(Plugin().Init());
    {
        Doorward::CDoorward second;
        EXPECT_FALSE(second.Init());
        ASSERT_FALSE(Failures().empty());
        EXPECT_EQ("InitDatabase error, msg: the data folder is in use by process " + std::to_string(::getpid()) + " (" +
                      Dir().substr(0, Dir().size() - 1) + "); stop that process or choose another data folder",
                  Failures().back());
    }
    // The refused start took nothing from the running one.
    ASSERT_TRUE(AddOrgnization("org-1"));
    Plugin().Uninit();
    Keel::CDataFolderLock after;
    std::string reason;
    EXPECT_TRUE(after.Acquire(Dir(), reason)) << reason;
}

TEST_F(DataFolderTest, DatabasesKeyedTheEarlierWayAreMovedToTheRawKeyAtTheStart)
{
    ASSERT_TRUE(Plugin().Init());
    ASSERT_TRUE(AddOrgnization("org-kept"));
    Plugin().Uninit();
    const std::string raw = RawKey();
    const std::string passphrase = raw.substr(2, 64);
    std::vector<std::string> keyed;
    for (const std::string& name : DoorwardTest::FilesIn(Dir())) {
        if (name == "Doorward" || name.rfind("EventDB_", 0) == 0)
            keyed.push_back(Dir() + name);
    }
    ASSERT_GE(keyed.size(), 2u);
    for (const std::string& path : keyed)
        ASSERT_TRUE(Viewhub::ChangeDbPasswd(raw, passphrase, path)) << path;
    ASSERT_EQ("<fail>", DoorwardTest::ValueOf(Live(), raw, "SELECT count(*) FROM Orgnization"));

    ASSERT_TRUE(Plugin().Init()) << (Failures().empty() ? "" : Failures().back());
    Plugin().Uninit();
    for (const std::string& path : keyed)
        EXPECT_EQ("ok", DoorwardTest::ValueOf(path, raw, "PRAGMA quick_check")) << path;
    EXPECT_EQ(std::vector<std::string>{"org-kept"}, OrgIds(raw));
    ExpectNoPlainFile();
}

TEST_F(DataFolderTest, ARestoreOnAFullDiskSaysSoAndKeepsTheCopy)
{
    MakeMaintainFolder();
    // A plain copy, as the maintenance leaves it without a secret.
    DoorwardTest::MakeDB(Maintained(), "", "Doorward", "2.7.1.0");
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "ATTACH", SQLITE_FULL);
    EXPECT_FALSE(Plugin().Init());
    ASSERT_FALSE(Failures().empty());
    EXPECT_NE(std::string::npos, Failures().back().find("Failed to restore the database Doorward from the maintenance "
                                                        "folder: the disk holding "))
        << Failures().back();
    EXPECT_NE(std::string::npos, Failures().back().find(" is full; free some space")) << Failures().back();
    Plugin().Uninit();
    EXPECT_EQ("2.7.1.0", DoorwardTest::ValueOf(Maintained(), "", "SELECT Value FROM Unit WHERE Key = 'version'"));
}

TEST_F(DataFolderTest, AFolderNameThatIsNotUtf8IsWorkedOnAsItIs)
{
    UseFreshFolder("plain-name");
    const std::string dir = m_home.PathUtf8() + "caf\xe9-\xff/";
    ASSERT_EQ(0, ::mkdir(dir.c_str(), 0700));
    Keel::Testing::SetExeDir(dir);
    // A plain week's file of an earlier installation: the start finds it and keys it.
    const std::string week = dir + "EventDB_20200106_20200112";
    {
        Rowvault::CSQLite3Conn conn;
        conn.Open(week, false, std::string());
        conn.Execute("CREATE TABLE t(v)");
    }
    ASSERT_TRUE(Viewhub::IsPlainSQLiteFile(week));
    ASSERT_TRUE(Plugin().Init()) << (Failures().empty() ? "" : Failures().back());
    Plugin().Uninit();
    EXPECT_FALSE(Viewhub::IsPlainSQLiteFile(week));
    struct stat st;
    EXPECT_EQ(0, ::stat((dir + "Doorward").c_str(), &st));
    EXPECT_EQ(0, ::stat((dir + "doorward.keys").c_str(), &st));
}

} // namespace
