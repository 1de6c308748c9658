/*
 * Exercises the runtime layer for files, folders, the executable path, bounded string copies,
 * locks and semaphores. The tests call the C-style functions with real files in a temporary home
 * folder and check the results through the standard library, so an error in the layer cannot hide
 * itself. File calls report 0 for success and -1 for failure, while opening returns null when it
 * fails. Paths are often passed with backslashes, because the layer has to accept both spellings.
 */
#include "krt/Testing.h"
#include "krt/krt.h"

#include "Keel/FileUtil.h"
#include "Keel/TestingUtil.h"

#include "ScopedUmask.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A missing file reads as an empty string, the same as an empty file, so callers that care must
// check for existence separately.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content; the stream is closed on return, so the bytes can be read back at
// once.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// False also when the path does not exist or cannot be examined.
bool IsDir(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The same path with every "/" written as "\", as Windows-style callers build it.
std::string Backslashed(std::string path)
{
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// Armed faults and utility hooks live outside the test object, so they are reset after each test;
// a fault left over would fail a call in some later test.
class KrtTest : public DoorwardTest::CTempHomeTest {
protected:
    void TearDown() override
    {
        krt::Testing::ClearFaults();
        Keel::Testing::ResetUtilHooks();
    }
    // The path ends with a slash, which is why the tests append file names to it directly.
    std::string Home() const { return m_home.PathUtf8(); }
};

TEST_F(KrtTest, NormalizePathTurnsBackslashesIntoSlashes)
{
    // The replacement is one for one and never merges separators: a slash followed by a backslash
    // becomes two slashes, so the length stays the same.
    struct Row {
        std::string in, out;
    };
    const Row rows[] = {
        {"/data\\FacePicture\\1001_42.data", "/data/FacePicture/1001_42.data"},
        {"/data/\\tempSnapshot", "/data//tempSnapshot"},
        {"\\\\", "//"},
        {"/plain/path", "/plain/path"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(krt::NormalizePath(row.in), row.out);
    }
}

TEST_F(KrtTest, AccessAndDeleteFile)
{
    const std::string file = Home() + "VideoIntercom";
    // Mode 0 asks only whether the path exists; the 6 used further down asks for read and write
    // access together.
    EXPECT_EQ(KRT_AccessFile(file.c_str(), 0), -1);
    EXPECT_EQ(KRT_AccessFile(nullptr, 0), -1);
    WriteBytes(file, "db");
    EXPECT_EQ(KRT_AccessFile(file.c_str(), 0), 0);
    EXPECT_EQ(KRT_AccessFile(Backslashed(file).c_str(), 0), 0);
    EXPECT_EQ(KRT_AccessFile(file.c_str(), 6), 0);

    EXPECT_EQ(KRT_DeleteFile(Backslashed(file).c_str()), 0);
    EXPECT_EQ(KRT_AccessFile(file.c_str(), 0), -1);
    EXPECT_EQ(KRT_DeleteFile(file.c_str()), -1) << "a missing file is a harmless failure";
    EXPECT_EQ(KRT_DeleteFile(Home().c_str()), -1) << "folders are not deleted";
    EXPECT_TRUE(IsDir(Home()));
}

TEST_F(KrtTest, CopyFileReplacesOrRefuses)
{
    const std::string src = Home() + "Doorward", dst = Home() + "maintain-Doorward";
    WriteBytes(src, "new content");
    // Set explicitly so that the permission check at the end does not depend on the umask of
    // whoever runs the test.
    chmod(src.c_str(), 0640);

    struct Row {
        const char* name;
        std::string existing; // "" : no destination before the copy
        int failIfExists;
        int expected;
        std::string after;
    };
    const Row rows[] = {
        {"new destination", "", 0, 0, "new content"},
        {"longer destination replaced whole", "an old and much longer destination", 0, 0, "new content"},
        {"refused when asked not to replace", "keep me", 1, -1, "keep me"},
        {"new destination with fail-if-exists", "", 1, 0, "new content"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what the previous row left, so a row with empty existing really starts without a
        // destination. On the first row there is nothing to delete and the failure is ignored.
        KRT_DeleteFile(dst.c_str());
        if (!row.existing.empty())
            WriteBytes(dst, row.existing);
        EXPECT_EQ(KRT_CopyFile(src.c_str(), dst.c_str(), row.failIfExists), row.expected);
        EXPECT_EQ(ReadBytes(dst), row.after);
    }
    struct stat st {};
    // The file examined here comes from the last row, where the destination was newly created by
    // the copy.
    ASSERT_EQ(stat(dst.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the copy keeps the source's permissions";

    WriteBytes(dst, "untouched");
    // A missing source has to be detected before the destination is touched, or the old content
    // would be lost with nothing to replace it.
    EXPECT_EQ(KRT_CopyFile((Home() + "missing").c_str(), dst.c_str(), 0), -1);
    EXPECT_EQ(ReadBytes(dst), "untouched");
    EXPECT_EQ(KRT_CopyFile(Backslashed(src).c_str(), Backslashed(dst).c_str(), 0), 0);
    EXPECT_EQ(ReadBytes(dst), "new content");

    // No temporary copy is left beside the destination.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Home()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Doorward", "maintain-Doorward"}));
}

// What the runtime creates holds the module's private data: folders 0700 and files 0600,
// whatever the umask; what was there keeps its mode.
TEST_F(KrtTest, NewFoldersAndFilesAreTheOwnersAlone)
{
    // With umask 0 nothing is masked out, so the private modes can come only from the calls
    // themselves. The mask in decimal names the base folder, u18 for 022 and u0 for 0, which keeps
    // the two rounds apart.
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const DoorwardTest::CScopedUmask umask(mask);
        const std::string base = Home() + "u" + std::to_string(mask) + "/";
        ASSERT_EQ(KRT_MakeDir(base.c_str()), 0);
        EXPECT_EQ(DoorwardTest::ModeOf(base), 0700);
        // Creates every missing level, and each one must be private, not just the last.
        // KRT_MakeDir makes a single level and fails when the parent is missing.
        ASSERT_TRUE(Keel::FileUtil::MakePrivateDir(base + "a/b/c"));
        for (const char* folder : {"a", "a/b", "a/b/c"})
            EXPECT_EQ(DoorwardTest::ModeOf(base + folder), 0700) << folder;

        const std::string file = base + "picture.jpg";
        KRT_FILE f = KRT_OpenFile(file.c_str(), KRT_FILE_WRITE | KRT_FILE_CREATE, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(KRT_WriteFile(f, "abc", 3), 0);
        EXPECT_EQ(KRT_CloseFile(f), 0);
        EXPECT_EQ(DoorwardTest::ModeOf(file), 0600);

        // An existing file or folder is the owner's choice: rewriting it keeps its mode.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        f = KRT_OpenFile(file.c_str(), KRT_FILE_WRITE | KRT_FILE_CREATE, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(KRT_WriteFile(f, "d", 1), 0);
        EXPECT_EQ(KRT_CloseFile(f), 0);
        EXPECT_EQ(DoorwardTest::ModeOf(file), 0644);
        EXPECT_EQ(ReadBytes(file), "d") << "a rewritten file loses its old tail";
        // An existing folder counts as success, but MakeDir must not tighten the mode it finds.
        ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
        EXPECT_EQ(KRT_MakeDir(base.c_str()), 0);
        EXPECT_EQ(DoorwardTest::ModeOf(base), 0755);
    }
}

TEST_F(KrtTest, FoldersOpenCloseAndMake)
{
    EXPECT_EQ(KRT_CloseDir(nullptr), 0) << "closing a failed open must be harmless";
    const std::string pics = Home() + "FacePicture";
    EXPECT_EQ(KRT_OpenDir(pics.c_str()), nullptr);
    EXPECT_EQ(KRT_OpenDir(nullptr), nullptr);

    // The caller's pattern: open, make when missing, always close.
    KRT_DIR dir = KRT_OpenDir(Backslashed(pics).c_str());
    EXPECT_EQ(dir, nullptr);
    EXPECT_EQ(KRT_MakeDir(Backslashed(pics).c_str()), 0);
    EXPECT_EQ(KRT_CloseDir(dir), 0);
    EXPECT_TRUE(IsDir(pics));

    dir = KRT_OpenDir(pics.c_str());
    EXPECT_NE(dir, nullptr);
    EXPECT_EQ(KRT_CloseDir(dir), 0);

    struct Row {
        const char* name;
        std::string path;
        int expected;
    };
    // Has to exist before the rows run: it is the file in the way that MakeDir must report as a
    // failure, whereas an existing folder is a success.
    WriteBytes(Home() + "afile", "x");
    const Row rows[] = {
        {"existing folder", pics, 0},
        {"missing parent", Home() + "no/such", -1},
        {"a file in the way", Home() + "afile", -1},
        {"appended with a backslash", Home() + "\\tempSnapshot", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRT_MakeDir(row.path.c_str()), row.expected);
    }
    EXPECT_TRUE(IsDir(Home() + "tempSnapshot"));
    EXPECT_EQ(KRT_OpenDir((Home() + "afile").c_str()), nullptr);
}

TEST_F(KrtTest, OpenWriteReadRoundTripWithModeBits)
{
    // Files are opened through the backslash spelling and checked through the plain one. On a
    // POSIX system a backslash is an ordinary character in a name, so without the conversion the
    // two would be different files.
    const std::string path = Backslashed(Home() + "1001_42.data");
    const std::string plain = Home() + "1001_42.data";
    // 4 + 5000 + 1 = 5005 bytes. The closing zero byte would be lost if any step treated the data
    // as a C string.
    const std::string picture = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(5000, '\x5A') + std::string(1, '\0');

    // 7: read, write, create.
    KRT_FILE f = KRT_OpenFile(path.c_str(), 7, 8192);
    ASSERT_NE(f, nullptr);
    unsigned done = 0;
    EXPECT_EQ(KRT_WriteFile(f, picture.data(), static_cast<unsigned>(picture.size()), &done), 0);
    EXPECT_EQ(done, picture.size());
    EXPECT_EQ(KRT_CloseFile(f), 0);
    EXPECT_EQ(ReadBytes(plain), picture);

    // 6 (write, create) on an existing, longer file: the old tail must go.
    f = KRT_OpenFile(path.c_str(), 6, 0x2000);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(KRT_WriteFile(f, "short", 5), 0);
    EXPECT_EQ(KRT_CloseFile(f), 0);
    EXPECT_EQ(ReadBytes(plain), "short");

    // 0x26 (binary, write, create) and 0x21 (binary, read).
    f = KRT_OpenFile(path.c_str(), 0x26, 0x2000);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(KRT_WriteFile(f, picture.data(), static_cast<unsigned>(picture.size())), 0);
    EXPECT_EQ(KRT_CloseFile(f), 0);
    f = KRT_OpenFile(path.c_str(), 0x21, 0x1000);
    ASSERT_NE(f, nullptr);
    std::string back(picture.size(), '\0');
    EXPECT_EQ(KRT_ReadFile(f, &back[0], static_cast<unsigned>(back.size()), &done), 0);
    EXPECT_EQ(done, picture.size());
    EXPECT_EQ(back, picture);
    char extra[4];
    // At the end of the file a read fails with a count of 0; it does not succeed with nothing, so
    // a loop must not wait for a zero count with a good result.
    EXPECT_EQ(KRT_ReadFile(f, extra, sizeof extra, &done), -1) << "reading past the end is a failure";
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(KRT_WriteFile(f, "x", 1), -1) << "a file opened for reading cannot be written";
    EXPECT_EQ(KRT_CloseFile(f), 0);
    EXPECT_EQ(ReadBytes(plain), picture);

    // A short file read with its expected size fails and says how much there was.
    WriteBytes(plain, "abc");
    f = KRT_OpenFile(plain.c_str(), 1, 0x3000);
    ASSERT_NE(f, nullptr);
    char four[4];
    // Four bytes are asked for and three exist: the call fails, but the three are still counted in
    // done.
    EXPECT_EQ(KRT_ReadFile(f, four, 4, &done), -1);
    EXPECT_EQ(done, 3u);
    KRT_CloseFile(f);

    struct Row {
        const char* name;
        std::string path;
        int mode;
    };
    // Bit 2 without 4 must not create a file, and 0x20 alone asks for neither reading nor writing,
    // so it is refused although the file exists.
    const Row refused[] = {
        {"read of a missing file", Home() + "missing.data", 1},
        {"write without create of a missing file", Home() + "missing.data", 2},
        {"create in a missing folder", Home() + "no/such.data", 6},
        {"no access bits", plain, 0x20},
        {"a folder", Home(), 1},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        KRT_FILE h = KRT_OpenFile(row.path.c_str(), row.mode, 0);
        EXPECT_EQ(h, nullptr);
        KRT_CloseFile(h);
    }
    // The refused opens of missing.data must not have left an empty file behind.
    EXPECT_EQ(KRT_AccessFile((Home() + "missing.data").c_str(), 0), -1);
    EXPECT_EQ(KRT_CloseFile(nullptr), 0);
    EXPECT_EQ(KRT_WriteFile(nullptr, "x", 1), -1);
    EXPECT_EQ(KRT_ReadFile(nullptr, four, 1), -1);
}

TEST_F(KrtTest, ExePathIsInTheExecutableFolder)
{
    char buf[260];
    ASSERT_EQ(KRT_GetCurExePath(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), Home() + "host");

    // Given without a trailing slash, so the separator has to be added. The second result also
    // shows that the path is worked out anew on each call and not remembered from the first.
    Keel::Testing::SetExeDir(Home() + "other");
    ASSERT_EQ(KRT_GetCurExePath(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), Home() + "other/host");

    char tiny[8];
    // Callers should test for any non-zero result, as no particular error code is fixed here.
    EXPECT_NE(KRT_GetCurExePath(tiny, sizeof tiny), 0);
    EXPECT_EQ(tiny[0], '\0') << "a failure leaves an empty result";
}

TEST_F(KrtTest, FaultHooksFailTheNextCallOnly)
{
    const std::string file = Home() + "f.data";
    WriteBytes(file, "abcd");
    char buf[260];
    char data[4];
    // One handle opened for reading and writing serves both the write and the read row, so the
    // rows share its file position and their order matters.
    KRT_FILE rw = KRT_OpenFile(file.c_str(), 3, 0);
    ASSERT_NE(rw, nullptr);

    struct Row {
        const char* name;
        krt::Testing::Op op;
        std::function<bool()> succeeds;
    };
    // Every lambda reports whether its operation worked and can be run twice. The read row asks
    // for 0 bytes because the write row has left the position at the end of the file, where a
    // request for real data would fail without any fault.
    const Row rows[] = {
        {"open", krt::Testing::Op::OpenFile,
         [&] {
             KRT_FILE f = KRT_OpenFile(file.c_str(), 1, 0);
             // Also runs when the armed fault made the open return null, which KRT_CloseFile
             // accepts.
             KRT_CloseFile(f);
             return f != nullptr;
         }},
        {"write", krt::Testing::Op::WriteFile, [&] { return KRT_WriteFile(rw, "wxyz", 4) == 0; }},
        {"read", krt::Testing::Op::ReadFile, [&] { return KRT_ReadFile(rw, data, 0) == 0; }},
        {"make folder", krt::Testing::Op::MakeDir, [&] { return KRT_MakeDir((Home() + "made").c_str()) == 0; }},
        {"executable path", krt::Testing::Op::GetCurExePath, [&] { return KRT_GetCurExePath(buf, sizeof buf) == 0; }},
    };
    // The fault is used up by the first call, so the same operation fails once and then succeeds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        krt::Testing::FailNext(row.op);
        EXPECT_FALSE(row.succeeds());
        EXPECT_TRUE(row.succeeds());
    }
    // Closed before reading back, so no bytes are still waiting in a buffer. Had the failed write
    // reached the file as well, it would hold wxyzwxyz.
    KRT_CloseFile(rw);
    EXPECT_EQ(ReadBytes(file), "wxyz") << "only the second write reached the file";

    // Two failures are armed and both must be dropped; the MakeDir below would otherwise fail.
    krt::Testing::FailNext(krt::Testing::Op::MakeDir, 2);
    krt::Testing::ClearFaults();
    EXPECT_EQ(KRT_MakeDir((Home() + "made2").c_str()), 0);
}

TEST_F(KrtTest, StrncpyKeepsStrncpySemantics)
{
    struct Row {
        const char* name;
        const char* src;
        std::string expected; // the 32-byte field, then the guard byte after it
    };
    const Row rows[] = {
        {"short card number is zero-filled", "12345", std::string("12345") + std::string(27, '\0') + "#"},
        {"exactly 32 characters, no terminator", "0123456789abcdef0123456789ABCDEF",
         std::string("0123456789abcdef0123456789ABCDEF") + "#"},
        {"longer is cut at 32", "0123456789abcdef0123456789ABCDEF-tail",
         std::string("0123456789abcdef0123456789ABCDEF") + "#"},
        {"null source copies as empty", nullptr, std::string(32, '\0') + "#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One byte longer than the limit of 32: the last # is a guard that shows whether the copy
        // writes too far. In the first row 5 characters and 27 zeros make up the 32.
        char field[33];
        std::memset(field, '#', sizeof field);
        EXPECT_EQ(KRT_Strncpy(field, row.src, 32), field);
        // Built with an explicit length, since the field holds zero bytes and may have no
        // terminator at all.
        EXPECT_EQ(std::string(field, sizeof field), row.expected);
    }
}

TEST_F(KrtTest, MutexIsRecursiveAndGuardReleases)
{
    KRT_Mutex mutex;
    // A recursive mutex always lets its owner in again, so whether it is held can be seen only
    // from another thread. A lock obtained there is given back at once, and get() waits for the
    // answer.
    auto otherThreadCanLock = [&mutex] {
        return std::async(std::launch::async,
                          [&mutex] {
                              const bool got = mutex.TryLock();
                              if (got)
                                  mutex.Unlock();
                              return got;
                          })
            .get();
    };

    {
        KRT_Guard outer(mutex);
        {
            KRT_Guard inner(mutex); // the same thread again: must not deadlock
            // A third level on the same thread; it needs its own Unlock, or the later release of
            // the outer guard would not free the mutex.
            EXPECT_TRUE(mutex.TryLock());
            mutex.Unlock();
        }
        // The end of the inner guard undoes one level only.
        EXPECT_FALSE(otherThreadCanLock()) << "the outer guard still holds it";
        outer.Release();
        EXPECT_TRUE(otherThreadCanLock());
        outer.Release(); // a second release does nothing
    }
    // The outer guard had already released, so its destructor must not unlock a second time.
    EXPECT_TRUE(otherThreadCanLock());

    // An error passing through gives the lock back.
    try {
        KRT_Guard guard(mutex);
        // Leaving the block by an exception still runs the guard's destructor, which is what frees
        // the mutex.
        throw std::runtime_error("statement failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(otherThreadCanLock());
}

TEST_F(KrtTest, SemaphoreCountsPosts)
{
    KRT_Sema sema;
    // A new semaphore starts at zero, and Wait(0) polls without blocking.
    EXPECT_FALSE(sema.Wait(0));
    sema.Post();
    // Posts add up rather than merge: after two of them exactly two waits succeed and the third
    // fails.
    sema.Post();
    EXPECT_TRUE(sema.Wait(0));
    EXPECT_TRUE(sema.Wait(0));
    EXPECT_FALSE(sema.Wait(0));

    auto poster = std::async(std::launch::async, [&sema] { sema.Post(); });
    EXPECT_TRUE(sema.Wait()); // without limit: returns once the other thread has posted
    // Joins the posting thread and would pass on an exception thrown there.
    poster.get();

    // An initial count of 1 lets the first wait through without a post.
    KRT_Sema ready(1);
    EXPECT_TRUE(ready.Wait(0));
}

} // namespace
