#include "Keel/Secrets.h"

#include "Keel/FileUtil.h"
#include "Keel/StringUtil.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Keel {
namespace Secrets {
namespace {

const char kKeyFileName[] = "doorward.keys";

struct Keys {
    std::string db;    // passphrase text of the database files
    std::string field; // raw 64 bytes
    std::string maintain;
};

std::string ToHex(const unsigned char* data, size_t len)
{
    return StringUtil::Vlue2HexString(data, static_cast<int>(len));
}

bool FromHex(const std::string& hex, std::string& out)
{
    return StringUtil::HexDecode(hex, out);
}

bool ParseKeyFile(const std::string& path, Keys& keys)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    bool haveDb = false, haveField = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "db") {
            keys.db = value;
            haveDb = true;
        } else if (name == "field") {
            haveField = FromHex(value, keys.field) && keys.field.size() == 64;
        } else if (name == "maintain") {
            keys.maintain = value;
        }
    }
    return haveDb && haveField;
}

// Writes a fresh key file without ever exposing a partial one: the keys go to a private
// temporary file that is then linked into place, so two starts racing agree on one file.
bool CreateKeyFile(const std::string& path)
{
    unsigned char db[32], field[64];
    if (RAND_bytes(db, sizeof db) != 1 || RAND_bytes(field, sizeof field) != 1)
        return false;
    const std::string text = "db=" + ToHex(db, sizeof db) + "\nfield=" + ToHex(field, sizeof field) + "\nmaintain=\n";
    OPENSSL_cleanse(db, sizeof db);
    OPENSSL_cleanse(field, sizeof field);

    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(&tmp[0]);
    if (fd < 0)
        return false;
    fchmod(fd, S_IRUSR | S_IWUSR);
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    close(fd);
    const bool linked = written && (link(tmp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    unlink(tmp.c_str());
    return linked;
}

std::mutex g_mutex;
std::map<std::string, Keys> g_cache; // by key-file path

// The installation's key of the given kind. Field keys are asked for on every coded value,
// so only the one asked for is copied out.
bool InstallationKey(std::string Keys::*kind, std::string& key)
{
    const std::string path = FileUtil::GetCurExeDirUtf8() + kKeyFileName;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_cache.find(path);
    if (it == g_cache.end()) {
        Keys loaded;
        if (!ParseKeyFile(path, loaded)) {
            if (access(path.c_str(), F_OK) == 0)
                return false; // a damaged key file is never replaced: files keyed with it would be lost
            if (!CreateKeyFile(path) || !ParseKeyFile(path, loaded))
                return false;
        }
        it = g_cache.emplace(path, loaded).first;
    }
    key = it->second.*kind;
    return true;
}

// A key given as hex in the environment, decoded once per thread for as long as the text
// stays the same.
bool KeyFromHexEnv(const char* env, std::string& key)
{
    thread_local std::string lastText, lastKey;
    thread_local bool lastValid = false;
    if (lastText != env) {
        lastText = env;
        lastValid = FromHex(lastText, lastKey) && lastKey.size() == 64;
    }
    if (lastValid)
        key = lastKey;
    return lastValid;
}

} // namespace

std::string GetDatabaseKey()
{
    if (const char* env = std::getenv("DOORWARD_DB_KEY"))
        return env;
    std::string key;
    return InstallationKey(&Keys::db, key) ? key : std::string();
}

std::string GetFieldKey()
{
    std::string key;
    if (const char* env = std::getenv("DOORWARD_FIELD_KEY"))
        return KeyFromHexEnv(env, key) ? key : std::string();
    return InstallationKey(&Keys::field, key) ? key : std::string();
}

std::string GetMaintainSecret()
{
    if (const char* env = std::getenv("DOORWARD_MAINTAIN_SECRET"))
        return env;
    std::string key;
    return InstallationKey(&Keys::maintain, key) ? key : std::string();
}

} // namespace Secrets
} // namespace Keel
