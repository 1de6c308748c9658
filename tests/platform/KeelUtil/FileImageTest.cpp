/*
 * Tests folder removal, the executable folder lookup and image type detection against real files
 * in a temporary home. The removal tests build a small tree with links leading out of it, call
 * DeleteDir, and then look at what is left on both sides. The image test writes short byte
 * sequences to a file and checks the number that CheckImageFormat returns for each.
 */
#include "Keel/FileUtil.h"
#include "Keel/ImageUtil.h"
#include "Keel/TestingUtil.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat looks at a link itself, so a link whose target is gone still counts as existing. A
// trailing slash makes it follow the link, in which case both link and target must be there.
bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FileUtilTest : public DoorwardTest::CTempHomeTest {
protected:
    // A fault armed by one test must not make a removal in the next one fail.
    void TearDown() override { Keel::Testing::ResetUtilHooks(); }
    std::string Home() const { return m_home.PathUtf8(); }

    // tree/ with files, a nested folder and a link that points outside the tree.
    std::string MakeTree()
    {
        const std::string tree = Home() + "tree";
        // mkdir makes one level at a time, so parents come first.
        EXPECT_EQ(mkdir(tree.c_str(), 0755), 0);
        EXPECT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
        EXPECT_EQ(mkdir((tree + "/sub/deeper").c_str(), 0755), 0);
        WriteBytes(tree + "/a.jpg", "a");
        WriteBytes(tree + "/sub/deeper/b.data", "b");
        // The link targets sit beside the tree, so their loss would show that removal had followed
        // a link.
        WriteBytes(Home() + "keep.txt", "outside");
        EXPECT_EQ(mkdir((Home() + "keepdir").c_str(), 0755), 0);
        WriteBytes(Home() + "keepdir/inner.txt", "outside");
        // One link leads to a file and the other to a folder, at different depths, so both kinds
        // are met during the walk.
        EXPECT_EQ(symlink((Home() + "keep.txt").c_str(), (tree + "/link-to-file").c_str()), 0);
        EXPECT_EQ(symlink((Home() + "keepdir").c_str(), (tree + "/sub/link-to-dir").c_str()), 0);
        return tree;
    }
};

TEST_F(FileUtilTest, DeleteDirRemovesTheTreeButNothingALinkPointsAt)
{
    const std::string tree = MakeTree();
    EXPECT_TRUE(Keel::FileUtil::DeleteDir(tree));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(Home() + "keep.txt"));
    EXPECT_TRUE(Exists(Home() + "keepdir/inner.txt"));
}

TEST_F(FileUtilTest, DeleteDirCases)
{
    WriteBytes(Home() + "plain.txt", "x");
    const std::string tree = MakeTree();
    EXPECT_EQ(symlink((Home() + "keepdir").c_str(), (Home() + "dirlink").c_str()), 0);
    struct Row {
        const char* name;
        std::string path;
        bool expected;
        bool existsAfter;
    };
    // A missing folder is a success, since the wanted state is already reached, but an empty path
    // is an error. The slash in "dirlink/" would make the system resolve the link, and DeleteDir
    // must still refuse it. The rows share one home, and the last one removes the tree.
    const Row rows[] = {
        {"missing folder counts as removed", Home() + "never-made", true, false},
        {"below a missing folder", Home() + "never-made/sub", true, false},
        {"a file is not a folder", Home() + "plain.txt", false, true},
        {"empty path", "", false, false},
        {"a link to a folder is not followed", Home() + "dirlink/", false, true},
        {"trailing separator", tree + "/", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Keel::FileUtil::DeleteDir(row.path), row.expected);
        // An empty path names nothing to look up.
        if (!row.path.empty()) {
            EXPECT_EQ(Exists(row.path), row.existsAfter);
        }
    }
    EXPECT_TRUE(Exists(Home() + "keepdir/inner.txt")) << "nothing outside the named path may go";
}

TEST_F(FileUtilTest, DeleteDirFaultHookLeavesTheTree)
{
    const std::string tree = MakeTree();
    Keel::Testing::FailNextDeleteDir();
    EXPECT_FALSE(Keel::FileUtil::DeleteDir(tree));
    // The deepest file is still there, so the simulated failure comes before anything in the tree
    // is removed.
    EXPECT_TRUE(Exists(tree + "/sub/deeper/b.data"));
    EXPECT_TRUE(Keel::FileUtil::DeleteDir(tree));
    EXPECT_FALSE(Exists(tree));
}

TEST_F(FileUtilTest, ExeDirOverrideEndsWithSeparator)
{
    Keel::Testing::SetExeDir(Home() + "override");
    EXPECT_EQ(Keel::FileUtil::GetCurExeDirUtf8(), Home() + "override/");
    EXPECT_EQ(Keel::FileUtil::GetCurExeDir(), Home() + "override/");
    // An empty override switches back to the normal lookup, which in these tests gives the
    // temporary home.
    Keel::Testing::SetExeDir("");
    EXPECT_EQ(Keel::FileUtil::GetCurExeDirUtf8(), Home());
}

class ImageUtilTest : public DoorwardTest::CTempHomeTest {};

TEST_F(ImageUtilTest, CheckImageFormatReadsMagicBytes)
{
    struct Row {
        const char* name;
        std::string bytes;
        int expected;
    };
    // The results are 1 for JPEG, 2 for PNG, 3 for BMP, 4 for GIF and 0 for a readable file of
    // another kind. Rows with zero bytes that matter state their length, since a plain literal
    // ends at the first one. The broken PNG differs just in its eighth byte, so the whole
    // signature must be compared.
    const Row rows[] = {
        {"JPEG/JFIF", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), 1},
        {"JPEG/Exif", std::string("\xFF\xD8\xFF\xE1\x12\x34", 6), 1},
        {"bare JPEG start", std::string("\xFF\xD8\xFF", 3), 1},
        {"PNG", std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16), 2},
        {"BMP", "BM\x36\x00\x0C\x00", 3},
        {"GIF87a", "GIF87a\x01\x00", 4},
        {"GIF89a", "GIF89a\x01\x00", 4},
        {"two JPEG bytes only", std::string("\xFF\xD8", 2), 0},
        {"PNG with a broken signature", std::string("\x89PNG\r\n\x1A\x00", 8), 0},
        {"unknown GIF version", "GIF88a", 0},
        {"lower-case bm", "bm\x36\x00", 0},
        {"text", "hello, world", 0},
        {"empty file", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows reuse one file name; WriteBytes truncates it, so a short row does not inherit
        // bytes from a longer one.
        const std::string path = m_home.PathUtf8() + "picture.bin";
        WriteBytes(path, row.bytes);
        EXPECT_EQ(Keel::ImageUtil::CheckImageFormat(path), row.expected);
    }
    // -1 means the file could not be read, unlike the 0 that an empty but readable file gets.
    EXPECT_EQ(Keel::ImageUtil::CheckImageFormat(m_home.PathUtf8() + "missing.jpg"), -1);
    EXPECT_EQ(Keel::ImageUtil::CheckImageFormat(m_home.PathUtf8()), -1) << "a folder cannot be read as a file";
}

} // namespace
