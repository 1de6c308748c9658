#include "logical/Auxiliary/ZipFile.h"

#include "TempHome.h"

#include <minizip/zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

class ZipFileTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string P(const std::string& name) const { return m_home.PathUtf8() + name; }
    void Put(const std::string& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(P(name))).path());
        QFile f(QString::fromStdString(P(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An archive with the given raw entry names and contents, as any tool could write it.
    void MakeRaw(const std::string& path, const std::vector<std::pair<std::string, QByteArray>>& entries)
    {
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, zip);
        for (const auto& e : entries) {
            zip_fileinfo info{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip64(zip, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0));
            if (!e.second.isEmpty()) {
                ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, e.second.constData(), e.second.size()));
            }
            ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
        }
        ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
    }
    QStringList Tree(const std::string& folder) const
    {
        QStringList names;
        const QString root = QString::fromStdString(folder);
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
    void TearDown() override { SetZipExtractLimits(ZipExtractLimits()); }
};

} // namespace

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
        EXPECT_FALSE(QFile::exists(QString::fromStdString(P("x"))));
    }
}

TEST_F(ZipFileTest, BadCrcAndCapsLeaveNothingExtracted)
{
    MakeRaw(P("c.zip"), {{"first.txt", "aaaa"}, {"second.txt", QByteArray(5000, 'b')}});
    QFile zip(QString::fromStdString(P("c.zip")));
    ASSERT_TRUE(zip.open(QIODevice::ReadWrite));
    QByteArray bytes = zip.readAll();
    // Spoil the stored CRC of the second entry in its local header.
    const int second = bytes.indexOf("second.txt");
    ASSERT_GT(second, 30);
    bytes[second - 30 + 14] = static_cast<char>(bytes[second - 30 + 14] ^ 0x55);
    const int central = bytes.lastIndexOf("second.txt");
    bytes[central - 46 + 16] = static_cast<char>(bytes[central - 46 + 16] ^ 0x55);
    zip.seek(0);
    zip.write(bytes);
    zip.close();
    EXPECT_EQ(203u, ExtractZipFile(P("c.zip"), P("crc"), ""));
    EXPECT_TRUE(Tree(P("crc")).isEmpty()) << "the entries before the bad one are taken back";

    MakeRaw(P("many.zip"), {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    ZipExtractLimits limits;
    limits.maxEntries = 2;
    SetZipExtractLimits(limits);
    EXPECT_EQ(203u, ExtractZipFile(P("many.zip"), P("m"), ""));
    EXPECT_TRUE(Tree(P("m")).isEmpty());
    limits.maxEntries = 10;
    limits.maxBytes = 2;
    SetZipExtractLimits(limits);
    EXPECT_EQ(203u, ExtractZipFile(P("many.zip"), P("m"), ""));
    limits.maxBytes = 3;
    SetZipExtractLimits(limits);
    EXPECT_EQ(1u, ExtractZipFile(P("many.zip"), P("m"), ""));
    EXPECT_EQ((QStringList{"1", "2", "3"}), Tree(P("m")));
}

TEST_F(ZipFileTest, CodesForMissingInput)
{
    EXPECT_EQ(200u, ExtractZipFile("", P("t"), ""));
    EXPECT_EQ(201u, ExtractZipFile(P("none"), P("t"), ""));
    Put("f", "file");
    MakeRaw(P("ok.zip"), {{"a", "1"}});
    EXPECT_EQ(202u, ExtractZipFile(P("ok.zip"), P("f/sub"), "")) << "a file in the way of the folder";
}
