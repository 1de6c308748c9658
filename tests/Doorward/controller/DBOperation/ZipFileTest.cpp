/*
 * Packs and unpacks archives in a temporary home and compares the returned code, where 1 is
 * success, with the files left on disk. Archives come from CompressFilesToZip itself, from
 * MakeRaw, which lets minizip store arbitrary entry names, or from MakeLying, whose headers
 * disagree with the data. Table-driven tests empty their target folder before each row, so one
 * row's files can't count for the next. The free-space figure can be overridden by a test and is
 * given back to the real disk in TearDown.
 */
#include "logical/Auxiliary/ZipFile.h"

#include "LyingZip.h"
#include "TempHome.h"
#include "Win32/DiskSpace.h"

#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

class ZipFileTest : public DoorwardTest::CTempHomeTest {
protected:
    // The name is appended with no separator, so it lands inside the home only because the home
    // path brings its own.
    std::string P(const std::string& name) const { return m_home.PathUtf8() + name; }
    void Put(const std::string& name, const QByteArray& bytes)
    {
        // QFile::open creates no folders, so the parents of a name such as "a/x.db" are made
        // first.
        QDir().mkpath(QFileInfo(QString::fromStdString(P(name))).path());
        QFile f(QString::fromStdString(P(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An archive with the given raw entry names and contents, as any tool could write it.
    void MakeRaw(const std::string& path, const std::vector<std::pair<std::string, QByteArray>>& entries)
    {
        // APPEND_STATUS_CREATE starts the archive afresh, so a table test can write the same path
        // for each row.
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, zip);
        for (const auto& e : entries) {
            zip_fileinfo info{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0));
            // An entry without content is opened and closed with nothing written; "g/" becomes a
            // folder entry this way.
            if (!e.second.isEmpty()) {
                ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, e.second.constData(), e.second.size()));
            }
            // Closing an entry writes its CRC and sizes back into the local header, where
            // BadCrcLeavesNothingExtracted changes them.
            ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
        }
        ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
    }
    // Lists a folder depth first, by name, with a slash after folders: d/e/f.txt beside g/ gives
    // "d/", "d/e/", "d/e/f.txt", "g/". A folder that doesn't exist gives the same empty list as an
    // empty one.
    QStringList Tree(const std::string& folder) const
    {
        QStringList names;
        const QString root = QString::fromStdString(folder);
        // The lambda calls itself, which needs a named std::function captured by reference.
        std::function<void(const QString&)> walk = [&](const QString& dir) {
            for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
                names << QDir(root).relativeFilePath(fi.filePath()) + (fi.isDir() ? "/" : "");
                if (fi.isDir())
                    walk(fi.filePath());
            }
        };
        walk(root);
        return names;
    }
    // `declared` is the uncompressed size the headers state, whatever the length of `data`; the
    // stored CRC is computed over `crcOf`, so size and checksum can be falsified separately.
    void MakeLying(const std::string& path, const std::string& name, const QByteArray& data, uint64_t declared,
                   const QByteArray& crcOf, int method = Z_DEFLATED)
    {
        ASSERT_TRUE(DoorwardTest::WriteLyingZip(path, name, data, declared, crcOf, method));
    }
    // QFileInfo gives 0 for a missing file, so a comparison with a non-zero size also proves that
    // the file is there.
    qint64 SizeOf(const std::string& name) const { return QFileInfo(QString::fromStdString(P(name))).size(); }
    // Runs even when an ASSERT has left the test early, so an overridden figure does not reach the
    // next test.
    void TearDown() override { Win32::Testing::SetFreeBytesOverride(-1); }
};

} // namespace

// An empty list gives 100, a missing source 101 and a target in a folder that doesn't exist 102.
// The missing source comes second, after one that could be packed, so the check that out.zip is
// absent also covers an archive already begun.
TEST_F(ZipFileTest, CompressionCodesAndNoArchiveAfterFailure)
{
    Put("a/x.db", "one");
    Put("b/x.db", "two");
    EXPECT_EQ(100u, CompressFilesToZip(P("out.zip"), {}, -1, ""));
    EXPECT_EQ(101u, CompressFilesToZip(P("out.zip"), {P("a/x.db"), P("missing")}, -1, ""));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(P("out.zip"))));
    EXPECT_EQ(102u, CompressFilesToZip(P("no/such/folder/out.zip"), {P("a/x.db")}, -1, ""));

    ASSERT_EQ(1u, CompressFilesToZip(P("out.zip"), {P("a/x.db"), P("b/x.db")}, -1, ""));
    // Both keep their base name; the second overwrites the first on extraction.
    ASSERT_EQ(1u, ExtractZipFile(P("out"), P("x"), "")) << "the suffix is tried";
    EXPECT_EQ(QStringList{"x.db"}, Tree(P("x")));
    QFile f(QString::fromStdString(P("x/x.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("two"), f.readAll());
}

// A password is refused with 104 instead of being ignored, so nobody gets a plain archive
// believing it is protected. The same file without a password then packs and unpacks at its full
// size.
TEST_F(ZipFileTest, NoEncryptedArchiveIsWritten)
{
    Put("s.db", QByteArray(20000, 's'));
    EXPECT_EQ(104u, CompressFilesToZip(P("p.zip"), {P("s.db")}, 6, "secret"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(P("p.zip"))));
    ASSERT_EQ(1u, CompressFilesToZip(P("p.zip"), {P("s.db")}, 6, ""));
    ASSERT_EQ(1u, ExtractZipFile(P("p.zip"), P("right"), ""));
    EXPECT_EQ(20000, QFileInfo(QString::fromStdString(P("right/s.db"))).size());
}

TEST_F(ZipFileTest, UnsafeNamesAndBadEntriesLeaveNothing)
{
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, QByteArray>> entries;
        unsigned int code;
        QStringList tree;
    };
    // In the "parent" row a harmless entry precedes the bad one, and the expected tree is still
    // empty. The backslash and drive rows must be refused on systems where those characters are
    // ordinary in file names, too.
    const Row rows[] = {
        {"parent", {{"ok.txt", "1"}, {"../x", "2"}}, 203u, {}},
        {"backslash parent", {{"..\\x", "2"}}, 203u, {}},
        {"absolute", {{"/x", "2"}}, 203u, {}},
        {"drive", {{"C:x", "2"}}, 203u, {}},
        {"nested folders and a folder entry", {{"d/e/f.txt", "1"}, {"g/", ""}}, 1u, {"d/", "d/e/", "d/e/f.txt", "g/"}},
        {"a missing parent is made", {{"p/q.txt", "1"}}, 1u, {"p/", "p/q.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QString::fromStdString(P("t"))).removeRecursively();
        MakeRaw(P("h.zip"), row.entries);
        EXPECT_EQ(row.code, ExtractZipFile(P("h.zip"), P("t"), ""));
        EXPECT_EQ(row.tree, Tree(P("t")));
        // From the target folder t, the entry "../x" would land here.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(P("x"))));
    }
}

TEST_F(ZipFileTest, BadCrcLeavesNothingExtracted)
{
    MakeRaw(P("c.zip"), {{"first.txt", "aaaa"}, {"second.txt", QByteArray(5000, 'b')}});
    QFile zip(QString::fromStdString(P("c.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadWrite));
    QByteArray bytes = zip.readAll();
    // Spoil the stored CRC of the second entry in its local header.
    const int second = bytes.indexOf("second.txt");
    // A local header has 30 fixed bytes before the name, with the CRC at offset 14. The bound
    // keeps the subtraction inside the array and also catches the -1 of a name not found.
    ASSERT_GT(second, 30);
    bytes[second - 30 + 14] = static_cast<char>(bytes[second - 30 + 14] ^ 0x55);
    // The last occurrence of the name is in the central directory, whose records have 46 fixed
    // bytes before the name and the CRC at offset 16.
    const int central = bytes.lastIndexOf("second.txt");
    // The same byte gets the same mask in both places, so the two headers still agree with each
    // other and the mismatch shows up against the unpacked data.
    bytes[central - 46 + 16] = static_cast<char>(bytes[central - 46 + 16] ^ 0x55);
    // readAll left the position at the end; the changed bytes have the old length and replace the
    // file from its start.
    zip.seek(0);
    zip.write(bytes);
    zip.close();
    EXPECT_EQ(203u, ExtractZipFile(P("c.zip"), P("crc"), ""));
    EXPECT_TRUE(Tree(P("crc")).isEmpty()) << "the entries before the bad one are taken back";
}

// Each bound with a case just inside and just outside it; outside, nothing is left.
TEST_F(ZipFileTest, LimitsAndFreeSpaceBoundTheWhole)
{
    // Four entries, the folder included, and 1 + 2 + 3 = 6 bytes: the numbers the rows below are
    // built around.
    MakeRaw(P("many.zip"), {{"1", "a"}, {"2", "bb"}, {"d/", ""}, {"d/3", "ccc"}});
    struct Row {
        const char* name;
        uint64_t maxEntries = 10;
        uint64_t maxBytes = 100;
        int64_t free = -1; // -1: the real disk
        uint64_t copies = 1;
        unsigned int code = 1;
    };
    // Fields left out keep their defaults. The folder counts as an entry, since a limit of 3
    // refuses the archive. The space needed is the bytes times the copies: two copies of 6 bytes
    // fit into 12 free bytes but not into 11.
    const Row rows[] = {
        {"entries at the limit", 4},
        {"one entry too many", 3, 100, -1, 1, 203u},
        {"bytes at the limit", 10, 6},
        {"one byte too many", 10, 5, -1, 1, 203u},
        {"free space just enough", 10, 100, 6},
        {"free space one byte short", 10, 100, 5, 1, 203u},
        {"two copies fit", 10, 100, 12, 2},
        {"two copies do not fit", 10, 100, 11, 2, 203u},
        {"no free space at all", 10, 100, 0, 1, 203u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QString::fromStdString(P("m"))).removeRecursively();
        Win32::Testing::SetFreeBytesOverride(row.free);
        ZipExtractLimits limits;
        limits.maxEntries = row.maxEntries;
        limits.maxBytes = row.maxBytes;
        limits.diskCopies = row.copies;
        EXPECT_EQ(row.code, ExtractZipFile(P("many.zip"), P("m"), "", limits));
        EXPECT_EQ(row.code == 1 ? (QStringList{"1", "2", "d/", "d/3"}) : QStringList(), Tree(P("m")));
    }
}

// The headers say little, the data holds much: no more than the declared bytes reach the disk.
TEST_F(ZipFileTest, EntriesHoldingMoreThanTheyDeclareWriteNoMore)
{
    const QByteArray big(1 << 20, 'z');
    const QByteArray said = big.left(1000);
    struct Row {
        const char* name;
        int method;
        QByteArray crcOf;
        unsigned int code;
    };
    // The declared 1000 bytes equal maxBytes, so the size check lets all four rows through and the
    // CRC decides. Unpacking ends after 1000 bytes, so a CRC over those fits, while one over the
    // whole mebibyte does not.
    const Row rows[] = {
        {"deflated, CRC of the declared bytes", Z_DEFLATED, said, 1u},
        {"deflated, CRC of the whole data", Z_DEFLATED, big, 203u},
        {"stored, CRC of the declared bytes", 0, said, 1u},
        {"stored, CRC of the whole data", 0, big, 203u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(QString::fromStdString(P("l"))).removeRecursively();
        MakeLying(P("lie.zip"), "x.db", big, static_cast<uint64_t>(said.size()), row.crcOf, row.method);
        ZipExtractLimits limits;
        limits.maxBytes = 1000;
        EXPECT_EQ(row.code, ExtractZipFile(P("lie.zip"), P("l"), "", limits));
        if (row.code == 1) {
            QFile f(QString::fromStdString(P("l/x.db")));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(said, f.readAll());
        } else {
            EXPECT_TRUE(Tree(P("l")).isEmpty());
        }
    }
    // Data that ends before its declared size is damaged, even with a fitting CRC.
    MakeLying(P("short.zip"), "s.db", said, 5000, said);
    EXPECT_EQ(203u, ExtractZipFile(P("short.zip"), P("s"), ""));
    EXPECT_TRUE(Tree(P("s")).isEmpty());
}

// A cut entry is kept at the cut; the whole is counted at the cut, not at the declared size.
TEST_F(ZipFileTest, EntryCutStopsWritingAtTheCut)
{
    ZipExtractLimits limits;
    limits.maxEntries = 3;
    limits.maxEntryBytes = 204801;
    // This is 614403, which is also the sum of the three uncut sizes below, so p.zip would fit
    // with or without the cut. The archive declaring a gibibyte tells the two ways of counting
    // apart.
    limits.maxBytes = 3 * limits.maxEntryBytes;
    MakeRaw(P("p.zip"), {{"in.jpg", QByteArray(204800, 'a')},
                         {"edge.jpg", QByteArray(204801, 'b')},
                         {"over.jpg", QByteArray(204802, 'c')}});
    ASSERT_EQ(1u, ExtractZipFile(P("p.zip"), P("p"), "", limits));
    EXPECT_EQ(204800, SizeOf("p/in.jpg"));
    EXPECT_EQ(204801, SizeOf("p/edge.jpg"));
    // One byte is lost to the cut and the result is still 1: a cut entry is not treated as
    // damaged.
    EXPECT_EQ(204801, SizeOf("p/over.jpg"));

    // A gibibyte declared (the data holds 8 MiB of it): the pre-check counts the cut, and the
    // unpack writes the cut only.
    const QByteArray zeros(8 << 20, '\0');
    MakeLying(P("bomb.zip"), "bomb.jpg", zeros, 1ull << 30, zeros);
    ASSERT_EQ(1u, ExtractZipFile(P("bomb.zip"), P("b"), "", limits));
    EXPECT_EQ(204801, SizeOf("b/bomb.jpg"));
    // Without the cut the same archive exceeds the whole.
    limits.maxEntryBytes = UINT64_MAX;
    // With no cut the declared 1073741824 bytes are held against 614403 and the archive is
    // refused.
    EXPECT_EQ(203u, ExtractZipFile(P("bomb.zip"), P("b2"), "", limits));
    EXPECT_TRUE(Tree(P("b2")).isEmpty());
}

// An empty archive path gives 200, an archive that doesn't exist 201, and a target folder that
// can't be made 202.
TEST_F(ZipFileTest, CodesForMissingInput)
{
    EXPECT_EQ(200u, ExtractZipFile("", P("t"), ""));
    EXPECT_EQ(201u, ExtractZipFile(P("none"), P("t"), ""));
    Put("f", "file");
    MakeRaw(P("ok.zip"), {{"a", "1"}});
    EXPECT_EQ(202u, ExtractZipFile(P("ok.zip"), P("f/sub"), "")) << "a file in the way of the folder";
}
