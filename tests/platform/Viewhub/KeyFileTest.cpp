// The installation's key file and what every open of a keyed file makes of it: a key file
// that cannot be used fails with its own reason and never reads as "no key" (plain files);
// failures to open a database name the file and the cause.
#include "Keel/DataFolderLock.h"
#include "Keel/Encrypt.h"
#include "Keel/Secrets.h"
#include "Keel/TestingUtil.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"
#include "Viewhub/DBOpenCheck.h"

#include "TempHome.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Viewhub::EDBFailure;

// The engine's own words for a file it cannot read with the given key. They do not tell a user
// what to do, so the tests require that they are absent from the messages.
const char kEngineKeyText[] = "file is encrypted or is not a database";
const std::string kDbHex(64, 'A');
const std::string kFieldHex(128, 'B');
// A complete key file of three lines, with the maintain value left empty. It is built from the two
// constants above, which must stay ahead of it because they are initialised in order.
const std::string kGoodKeyFile = "db=" + kDbHex + "\nfield=" + kFieldHex + "\nmaintain=\n";

// The inner block closes the stream, so the content is on file before the mode is set. chmod gives
// the exact mode whatever the umask is. The ASSERT leaves only this helper: a failure is recorded,
// but the calling test goes on.
void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0600)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
}

// Gives an empty text when nothing can be read, as for a missing path or a folder.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Uses lstat, so a link counts as existing even when its target does not.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The reason an open with the installation's key gives, "" when it opened.
std::string OpenFailure(const std::string& path, int* code = nullptr)
{
    // The connection is local to the try block, so it is gone on both ways out and callers can
    // inspect, move or remove the file afterwards. The code is written only on failure; callers
    // start it at 0.
    try {
        CSQLite3Conn conn;
        conn.Open(path, true, std::string());
        return std::string();
    } catch (const CSQlite3Error& e) {
        if (code)
            *code = e.GetErrorCode();
        return e.GetErrorMessage();
    }
}

// Gives each case a temporary home without key settings from the environment. The module finds its
// key file through the executable folder, so UseFolder, which sets that folder, has to run before
// anything asks for a key.
class KeyFileTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        ::unsetenv("DOORWARD_DB_KEY");
        ::unsetenv("DOORWARD_FIELD_KEY");
        ::unsetenv("DOORWARD_MAINTAIN_SECRET");
        Rowvault::Testing::Reset();
    }
    void TearDown() override
    {
        // Undoes SetExeDir, so the next case does not look for its keys in a folder that is gone.
        Keel::Testing::ResetUtilHooks();
        Rowvault::Testing::Reset();
    }
    // A data folder of its own for one case, the module's executable folder while it is used.
    std::string UseFolder(const std::string& name)
    {
        // The trailing slash is part of the result; the cases append file names to it directly.
        const std::string dir = m_home.PathUtf8() + name + "/";
        EXPECT_EQ(0, ::mkdir(dir.c_str(), 0700));
        Keel::Testing::SetExeDir(dir);
        return dir;
    }
};

// Spoils the key file in one way per row and then asks everything that depends on it: the check,
// both keys, field coding, opening a database and the start-up preparation. All must refuse, and
// nothing may be created or replaced on the way.
TEST_F(KeyFileTest, AKeyFileThatCannotBeUsedIsRefusedWithItsOwnReasonAndNeverMeansPlain)
{
    struct Row {
        const char* name;
        // Receives the path and not the content, so that a row can also put a folder there or
        // choose the file mode.
        std::function<void(const std::string& keyFile)> make;
        const char* expected;
    };
    const Row rows[] = {
        {"empty", [](const std::string& p) { WriteFile(p, ""); }, "is damaged: it is empty"},
        {"garbage", [](const std::string& p) { WriteFile(p, std::string("\x01\xff\x7fnot keys at all\n", 18)); },
         "line 1 is not a setting of the key file"},
        {"folder", [](const std::string& p) { ASSERT_EQ(0, ::mkdir(p.c_str(), 0700)); }, "is a folder, not a key file"},
        {"bad field line", [](const std::string& p) { WriteFile(p, "db=" + kDbHex + "\nfield=XYZ\n"); },
         "line 2 (field) is not a key of 128 hex digits"},
        {"short database key", [](const std::string& p) { WriteFile(p, "db=ABCD\nfield=" + kFieldHex + "\n"); },
         "line 1 (db) is not a key of 64 hex digits or \"none\""},
        {"empty database key", [](const std::string& p) { WriteFile(p, "db=\nfield=" + kFieldHex + "\n"); },
         "line 1 (db) is not a key"},
        {"unknown line", [](const std::string& p) { WriteFile(p, kGoodKeyFile + "colour=blue\n"); },
         "line 4 is not a setting of the key file"},
        {"database key twice", [](const std::string& p) { WriteFile(p, kGoodKeyFile + "db=" + kDbHex + "\n"); },
         "line 4 sets db a second time"},
        {"no field line", [](const std::string& p) { WriteFile(p, "db=" + kDbHex + "\n"); }, "it has no field line"},
        {"readable by others", [](const std::string& p) { WriteFile(p, kGoodKeyFile, 0644); }, "(mode 0644)"},
        {"writable by the group", [](const std::string& p) { WriteFile(p, kGoodKeyFile, 0620); }, "(mode 0620)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The distance from the start of the array is the row's index, which gives folders case-0
        // to case-10. A folder per row keeps the result of one row from reaching the next.
        const std::string dir = UseFolder(std::string("case-") + std::to_string(&row - rows));
        const std::string keyFile = dir + "doorward.keys";
        row.make(keyFile);
        const std::string before = ReadFile(keyFile);

        std::string reason;
        EXPECT_FALSE(Keel::Secrets::CheckKeys(reason));
        EXPECT_NE(std::string::npos, reason.find(keyFile)) << reason;
        EXPECT_NE(std::string::npos, reason.find(row.expected)) << reason;
        // Only the two rows about file modes have " by " in their names. For these the message
        // must also give the command that puts the mode right, so a new row's name should avoid
        // that word unless it is about modes.
        if (std::string(row.name).find(" by ") != std::string::npos) {
            EXPECT_NE(std::string::npos, reason.find("chmod 600 " + keyFile)) << reason;
        }

        std::string key = "unchanged";
        // The false result is what separates a bad key file from db=none, which returns true with
        // an empty key. A caller that looked only at the key could take the one for the other and
        // write plain files.
        EXPECT_FALSE(Keel::Secrets::DatabaseKey(key, reason));
        EXPECT_TRUE(Keel::Secrets::GetFieldKey().empty());
        std::string coded;
        // With no field key, coding has to fail outright; it must not code with an empty key.
        EXPECT_FALSE(Keel::Encrypt::Base64AndAESEncode(coded, "0123456789"));

        // No database is opened, or created, without the key.
        int code = 0;
        const std::string failure = OpenFailure(dir + "Doorward", &code);
        // SQLITE_AUTH marks an open refused for want of a usable key, as opposed to a file that
        // the engine could not read.
        EXPECT_EQ(SQLITE_AUTH, code);
        EXPECT_NE(std::string::npos, failure.find(keyFile)) << failure;
        EXPECT_EQ(std::string::npos, failure.find(kEngineKeyText));
        EXPECT_FALSE(Exists(dir + "Doorward"));
        // The key file is never replaced.
        EXPECT_EQ(before, ReadFile(keyFile));
        EXPECT_FALSE(Viewhub::PrepareDataFolderFiles(dir, reason));
    }
}

// An empty folder gets a key file of its own, and the database made with it is not readable as
// plain SQLite. Plain files come only from a key file that says db=none.
TEST_F(KeyFileTest, AFreshFolderGetsARawKeyAndPlainFilesOnlyBySetting)
{
    const std::string dir = UseFolder("fresh");
    std::string reason, key;
    // Nothing has been written to this folder yet, so it is this check that creates the key file
    // read below.
    ASSERT_TRUE(Keel::Secrets::CheckKeys(reason)) << reason;
    struct stat st;
    ASSERT_EQ(0, ::stat((dir + "doorward.keys").c_str(), &st));
    // The mask keeps the permission bits and drops the file type, so the comparison is with the
    // exact mode.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    ASSERT_TRUE(Keel::Secrets::DatabaseKey(key, reason));
    // The raw form: x' and 64 hex digits and ', which the engine uses without stretching.
    ASSERT_EQ(67u, key.size());
    EXPECT_EQ("x'", key.substr(0, 2));
    EXPECT_EQ('\'', key.back());
    {
        CSQLite3Conn conn;
        conn.Open(dir + "Doorward", true, std::string());
        // Creating a table makes the engine write its first page; without a write there would be
        // no header to examine. The block closes the connection before the file is read.
        conn.Execute("CREATE TABLE t(v)");
    }
    EXPECT_FALSE(Viewhub::IsPlainSQLiteFile(dir + "Doorward"));
    EXPECT_EQ("", OpenFailure(dir + "Doorward"));

    const std::string plainDir = UseFolder("plain");
    // A comment line is allowed and the maintain line may be left out, while a missing field line
    // is an error in the case above.
    WriteFile(plainDir + "doorward.keys", "# plain files, asked for\ndb=none\nfield=" + kFieldHex + "\n");
    ASSERT_TRUE(Keel::Secrets::DatabaseKey(key, reason)) << reason;
    EXPECT_EQ("", key);
    {
        CSQLite3Conn conn;
        conn.Open(plainDir + "Doorward", true, std::string());
        conn.Execute("CREATE TABLE t(v)");
    }
    EXPECT_TRUE(Viewhub::IsPlainSQLiteFile(plainDir + "Doorward"));
}

// Keys that were already in use must not live on in memory once their file is gone or different.
// The case removes the file, replaces it and restores it, and asks for coding and opening at each
// stage where the answer matters.
TEST_F(KeyFileTest, AKeyFileRemovedOrChangedWhileRunningStopsAllCodingUntilItIsBack)
{
    const std::string dir = UseFolder("running");
    const std::string keyFile = dir + "doorward.keys";
    WriteFile(keyFile, kGoodKeyFile);
    {
        CSQLite3Conn conn;
        conn.Open(dir + "Doorward", true, std::string());
        conn.Execute("CREATE TABLE t(v); INSERT INTO t VALUES('kept')");
    }
    std::string coded;
    // Coded while the key file is in place; the same text must fail to decode without the file and
    // decode again once it is back.
    ASSERT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, "555-0100"));

    ASSERT_EQ(0, ::unlink(keyFile.c_str()));
    std::string again, plain;
    EXPECT_FALSE(Keel::Encrypt::Base64AndAESEncode(again, "555-0100"));
    EXPECT_FALSE(Keel::Encrypt::AESBase64Decode(plain, coded));
    int code = 0;
    const std::string failure = OpenFailure(dir + "Doorward", &code);
    EXPECT_EQ(SQLITE_AUTH, code);
    EXPECT_NE(std::string::npos, failure.find(keyFile + " was removed while the module runs")) << failure;
    // The vanished file is not made anew: that would key new files with other keys.
    EXPECT_FALSE(Exists(keyFile));
    std::string reason;
    EXPECT_FALSE(Keel::Secrets::CheckKeys(reason));

    // Other keys in its place are refused as well.
    WriteFile(keyFile, "db=" + std::string(64, 'C') + "\nfield=" + kFieldHex + "\n");
    // This file is well formed and differs only in the database key, C digits in place of A. The
    // refusal therefore comes from comparing it with the keys used before, not from reading the
    // file.
    EXPECT_FALSE(Keel::Secrets::CheckKeys(reason));
    EXPECT_NE(std::string::npos, reason.find("holds other keys")) << reason;

    // Back as it was: everything reads again, nothing was lost.
    ASSERT_EQ(0, ::unlink(keyFile.c_str()));
    // The file is a new one with the old content, so it is the keys that count and not the
    // identity of the file.
    WriteFile(keyFile, kGoodKeyFile);
    EXPECT_TRUE(Keel::Secrets::CheckKeys(reason)) << reason;
    EXPECT_TRUE(Keel::Encrypt::AESBase64Decode(plain, coded));
    EXPECT_EQ("555-0100", plain);
    CSQLite3Conn conn;
    conn.Open(dir + "Doorward", true, std::string());
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t", rs);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ("kept", rs.GetString(0));
}

// The same 64 digits make two different keys: passed as a passphrase they are stretched, in the
// raw form x'...' they are used as they are. A file made the first way therefore does not open
// with the installation's key until it has been rewritten.
TEST_F(KeyFileTest, AFileKeyedTheEarlierWayIsMovedToTheRawKeyAllOrNothing)
{
    const std::string dir = UseFolder("legacy");
    WriteFile(dir + "doorward.keys", kGoodKeyFile);
    const std::string live = dir + "Doorward";
    auto makeLegacy = [&] {
        ::unlink(live.c_str());
        CSQLite3Conn conn;
        conn.Open(live, true, kDbHex); // the hex text as a passphrase
        conn.Execute("CREATE TABLE t(v); INSERT INTO t VALUES('kept')");
    };
    makeLegacy();
    // Confirms the starting point: if the old file opened already, the move below would prove
    // nothing.
    EXPECT_FALSE(OpenFailure(live).empty());

    // A rewrite that fails leaves the file as it was.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Open, ".part", SQLITE_FULL);
    std::string reason;
    // The rewrite goes into a .part file beside the database. The failure set up above strikes
    // when that file is opened, standing in for a full disk, so the live file has not been
    // touched.
    EXPECT_FALSE(Viewhub::PrepareModuleDB(live, reason));
    EXPECT_NE(std::string::npos, reason.find(live + " could not be moved to the raw key and is kept as it was: the "
                                                    "disk holding "))
        << reason;
    EXPECT_NE(std::string::npos, reason.find("is full; free some space")) << reason;
    Rowvault::Testing::ClearFailures();
    // A failed attempt must not leave its half-made file behind.
    EXPECT_FALSE(Exists(live + ".part"));
    {
        CSQLite3Conn conn;
        // Still opening with the passphrase shows that the file was not changed.
        EXPECT_NO_THROW(conn.Open(live, true, kDbHex));
    }

    ASSERT_TRUE(Viewhub::PrepareModuleDB(live, reason)) << reason;
    EXPECT_EQ("", OpenFailure(live));
    CSQLite3Conn conn;
    conn.Open(live, true, std::string());
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t", rs);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ("kept", rs.GetString(0));
    // Closed by hand because the connection would otherwise stay open to the end of the case,
    // while the next call works on the same file.
    conn.Close();
    // Once moved, a second start has nothing to do.
    EXPECT_TRUE(Viewhub::PrepareModuleDB(live, reason));
}

// Each row produces a real failure to open, then hands the path, the code and the engine's text to
// ClassifyDBFailure. The result must have the right kind and a text that explains the cause.
TEST_F(KeyFileTest, OpenFailuresNameTheFileAndTheCause)
{
    struct Row {
        const char* name;
        // Returns the path because the database is not always directly in the case's folder; two
        // rows place it in a subfolder.
        std::function<std::string(const std::string& dir)> make; // the path to open
        EDBFailure kind;
        const char* expected;
        bool needsPermissions = false; // permission bits do not stop root
    };
    const Row rows[] = {
        {"a folder in its place",
         [](const std::string& d) {
             ::mkdir((d + "Doorward").c_str(), 0700);
             return d + "Doorward";
         },
         EDBFailure::NotAFile, "is a folder, not a database file"},
        {"cut off",
         [](const std::string& d) {
             // 100 bytes are less than the smallest SQLite page of 512, so the file is reported as
             // cut off and not as keyed differently.
             WriteFile(d + "Doorward", std::string(100, 'x'));
             return d + "Doorward";
         },
         EDBFailure::Truncated, "is cut off"},
        {"random bytes",
         [](const std::string& d) {
             // Long enough for a whole page, so the length no longer gives the fault away. The
             // formula makes the same noise on every run: the first bytes are 7, 138 and 13.
             std::string bytes(4096, '\0');
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
             WriteFile(d + "Doorward", bytes);
             return d + "Doorward";
         },
         EDBFailure::OtherKey, "keyed with another key"},
        {"another installation's key",
         [](const std::string& d) {
             CSQLite3Conn conn;
             // A correct raw key, only not this installation's. Without the key such a file looks
             // like noise, which is why this row and the one before share a kind.
             conn.Open(d + "Doorward", true, "x'" + std::string(64, 'D') + "'");
             conn.Execute("CREATE TABLE t(v)");
             return d + "Doorward";
         },
         EDBFailure::OtherKey, "needs that installation's key file"},
        {"the data folder is a file",
         [](const std::string& d) {
             // An ordinary file takes the place of the folder, so the path to the database leads
             // through something that cannot be entered.
             WriteFile(d + "data", "not a folder");
             return d + "data/Doorward";
         },
         EDBFailure::FolderMissing, "is a file, not a folder"},
        {"the data folder is not writable",
         [](const std::string& d) {
             ::mkdir((d + "ro").c_str(), 0500);
             // Mode 0500 lets the owner list and enter the folder but create nothing in it, so the
             // new database cannot be made there.
             return d + "ro/Doorward";
         },
         EDBFailure::NotWritable, "is not writable", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Root is not held back by permission bits, so the open would succeed; only this row is
        // skipped and the others still run.
        if (row.needsPermissions && ::geteuid() == 0)
            continue;
        const std::string dir = UseFolder(std::string("open-") + std::to_string(&row - rows));
        WriteFile(dir + "doorward.keys", kGoodKeyFile);
        const std::string path = row.make(dir);
        int code = 0;
        const std::string engine = OpenFailure(path, &code);
        ASSERT_FALSE(engine.empty());
        const Viewhub::CDBFailure failure = Viewhub::ClassifyDBFailure(path, code, engine);
        EXPECT_EQ(static_cast<int>(row.kind), static_cast<int>(failure.kind)) << failure.text;
        EXPECT_NE(std::string::npos, failure.text.find(row.expected)) << failure.text;
        EXPECT_EQ(std::string::npos, failure.text.find(kEngineKeyText)) << failure.text;
    }
    // A full disk says so, whatever file it hit.
    const std::string dir = UseFolder("full");
    // Called directly with a made-up failure, so no disk has to be filled and the file need not
    // exist.
    const Viewhub::CDBFailure full =
        Viewhub::ClassifyDBFailure(dir + "Doorward", SQLITE_FULL, "database or disk is full");
    EXPECT_EQ(static_cast<int>(EDBFailure::DiskFull), static_cast<int>(full.kind));
    EXPECT_NE(std::string::npos, full.text.find("is full; free some space")) << full.text;

    // A link in the database's place is refused before anything opens through it.
    const std::string linked = UseFolder("linked");
    WriteFile(linked + "doorward.keys", kGoodKeyFile);
    {
        CSQLite3Conn conn;
        conn.Open(linked + "elsewhere", true, std::string());
        conn.Execute("CREATE TABLE t(v)");
    }
    // The target is a sound database with the right key, so the link itself is the only thing left
    // to refuse.
    ASSERT_EQ(0, ::symlink((linked + "elsewhere").c_str(), (linked + "Doorward").c_str()));
    std::string reason;
    EXPECT_FALSE(Viewhub::PrepareModuleDB(linked + "Doorward", reason));
    EXPECT_NE(std::string::npos, reason.find("is a link, not a database file")) << reason;
}

// A missing key file is made anew only where no keyed database depends on it. New keys here could
// not open the existing file, so the start has to stop and say which database is affected.
TEST_F(KeyFileTest, AMissingKeyFileBesideAKeyedDatabaseIsRefusedNotMadeAnew)
{
    const std::string dir = UseFolder("lost");
    WriteFile(dir + "doorward.keys", kGoodKeyFile);
    {
        CSQLite3Conn conn;
        conn.Open(dir + "Doorward", true, std::string());
        conn.Execute("CREATE TABLE t(v)");
    }
    // A later start in another folder name sees the same files without the key file.
    const std::string moved = m_home.PathUtf8() + "lost-again/";
    // The rename gives the folder a path the module has not used yet. Under the old path the
    // missing file would count as removed while running, which is another case with another
    // message.
    ASSERT_EQ(0, ::rename(dir.c_str(), moved.c_str()));
    ASSERT_EQ(0, ::unlink((moved + "doorward.keys").c_str()));
    Keel::Testing::SetExeDir(moved);
    std::string reason;
    EXPECT_FALSE(Viewhub::PrepareDataFolderFiles(moved, reason));
    EXPECT_NE(std::string::npos, reason.find("is missing, but the database " + moved + "Doorward is keyed")) << reason;
    EXPECT_FALSE(Exists(moved + "doorward.keys"));
}

// Both holders live in one process, so the lock has to tell objects apart and not only processes;
// the process named in the refusal is the test itself. Releasing the first lets the second in.
TEST(DataFolderLockTest, OneHolderPerFolderAndTheSecondIsToldWho)
{
    DoorwardTest::CTempHome home;
    const std::string dir = home.PathUtf8();
    Keel::CDataFolderLock first, second;
    std::string reason;
    ASSERT_TRUE(first.Acquire(dir, reason)) << reason;
    EXPECT_FALSE(second.Acquire(dir, reason));
    EXPECT_NE(std::string::npos, reason.find("the data folder is in use by process " + std::to_string(::getpid())))
        << reason;
    first.Release();
    EXPECT_TRUE(second.Acquire(dir, reason)) << reason;

    Keel::CDataFolderLock third;
    const std::string file = dir + "plain-file";
    WriteFile(file, "x");
    // The second lock still holds the folder, but these two paths are different ones, so the
    // refusals are about the paths alone. A missing folder is reported and not created.
    EXPECT_FALSE(third.Acquire(file, reason));
    EXPECT_NE(std::string::npos, reason.find("is a file, not a folder")) << reason;
    EXPECT_FALSE(third.Acquire(dir + "missing/", reason));
    EXPECT_NE(std::string::npos, reason.find("does not exist")) << reason;
}

} // namespace
