/*
 * Exercises Viewhub::ChangeDbPasswd, which re-keys a file in place, and Viewhub::CopyAndEncryptDB,
 * which writes a keyed or plain copy over a destination. Each result is reopened with the expected
 * key and its rows compared, including a binary column. Failures are forced in the export and
 * attach steps, after which both files must be unchanged byte for byte and no extra file may
 * remain.
 */
#include "DBTestUtil.h"

#include "Rowvault/Testing.h"
#include "Viewhub/DBCrypt.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using DoorwardTest::CDBKeys;
using DoorwardTest::MakeDB;

// quote() turns the blob into text, here X'0001FF'. Its leading zero byte would otherwise risk
// ending the value early when read as a string.
const char kRows[] = "SELECT HolderID, quote(FaceImage) FROM FaceTable";

class DBCryptTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Path(const std::string& name) const { return m_home.PathUtf8() + name; }
    void MakeFace(const std::string& path, const std::string& key)
    {
        MakeDB(path, key, "FaceTable20261201120000", "2.6.2.0",
               "INSERT INTO FaceTable (HolderID, FaceImage) VALUES ('holder', x'0001FF')");
    }
};

TEST_F(DBCryptTest, CopiesAndReKeysBetweenEveryPairOfKeys)
{
    CDBKeys keys("static-key", "");
    const std::vector<std::string> expected = {"holder|X'0001FF'"};
    struct Row {
        const char* from;
        const char* to;
    };
    const Row rows[] = {{"", ""}, {"", "new"}, {"old", ""}, {"old", "new"}, {"same", "same"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.from + "' -> '" + row.to + "'");
        QFile::remove(QString::fromStdString(Path("src")));
        QFile::remove(QString::fromStdString(Path("dst")));
        MakeFace(Path("src"), row.from);

        EXPECT_TRUE(Viewhub::ChangeDbPasswd(row.from, row.to, Path("src")));
        EXPECT_EQ(expected, DoorwardTest::RowsOf(Path("src"), row.to, kRows));
        // The file opens without a key exactly when the new key is empty, so re-keying to ""
        // really gives a plain file.
        EXPECT_EQ(std::string(row.to).empty(), DoorwardTest::OpensWith(Path("src"), ""));

        // The copy reads a plain source, or one keyed with the installation's key.
        MakeFace(Path("dst"), "other");
        // The source is brought to the installation's key first, since CopyAndEncryptDB is given
        // no key for it. With row.to left as "new" the copy could not open it.
        ASSERT_TRUE(Viewhub::ChangeDbPasswd(row.to, "static-key", Path("src")));
        const std::string key = row.to;
        // The length is passed separately; an empty key has length 0 and produces a plain copy.
        EXPECT_TRUE(Viewhub::CopyAndEncryptDB(key.data(), static_cast<int>(key.size()), Path("src"), Path("dst")));
        EXPECT_EQ(expected, DoorwardTest::RowsOf(Path("dst"), key, kRows));
    }
    EXPECT_TRUE(DoorwardTest::FilesIn(m_home.PathUtf8()) == (std::vector<std::string>{"dst", "src"}));
}

TEST_F(DBCryptTest, AFailedRewriteLeavesTheDestinationAsItWas)
{
    CDBKeys keys("", "");
    MakeFace(Path("src"), "");
    MakeFace(Path("dst"), "dst-key");
    const QByteArray src = DoorwardTest::Bytes(Path("src"));
    const QByteArray dst = DoorwardTest::Bytes(Path("dst"));

    struct Row {
        const char* name;
        const char* failing;
    };
    const Row rows[] = {{"export", "sqlcipher_export"}, {"attach", "ATTACH DATABASE"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, row.failing, SQLITE_FULL);
        EXPECT_FALSE(Viewhub::CopyAndEncryptDB("k", 1, Path("src"), Path("dst")));
        // The failure is armed again because each of the two calls needs to meet one of its own.
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, row.failing, SQLITE_FULL);
        EXPECT_FALSE(Viewhub::ChangeDbPasswd("", "k", Path("src")));
        EXPECT_EQ(src, DoorwardTest::Bytes(Path("src")));
        EXPECT_EQ(dst, DoorwardTest::Bytes(Path("dst")));
    }
    // These fail without any forced error: the first because the key does not open the file, the
    // second because there is no source.
    EXPECT_FALSE(Viewhub::ChangeDbPasswd("wrong", "k", Path("dst")));
    EXPECT_FALSE(Viewhub::CopyAndEncryptDB("k", 1, Path("missing"), Path("dst")));
    EXPECT_EQ(dst, DoorwardTest::Bytes(Path("dst")));
    // The list also shows that trying to copy from "missing" did not create a file of that name.
    EXPECT_TRUE(DoorwardTest::FilesIn(m_home.PathUtf8()) == (std::vector<std::string>{"dst", "src"}));
}

} // namespace
