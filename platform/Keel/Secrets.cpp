/*
 * Hands out the installation's keys and passwords, taking each from its environment variable if
 * set and otherwise from the key file. The getters go through InstallationKeys, which locks
 * g_mutex, has Load refresh the cached entry for the file's path, and copies the keys out. Load
 * creates a missing file, checks its mode and parses it, then rereads it only when its stamp
 * differs. Once a path has yielded keys, only those same keys are accepted from it for the rest of
 * the process. Whoever receives a Keys copy wipes it with Cleanse after taking the value needed.
 */
#include "Keel/Secrets.h"

#include "Keel/FileUtil.h"
#include "Keel/StringUtil.h"
#include "Keel/Log.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Keel {
namespace Secrets {
namespace {

const char kKeyFileName[] = "doorward.keys";
const char kLogger[] = "Keel";
// The database setting that asks for plain files.
const char kPlainSetting[] = "none";
const size_t kDbKeyBytes = 32;
// The issuers' factory password, used until the key file sets another.
const char kDefaultUsbLoginPassword[] = "86093";
// Counted in raw bytes, so the field line carries 128 digits. KeyFromHexEnv holds an environment
// key to the same length.
const size_t kFieldKeyBytes = 64;

// After a successful parse either plain is set and dbHex is empty, or dbHex holds a checked key. A
// new secret added here also has to go into Cleanse and SameKeys.
struct Keys {
    bool plain = false; // "db=none"
    std::string dbHex;  // the database key as its 64 hex digits
    std::string field;  // raw 64 bytes
    std::string maintain;
    // Tells an empty "usblogin=" line, which sets an empty password, from a missing line, which
    // leaves the default in force.
    bool haveUsbLogin = false;
    std::string usbLogin; // the USB card issuers' login password
};

// What identifies the key file's content without reading it.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime = {0, 0};
    // A chmod alone leaves size and mtime as they were, so the mode is needed here to send Load
    // through CheckFileMode again.
    mode_t mode = 0;

    bool operator==(const Stamp& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && mode == o.mode;
    }
};

Stamp StampOf(const struct stat& st)
{
    Stamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.mode = st.st_mode;
    return s;
}

// Overwrites the characters first, because clear alone leaves them in the buffer. The compiler may
// drop a plain memset on memory that is not read again, but not OPENSSL_cleanse.
void Cleanse(std::string& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(&secret[0], secret.size());
    secret.clear();
}

void Cleanse(Keys& keys)
{
    Cleanse(keys.dbHex);
    Cleanse(keys.field);
    Cleanse(keys.maintain);
    Cleanse(keys.usbLogin);
}

// Compares the settings, not the file's text, so edited comments or reordered lines still count as
// the same keys. dbHex is compared as written, so letter case matters there, and a new maintain or
// usblogin value counts as a change too.
bool SameKeys(const Keys& a, const Keys& b)
{
    return a.plain == b.plain && a.dbHex == b.dbHex && a.field == b.field && a.maintain == b.maintain &&
           a.haveUsbLogin == b.haveUsbLogin && a.usbLogin == b.usbLogin;
}

std::string ToHex(const unsigned char* data, size_t len)
{
    return StringUtil::Vlue2HexString(data, static_cast<int>(len));
}

bool FromHex(const std::string& hex, std::string& out)
{
    return StringUtil::HexDecode(hex, out);
}

// The length is tested first, so text of the wrong size is never decoded. The decoded bytes serve
// only as proof and are wiped.
bool IsHexOf(const std::string& text, size_t bytes)
{
    std::string raw;
    const bool ok = text.size() == 2 * bytes && FromHex(text, raw);
    Cleanse(raw);
    return ok;
}

// Callers put line numbers and setting names into why, never a value, because the result ends up
// in the log.
std::string Damaged(const std::string& path, const std::string& why)
{
    return "the key file " + path + " is damaged: " + why +
           "; put the installation's key file back from its backup (databases keyed with it cannot be read "
           "without it)";
}

// Reads the key file strictly: every line is one of its settings, db and field must be there.
bool ParseKeyFile(const std::string& path, Keys& keys, std::string& reason)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "the key file " + path + " cannot be read (" + std::strerror(errno) +
                 "); give the module's user read access to it";
        return false;
    }
    std::string line;
    bool haveDb = false, haveField = false, haveMaintain = false, haveUsbLogin = false, any = false;
    for (int number = 1; std::getline(in, line); ++number) {
        any = true;
        // Binary mode keeps the '\r' of a CRLF ending. Left on, it would make a 64-digit db value
        // 65 characters long and fail the length check.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number);
        const size_t eq = line.find('=');
        // Only the first '=' splits the line, so "maintain=a=b" gives the value "a=b". A line
        // without '=' gets an empty name, which matches no setting and is refused below. Nothing
        // is trimmed, so "db =none" is refused as well.
        const std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        bool* seen = name == "db"         ? &haveDb
                     : name == "field"    ? &haveField
                     : name == "maintain" ? &haveMaintain
                     : name == "usblogin" ? &haveUsbLogin
                                          : nullptr;
        if (!seen) {
            Cleanse(line);
            Cleanse(value);
            reason = Damaged(path, where + " is not a setting of the key file (db=, field=, maintain= or usblogin=)");
            return false;
        }
        // A repeat is refused even when both lines agree, so the order of lines never decides a
        // value.
        if (*seen) {
            Cleanse(line);
            Cleanse(value);
            reason = Damaged(path, where + " sets " + name + " a second time");
            return false;
        }
        *seen = true;
        bool valid = true;
        if (name == "db") {
            if (value == kPlainSetting)
                keys.plain = true;
            else if (IsHexOf(value, kDbKeyBytes))
                keys.dbHex = value;
            else
                valid = false;
        } else if (name == "field") {
            valid = IsHexOf(value, kFieldKeyBytes) && FromHex(value, keys.field);
        } else if (name == "usblogin") {
            keys.haveUsbLogin = true;
            keys.usbLogin = value;
        } else {
            keys.maintain = value;
        }
        // Both strings still hold the secret. They are wiped after keys has its copy and before
        // the failure return below, so neither outcome skips it.
        Cleanse(line);
        Cleanse(value);
        if (!valid) {
            reason = Damaged(path, where + " (" + name + ") is not a key of " +
                                       std::to_string(2 * (name == "db" ? kDbKeyBytes : kFieldKeyBytes)) +
                                       " hex digits" + (name == "db" ? " or \"none\"" : ""));
            return false;
        }
    }
    // A file of zero bytes gives no line at all. One with only comments passes this test and fails
    // the next one, which names db when both settings are missing.
    if (!any) {
        reason = Damaged(path, "it is empty");
        return false;
    }
    if (!haveDb || !haveField) {
        reason = Damaged(path, std::string("it has no ") + (haveDb ? "field" : "db") + " line");
        return false;
    }
    return true;
}

// Writes a fresh key file without ever exposing a partial one: the keys go to a private
// temporary file that is then linked into place, so two starts racing agree on one file.
bool CreateKeyFile(const std::string& path, std::string& reason)
{
    unsigned char db[kDbKeyBytes], field[kFieldKeyBytes];
    if (RAND_bytes(db, sizeof db) != 1 || RAND_bytes(field, sizeof field) != 1) {
        reason = "no random keys could be made for the key file " + path;
        return false;
    }
    // The maintain line is written empty and usblogin is left out, so a new installation starts
    // with the default USB login password.
    std::string text = "db=" + ToHex(db, sizeof db) + "\nfield=" + ToHex(field, sizeof field) + "\nmaintain=\n";
    OPENSSL_cleanse(db, sizeof db);
    OPENSSL_cleanse(field, sizeof field);

    // The temporary file sits beside the key file because link cannot cross filesystems. mkstemp
    // replaces the six X characters in place, so it needs a writable buffer.
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(&tmp[0]);
    if (fd < 0) {
        Cleanse(text);
        reason = "the key file " + path + " cannot be created (" + std::strerror(errno) +
                 "); give the module's user write access to the data folder";
        return false;
    }
    fchmod(fd, S_IRUSR | S_IWUSR);
    // A short write counts as a failure. fsync runs before link, so the final name appears only
    // after the content was flushed.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    // Saved now because close, link and unlink below may overwrite errno.
    const int writeError = errno;
    Cleanse(text);
    close(fd);
    // Unlike rename, link never replaces an existing file. EEXIST means another start was first:
    // its file stands, this one's keys are dropped, and Load then reads the winner's.
    const bool linked = written && (link(tmp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    unlink(tmp.c_str());
    if (!linked)
        reason = "the key file " + path + " cannot be written (" + std::strerror(written ? errno : writeError) + ")";
    return linked;
}

// The checks of the file itself: a regular file that only its owner can read.
bool CheckFileMode(const std::string& path, const struct stat& st, std::string& reason)
{
    if (S_ISDIR(st.st_mode)) {
        reason = "the key file " + path +
                 " is a folder, not a key file; move it away and put the installation's "
                 "key file in its place";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "the key file " + path + " is not a regular file; put the installation's key file in its place";
        return false;
    }
    // Any group or other bit is enough to refuse the file: 0640 fails, while 0600 and 0400 pass.
    // The mode comes from stat, so a symbolic link is judged by its target.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        char mode[8];
        // The mask drops the file type bits, so 0100644 is shown as 0644.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        reason = "the key file " + path + " can be read or written by other users (mode " + mode +
                 "); restrict it to its owner with: chmod 600 " + path;
        return false;
    }
    return true;
}

// usable may go false and come back as the file breaks and is mended, but everUsable stays true
// once set. From then on keys retains the values handed out, even while unusable, as the reference
// for a returning file.
struct Entry {
    bool usable = false;
    bool everUsable = false; // keys were handed out: only these keys may come back
    Keys keys;
    Stamp stamp;
    std::string reason; // why it is not usable
};

// Guards g_cache and g_lastLogged. Load returns a reference into the map, so callers hold the lock
// until they have finished with the entry.
std::mutex g_mutex;
std::map<std::string, Entry> g_cache; // by key-file path
std::string g_lastLogged;

// Loads the key file of path once; later calls only compare the file's stamp, so a file that
// vanished or changed under a running module is noticed without reading it for every value.
const Entry& Load(const std::string& path)
{
    auto it = g_cache.find(path);
    struct stat st;
    const bool present = ::stat(path.c_str(), &st) == 0;
    // Kept because later calls change errno, and only ENOENT may lead to a new key file.
    const int statError = present ? 0 : errno;
    if (it != g_cache.end() && it->second.usable) {
        Entry& e = it->second;
        // No new file is made here, since existing databases need the old keys.
        if (!present) {
            e.usable = false;
            e.reason = "the key file " + path +
                       " was removed while the module runs; put it back (it holds the "
                       "keys of every database of this folder) before the module codes anything again";
            return e;
        }
        if (StampOf(st) == e.stamp)
            return e;
        Keys reread;
        std::string why;
        if (!CheckFileMode(path, st, why) || !ParseKeyFile(path, reread, why)) {
            e.usable = false;
            e.reason = why;
        } else if (!SameKeys(reread, e.keys)) {
            e.usable = false;
            e.reason = "the key file " + path +
                       " was changed while the module runs and holds other keys; put the "
                       "installation's key file back";
        } else {
            // The file was touched or rewritten with the same keys. Without the new stamp every
            // later call would read it again.
            e.stamp = StampOf(st);
        }
        Cleanse(reread);
        return e;
    }
    if (it != g_cache.end()) {
        // Unusable now: it may have been mended (put back, mode fixed) since. Once keys were
        // in use, only the same keys are taken back, so nothing is coded under two keys.
        Entry& e = it->second;
        // Only an entry that never worked and whose file is really absent skips this block and
        // gets a new file below. If keys were in use and the file is still gone, neither branch
        // inside applies and the earlier reason stands.
        if (e.everUsable || present || statError != ENOENT) {
            Keys reread;
            std::string why;
            if (present && CheckFileMode(path, st, why) && ParseKeyFile(path, reread, why)) {
                if (!e.everUsable || SameKeys(reread, e.keys)) {
                    // Wiped first because the assignment may release the old buffers with the keys
                    // still in them.
                    Cleanse(e.keys);
                    e.keys = reread;
                    e.stamp = StampOf(st);
                    e.usable = e.everUsable = true;
                    e.reason.clear();
                } else {
                    e.reason = "the key file " + path +
                               " was changed while the module runs and holds other keys; "
                               "put the installation's key file back";
                }
            } else if (present) {
                e.reason = why;
            }
            Cleanse(reread);
            return e;
        }
        g_cache.erase(it); // never usable and now gone: a fresh folder again
    }

    Entry e;
    std::string why;
    bool ok;
    if (!present && statError == ENOENT) {
        // The first stat failed and left st unset, so it is taken again for the mode check and the
        // stamp. The keys are then parsed from disk, as the file may be another start's.
        ok = CreateKeyFile(path, why) && ::stat(path.c_str(), &st) == 0;
        if (ok)
            ok = CheckFileMode(path, st, why) && ParseKeyFile(path, e.keys, why);
    } else if (!present) {
        why = "the key file " + path + " cannot be read (" + std::strerror(statError) + ")";
        ok = false;
    } else {
        ok = CheckFileMode(path, st, why) && ParseKeyFile(path, e.keys, why);
    }
    // A failure is cached too; the next call finds the entry unusable and tries the file again.
    e.usable = e.everUsable = ok;
    if (ok)
        e.stamp = StampOf(st);
    else
        e.reason = why;
    return g_cache.emplace(path, std::move(e)).first->second;
}

// Drops only direct repeats: the reasons A, A, B, A are logged as A, B, A. The caller holds
// g_mutex.
void LogOnce(const std::string& reason)
{
    if (reason == g_lastLogged)
        return;
    g_lastLogged = reason;
    KLOG_ERROR(kLogger, "%s.", reason.c_str());
}

// The installation's keys, copied out under the lock; false with the reason when unusable.
bool InstallationKeys(Keys& out, std::string& reason)
{
    const std::string path = KeyFilePath();
    std::lock_guard<std::mutex> lock(g_mutex);
    const Entry& e = Load(path);
    if (!e.usable) {
        reason = e.reason;
        LogOnce(reason);
        return false;
    }
    // Forgetting the last reason lets the same failure be logged again if it returns after a
    // recovery.
    g_lastLogged.clear();
    out = e.keys;
    return true;
}

// A key given as hex in the environment, decoded once per thread for as long as the text
// stays the same.
bool KeyFromHexEnv(const char* env, std::string& key)
{
    thread_local std::string lastText, lastKey;
    thread_local bool lastValid = false;
    // A rejected text is remembered as well, so a bad value is not decoded on every call.
    if (lastText != env) {
        lastText = env;
        lastValid = FromHex(lastText, lastKey) && lastKey.size() == kFieldKeyBytes;
    }
    if (lastValid)
        key = lastKey;
    return lastValid;
}

} // namespace

std::string KeyFilePath()
{
    return FileUtil::GetCurExeDirUtf8() + kKeyFileName;
}

int RemoveKeyFileLeftovers()
{
    return FileUtil::RemoveWriteLeftovers(FileUtil::GetCurExeDirUtf8(), kKeyFileName);
}

bool CheckKeys(std::string& reason)
{
    const char* db = std::getenv("DOORWARD_DB_KEY");
    const char* field = std::getenv("DOORWARD_FIELD_KEY");
    const char* maintain = std::getenv("DOORWARD_MAINTAIN_SECRET");
    // Checked even if the key file is fine, because GetFieldKey does not fall back to the file
    // when this variable is set.
    if (field) {
        std::string key;
        if (!KeyFromHexEnv(field, key)) {
            reason = "DOORWARD_FIELD_KEY is not a key of 128 hex digits";
            return false;
        }
        Cleanse(key);
    }
    if (db && field && maintain)
        return true; // nothing is taken from the key file
    Keys keys;
    const bool ok = InstallationKeys(keys, reason);
    Cleanse(keys);
    return ok;
}

bool KeysStillHeld(std::string& reason)
{
    if (std::getenv("DOORWARD_DB_KEY"))
        return true;
    const std::string path = KeyFilePath();
    std::lock_guard<std::mutex> lock(g_mutex);
    // Looked up before Load, which would otherwise create a key file in a folder nobody has asked
    // about yet.
    if (g_cache.find(path) == g_cache.end())
        return true; // nothing was handed out from this folder's key file
    const Entry& e = Load(path);
    if (!e.usable) {
        reason = e.reason;
        LogOnce(reason);
        return false;
    }
    return true;
}

bool DatabaseKey(std::string& key, std::string& reason)
{
    key.clear();
    if (const char* env = std::getenv("DOORWARD_DB_KEY")) {
        key = env;
        return true;
    }
    Keys keys;
    if (!InstallationKeys(keys, reason))
        return false;
    // With the plain setting the key stays empty and the result is still true, so callers must
    // tell plain files from failure by the return value.
    if (!keys.plain)
        key = "x'" + keys.dbHex + "'";
    Cleanse(keys);
    return true;
}

bool LegacyDatabaseKey(std::string& key)
{
    key.clear();
    if (std::getenv("DOORWARD_DB_KEY"))
        return false;
    Keys keys;
    std::string reason;
    // The local reason can be dropped because InstallationKeys has already passed it to LogOnce.
    const bool ok = InstallationKeys(keys, reason) && !keys.plain;
    if (ok)
        key = keys.dbHex;
    Cleanse(keys);
    return ok;
}

std::string GetFieldKey()
{
    std::string key;
    if (const char* env = std::getenv("DOORWARD_FIELD_KEY"))
        return KeyFromHexEnv(env, key) ? key : std::string();
    Keys keys;
    std::string reason;
    if (InstallationKeys(keys, reason))
        key = keys.field;
    Cleanse(keys);
    return key;
}

std::string GetMaintainSecret()
{
    // A variable that is set but empty also counts, and hides the key file's maintain line.
    if (const char* env = std::getenv("DOORWARD_MAINTAIN_SECRET"))
        return env;
    Keys keys;
    std::string reason, secret;
    if (InstallationKeys(keys, reason))
        secret = keys.maintain;
    Cleanse(keys);
    return secret;
}

std::string GetUsbLoginPassword()
{
    if (const char* env = std::getenv("DOORWARD_USB_LOGIN_PASSWORD"))
        return env;
    Keys keys;
    std::string reason, password = kDefaultUsbLoginPassword;
    // The default was put in place beforehand, so it remains unless the file was usable and has a
    // usblogin line.
    if (InstallationKeys(keys, reason) && keys.haveUsbLogin)
        password = keys.usbLogin;
    Cleanse(keys);
    return password;
}

} // namespace Secrets
} // namespace Keel
