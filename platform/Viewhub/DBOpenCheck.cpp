/*
 * Turns a failed open or statement on a database file into one sentence naming the cause, and uses
 * that at start-up to decide whether the data folder can be worked with. Classification asks the
 * file system first and the engine's code second, because one engine code can stand for several
 * causes. The folder check settles the key file before it opens a database, then hands the files
 * one by one to PrepareModuleDB, which tries the module's key, then the earlier form of that key,
 * and rewrites the file if the earlier form reads it. Nothing is kept between calls; the reason
 * travels back through the string parameter.
 */
#include "Viewhub/DBOpenCheck.h"

#include "Viewhub/DBCrypt.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Keel/Secrets.h"
#include "Rowvault/SQLite3Conn.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Viewhub {

namespace {

const char kLogger[] = "Viewhub";
// Fifteen characters and the closing zero make 16 bytes, which is exactly the header string of an
// unkeyed SQLite file, so sizeof takes in the zero on purpose.
const char kPlainHeader[] = "SQLite format 3";
// Pages of keyed files are at least this size, and every keyed file is a whole number of them.
const off_t kMinPage = 512;

std::string FolderOf(const std::string& path)
{
    // "/data/Doorward" gives "/data", "/Doorward" gives "/" and a bare "Doorward" gives ".", so
    // the result can be handed to stat and access as it is.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

void Wipe(std::string& secret)
{
    // The characters are overwritten before clear(), which only sets the length to zero and would
    // leave them in the buffer.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

CDBFailure Make(EDBFailure kind, std::string text)
{
    CDBFailure f;
    f.kind = kind;
    f.text = std::move(text);
    return f;
}

// Causes that the file system shows whatever the engine said.
bool ClassifyByFileSystem(const std::string& path, int primary, CDBFailure& out)
{
    const std::string folder = FolderOf(path);
    struct stat fst;
    // The folder comes first, since nothing said about the file makes sense without it. stat
    // follows links, so a data folder reached through a link passes.
    if (::stat(folder.c_str(), &fst) != 0) {
        out = Make(EDBFailure::FolderMissing, "the folder " + folder + " of the database " + path +
                                                  " does not exist; create it or choose another data folder");
        return true;
    }
    if (!S_ISDIR(fst.st_mode)) {
        out = Make(EDBFailure::FolderMissing, "the data folder " + folder +
                                                  " is a file, not a folder; choose another "
                                                  "data folder");
        return true;
    }
    struct stat st;
    // lstat looks at the entry itself; with stat a link would pass for the file it points to and
    // the next test could not see it.
    const bool present = ::lstat(path.c_str(), &st) == 0;
    if (present && S_ISLNK(st.st_mode)) {
        out = Make(EDBFailure::NotAFile, path + " is a link, not a database file; put the database file itself in its "
                                                "place");
        return true;
    }
    if (present && S_ISDIR(st.st_mode)) {
        out = Make(EDBFailure::NotAFile, path + " is a folder, not a database file; move it away");
        return true;
    }
    if (present && !S_ISREG(st.st_mode)) {
        out = Make(EDBFailure::NotAFile, path + " is not a regular file; put the database file in its place");
        return true;
    }
    // Creating a file needs write and search permission on its folder, so for a missing file the
    // folder is the thing to test.
    if (!present && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        out = Make(EDBFailure::NotWritable, "the data folder " + folder + " is not writable, so " + path +
                                                " cannot be created; give the module's user write access to it");
        return true;
    }
    if (present && ::access(path.c_str(), R_OK | W_OK) != 0) {
        out = Make(EDBFailure::NotWritable, path + " cannot be read and written by the module's user (" +
                                                std::strerror(errno) + "); give it access, for example: chmod 600 " +
                                                path);
        return true;
    }
    // SQLite puts its journal beside the database, so a writable file in a folder that is not
    // writable still fails on a change. The folder is blamed only for these two codes, as other
    // errors on a present file have other causes.
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && ::access(folder.c_str(), W_OK | X_OK) != 0) {
        out = Make(EDBFailure::NotWritable, "the data folder " + folder + " is not writable, so " + path +
                                                " cannot be changed; give the module's user write access to it");
        return true;
    }
    return false;
}

// A write that failed with an I/O error on a full disk.
bool NoSpaceLeft(const std::string& folder)
{
    // f_bavail counts the blocks open to ordinary users, so it can be 0 while a reserve for root
    // remains. If statvfs fails the answer is false and the caller falls back to its general I/O
    // text.
    struct statvfs vfs;
    return ::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0;
}

} // namespace

bool IsPlainSQLiteFile(const std::string& path)
{
    // A file shorter than 16 bytes fails the read and counts as not plain. That includes an empty
    // file, which is why PrepareModuleDB tests the size separately.
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kPlainHeader] = {0};
    return in.read(head, sizeof head) && std::memcmp(head, kPlainHeader, sizeof head) == 0;
}

CDBFailure ClassifyDBFailure(const std::string& path, int code, const std::string& engineText)
{
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    // Taken before the file system is looked at, because this failure concerns the key file and
    // not the file at path.
    if (primary == SQLITE_AUTH)
        return Make(EDBFailure::KeyFile, engineText); // it names the key file and what to do
    CDBFailure out;
    if (ClassifyByFileSystem(path, primary, out))
        return out;
    switch (primary) {
    case SQLITE_FULL:
        return Make(EDBFailure::DiskFull, "the disk holding " + path + " is full; free some space and start again");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Make(EDBFailure::Busy, path + " is in use by another process; stop it and start again");
    case SQLITE_CORRUPT:
        return Make(EDBFailure::Damaged, path + " is a damaged database; put it back from a backup");
    // The engine gives this one code for a wrong key and for a file that is no database, so the
    // file's header and size have to tell them apart.
    case SQLITE_NOTADB: {
        struct stat st;
        const off_t size = ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
        if (IsPlainSQLiteFile(path))
            return Make(EDBFailure::Damaged, path + " is a damaged database (its pages do not read); put it back "
                                                    "from a backup");
        // A file of 1300 bytes leaves 276 over after two pages of 512 and is reported as cut off;
        // one of 4096 bytes divides evenly and goes on to the other-key text. A failed stat counts
        // as size 0 and ends here too.
        if (size < kMinPage || size % kMinPage != 0)
            return Make(EDBFailure::Truncated, path + " is not a database: it is cut off or is another kind of file; "
                                                      "put the database back from a backup");
        return Make(EDBFailure::OtherKey,
                    path +
                        " is not a database of this installation: it is keyed with another key, or damaged; a "
                        "file of another installation needs that installation's key file " +
                        Keel::Secrets::KeyFilePath() + " (installations that exchange databases share one)");
    }
    case SQLITE_IOERR:
        // A full disk can surface as an I/O error instead of SQLITE_FULL, so the free space is
        // checked before the general text is used.
        if (NoSpaceLeft(FolderOf(path)))
            return Make(EDBFailure::DiskFull, "the disk holding " + path + " is full; free some space and start again");
        return Make(EDBFailure::Other, path + " could not be read or written (" + engineText + ")");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Make(EDBFailure::NotWritable,
                    path + " cannot be written (" + engineText + "); give the module's user write access to it");
    case SQLITE_CANTOPEN:
        return Make(EDBFailure::Other, path + " cannot be opened (" + engineText + ")");
    default:
        return Make(EDBFailure::Other, path + " cannot be used (" + engineText + ")");
    }
}

CDBFailure ClassifyDBFailure(const std::string& path, const Rowvault::CSQlite3Error& error)
{
    return ClassifyDBFailure(path, error.GetErrorCode(), error.GetErrorMessage());
}

std::string DescribeDBFailure(const std::string& path, const Rowvault::CSQlite3Error& error)
{
    return ClassifyDBFailure(path, error).text;
}

bool PrepareModuleDB(const std::string& path, std::string& reason)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return true; // the check creates it
    if (S_ISREG(st.st_mode) && (st.st_size == 0 || IsPlainSQLiteFile(path)))
        return true; // empty or plain: the check takes it up and keys it
    try {
        // Thrown inside the try so that a folder or link ends in the same catch as a failed open.
        // The code is not SQLITE_NOTADB, so no earlier key is tried on it.
        if (!S_ISREG(st.st_mode))
            throw Rowvault::CSQlite3Error(SQLITE_CANTOPEN, "not a regular file");
        Rowvault::CSQLite3Conn conn;
        // The empty key with useKey true selects the installation's static key.
        conn.Open(path, true, std::string());
        return true;
    } catch (const Rowvault::CSQlite3Error& e) {
        // Only a key file's key has an earlier form, and only while it is the key in use.
        std::string legacy, key, why;
        // The order matters: the keys are fetched only after the engine has said the file does not
        // read. The last test compares the key in use with the earlier one in raw form, so "ab12"
        // must match "x'ab12'"; a key from elsewhere fails it and the file stays untouched.
        const bool haveLegacy = (e.GetErrorCode() & 0xFF) == SQLITE_NOTADB &&
                                Keel::Secrets::LegacyDatabaseKey(legacy) &&
                                Rowvault::CSQLite3Conn::GetStaticKey(key, why) && key == "x'" + legacy + "'";
        if (!haveLegacy) {
            Wipe(legacy);
            Wipe(key);
            reason = DescribeDBFailure(path, e);
            return false;
        }
        bool legacyReads = false;
        // This connection lives only inside the try block and is gone before the rewrite below.
        // Its error is dropped, because the reason reported is that of the first open, made with
        // the key in use.
        try {
            Rowvault::CSQLite3Conn conn;
            conn.Open(path, true, legacy);
            legacyReads = true;
        } catch (const Rowvault::CSQlite3Error&) {
        }
        if (!legacyReads) {
            Wipe(legacy);
            Wipe(key);
            reason = DescribeDBFailure(path, e);
            return false;
        }
        // Both keys are needed up to this call and are wiped right after it, on success and on
        // failure alike.
        const bool moved = ChangeDbPasswd(legacy, key, path);
        Wipe(legacy);
        Wipe(key);
        if (!moved) {
            reason = path + " could not be moved to the raw key and is kept as it was: " + LastCryptFailure();
            return false;
        }
        KLOG_INFO(kLogger, "%s now uses the raw key of the installation.", path.c_str());
        return true;
    }
}

bool PrepareDataFolderFiles(const std::string& dir, std::string& reason)
{
    const std::string keyFile = Keel::Secrets::KeyFilePath();
    const std::string main = dir + "Doorward";
    struct stat st;
    // The order of the tests counts: errno is read straight after the lstat that sets it, and the
    // following stat reuses st for the database. An empty or plain main database does not stop the
    // start here, since it can be read without the lost key.
    if (Rowvault::CSQLite3Conn::StaticKeyFromKeyFile() && ::lstat(keyFile.c_str(), &st) != 0 && errno == ENOENT &&
        ::stat(main.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && !IsPlainSQLiteFile(main)) {
        // A new key file would make a keyed database unreadable for good.
        reason = "the key file " + keyFile + " is missing, but the database " + main +
                 " is keyed; put the installation's key file back (its databases cannot be read without it)";
        return false;
    }
    // A start killed while it wrote the key file leaves its temporary file; the folder's holder
    // clears them before a fresh key file may be written.
    Keel::Secrets::RemoveKeyFileLeftovers();
    if (!Keel::Secrets::CheckKeys(reason))
        return false;
    // Either of these two failing ends the start with its reason, unlike the files handled further
    // down.
    for (const char* name : {"Doorward", "VideoIntercom"}) {
        if (!PrepareModuleDB(dir + name, reason))
            return false;
    }
    // One unreadable week or face file must not keep the module from starting; it is left alone.
    const struct {
        const char* prefix;
        size_t length;
    } kinds[] = {{"EventDB", 25}, {"FaceTable", 23}};
    for (const auto& kind : kinds) {
        for (const std::string& name : Keel::FileUtil::ListFileNames(dir, kind.prefix, kind.length)) {
            // A string of its own for each file keeps the caller's reason untouched, since the
            // function still returns true after such a failure.
            std::string why;
            if (!PrepareModuleDB(dir + name, why))
                KLOG_ERROR(kLogger, "%s.", why.c_str());
        }
    }
    return true;
}

} // namespace Viewhub
