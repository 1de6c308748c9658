#include "DBTestUtil.h"

#include "logical/Database/DBParser.h"
#include "logical/Database/DBVersion.h"

#include "Keel/TestingCore.h"
#include "Viewhub/DBParser.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Doorward::CDBParser;
using Doorward::CDBVersion;
using DoorwardTest::CDBKeys;

TEST(DBVersionTest, ReadsTextAsFourParts)
{
    struct Row {
        const char* text;
        const char* expected;
        bool valid;
        bool parses; // the strict reading stored versions get
    };
    const Row rows[] = {
        {"2.7.1.0", "2.7.1.0", true, true},
        {"2..7.1.0", "2.7.1.0", true, true},
        {".2.7.1.0.", "2.7.1.0", true, true},
        {"2.7.1", "0.0.0.0", false, false},
        {"3.0", "0.0.0.0", false, false},
        {"2.7.1.0.5", "0.0.0.0", false, false},
        {"2.x.1.0", "2.0.1.0", true, false},
        {"2.-1.1.0", "2.0.1.0", true, false},
        {"65535.0.0.1", "65535.0.0.1", true, true},
        {"65536.1.1.1", "0.1.1.1", true, false},
        {"99999.0.0.0", "0.0.0.0", false, false},
        {"latest", "0.0.0.0", false, false},
        {"", "0.0.0.0", false, false},
        {"0.0.0.0", "0.0.0.0", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const CDBVersion version{std::string(row.text)};
        EXPECT_EQ(row.expected, version.ToString());
        EXPECT_EQ(row.valid, version.IsValid());
        CDBVersion parsed(1, 1, 1, 1);
        EXPECT_EQ(row.parses, CDBVersion::Parse(row.text, parsed));
        EXPECT_EQ(row.parses ? std::string(row.expected) : std::string("0.0.0.0"), parsed.ToString());
    }
    EXPECT_EQ("0.0.0.0", CDBVersion().ToString());
    EXPECT_EQ(2, CDBVersion(std::string("2.7.1.0")).GetMajor());
    EXPECT_EQ(7, CDBVersion(std::string("2.7.1.0")).GetMinor());
    EXPECT_EQ(1, CDBVersion(std::string("2.7.1.0")).GetRevision());
    EXPECT_EQ(9, CDBVersion(std::string("2.7.1.9")).GetBuild());
}

TEST(DBVersionTest, ComparesPartByPartAsNumbers)
{
    struct Row {
        const char* left;
        const char* right;
        int order; // -1 left is older, 0 equal, 1 left is newer
    };
    const Row rows[] = {
        {"2.6.0.2", "2.7.1.0", -1}, {"2.7.1.0", "2.7.1.1", -1}, {"10.0.0.0", "9.9.9.9", 1},
        {"2.7.1.0", "2..7.1.0", 0}, {"0.0.0.0", "0.0.0.1", -1}, {"3.0.0.0", "2.65535.65535.65535", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " vs " + row.right);
        const CDBVersion a{std::string(row.left)};
        const CDBVersion b{std::string(row.right)};
        // All six operators are derived from the one order value, so they cannot disagree with
        // each other unnoticed. For -1, for example, !=, < and <= must hold and the other three
        // must not.
        EXPECT_EQ(row.order == 0, a == b);
        EXPECT_EQ(row.order != 0, a != b);
        EXPECT_EQ(row.order < 0, a < b);
        EXPECT_EQ(row.order <= 0, a <= b);
        EXPECT_EQ(row.order > 0, a > b);
        EXPECT_EQ(row.order >= 0, a >= b);
    }
}

class DBParserTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Path(const std::string& name) const { return m_home.PathUtf8() + name; }
};

TEST_F(DBParserTest, CheckEncryptedTellsPlainKeyedAndUnreadableApart)
{
    CDBKeys keys("module-key", "");
    DoorwardTest::MakeDB(Path("plain"), "", "Doorward", "2.7.1.0");
    DoorwardTest::MakeDB(Path("keyed"), "some-key", "Doorward", "2.7.1.0");
    // A file whose first page is damaged after its header: the engine reports it damaged,
    // which is not the "needs a key" answer.
    DoorwardTest::MakeDB(Path("broken"), "", "Doorward", "2.7.1.0");
    QByteArray bytes = DoorwardTest::Bytes(Path("broken"));
    // Guards the writes below, which reach index 111.
    ASSERT_GT(bytes.size(), 200);
    // An SQLite file starts with a 100 byte header, followed by the header of the first page.
    // Overwriting bytes 100 to 111 damages that page and leaves the file recognisable as a
    // database.
    for (int i = 100; i < 112; ++i)
        bytes[i] = '\xff';
    DoorwardTest::WriteFile(Path("broken"), bytes);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("folder"))));

    struct Row {
        const char* name;
        int expected;
    };
    // 0 means plain, 1 means a key is needed and -1 means the file cannot be judged. Keeping the
    // last apart from 1 matters, as a damaged file must not be taken for an encrypted one.
    const Row rows[] = {{"plain", 0}, {"keyed", 1}, {"broken", -1}, {"folder", -1}, {"missing", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, CDBParser::CheckEncrypted(Path(row.name)));
        EXPECT_EQ(row.expected, Viewhub::CDBParser::IsDBEncrypt(Path(row.name)));
    }
    // Probing never leaves a file behind.
    EXPECT_FALSE(DoorwardTest::Exists(Path("missing")));
}

TEST_F(DBParserTest, ReadsNameAndVersionWithTheKeyRules)
{
    CDBKeys keys("module-key", "");
    DoorwardTest::MakeDB(Path("static"), "module-key", "Doorward", "2.6.0.2");
    DoorwardTest::MakeDB(Path("other"), "other-key", "VideoIntercom", "2.6.2.0");
    DoorwardTest::MakeDB(Path("plain"), "", "AccessCCDB", "2.7.0.3");

    struct Row {
        const char* name;
        bool flag;
        const char* key;
        const char* version;
    };
    const Row rows[] = {
        {"static", true, "", "2.6.0.2"}, {"other", true, "other-key", "2.6.2.0"}, {"other", true, "", "0.0.0.0"},
        {"plain", false, "", "2.7.0.3"}, {"plain", true, "", "0.0.0.0"},          {"missing", true, "", "0.0.0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.flag ? " keyed " : " plain ") + row.key);
        EXPECT_EQ(row.version, CDBParser::GetVersion(Path(row.name), row.flag, row.key).ToString());
        EXPECT_EQ(row.version, Viewhub::CDBParser::GetVersion(Path(row.name), row.flag, row.key).ToString());
    }
    EXPECT_EQ("Doorward", CDBParser::GetDBName(Path("static")));
    // GetDBName takes no key, so a file keyed with anything but the module's key yields an empty
    // name.
    EXPECT_EQ("", CDBParser::GetDBName(Path("other")));
    EXPECT_FALSE(DoorwardTest::Exists(Path("missing")));
}

TEST_F(DBParserTest, LogsAnUnreadableFileAndAMissingRowOnTheModuleLogger)
{
    // With an empty module key the keyed reading below opens this plain file, so it gets as far as
    // the missing version row and does not stop at the key.
    CDBKeys keys("", "");
    DoorwardTest::MakeDB(Path("norow"), "", "Doorward", "2.7.1.0", "DELETE FROM Unit");
    DoorwardTest::WriteFile(Path("junk"), QByteArray(4096, 'j'));

    // The capture starts after the files are made, so the two entries expected below come from the
    // two calls that follow.
    Keel::Testing::LogCapture capture;
    EXPECT_FALSE(CDBParser::GetVersion(Path("norow"), true, "").IsValid());
    EXPECT_EQ("", CDBParser::GetDBName(Path("junk")));
    const auto entries = capture.Entries();
    // An ASSERT is needed here because the lines below index both entries.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("ACC", entries[0].logger);
    EXPECT_EQ(Keel::details::LogLevel::Error, entries[0].level);
    EXPECT_EQ("no datas in Unit table.", entries[0].text);
    EXPECT_EQ("ACC", entries[1].logger);
    EXPECT_EQ("Failed to open db: " + Path("junk") + ", errmsg : file is encrypted or is not a database.",
              entries[1].text);
}

} // namespace
