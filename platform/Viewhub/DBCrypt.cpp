#include "Viewhub/DBCrypt.h"

#include "Viewhub/DBOpenCheck.h"
#include "Viewhub/DBFileCheck.h"

#include "Keel/Log.h"
#include "Rowvault/SQLite3Conn.h"
#include "krt/krt.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Viewhub {

namespace {

const char kLogger[] = "Viewhub";

thread_local std::string t_lastFailure;
const char kExportSchema[] = "doorward_export";

// How the source of an export is opened.
struct SourceKey {
    bool useKey;
    std::string key;
};

void Wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
}

// Opens src with the first way that reads it.
bool OpenSource(Rowvault::CSQLite3Conn& conn, const std::string& src, const std::vector<SourceKey>& ways,
                std::string& error, int& code)
{
    for (const SourceKey& way : ways) {
        try {
            conn.Open(src, way.useKey, way.key);
            return true;
        } catch (const Rowvault::CSQlite3Error& e) {
            error = e.GetErrorMessage();
            code = e.GetErrorCode();
        }
    }
    return false;
}

// Writes a keyed (or plain) copy of the open source into the file at target, which must not
// exist. The key reaches the engine as a bound value, so it never appears in a statement text.
void Export(Rowvault::CSQLite3Conn& source, const std::string& target, const std::string& key)
{
    Rowvault::CSQLite3Recordset rs;
    source.Query("PRAGMA user_version", rs);
    const long long userVersion = rs.IsEOF() ? 0 : rs.GetInt64(0);

    source.Execute(std::string("ATTACH DATABASE ? AS ") + kExportSchema + " KEY ?",
                   {Rowvault::CSQLite3Value(target), Rowvault::CSQLite3Value(key)});
    try {
        source.Execute(std::string("SELECT sqlcipher_export('") + kExportSchema + "')");
        source.Execute(std::string("PRAGMA ") + kExportSchema + ".user_version = " + std::to_string(userVersion));
    } catch (const Rowvault::CSQlite3Error&) {
        try {
            source.Execute(std::string("DETACH DATABASE ") + kExportSchema);
        } catch (const Rowvault::CSQlite3Error&) {
        }
        throw;
    }
    source.Execute(std::string("DETACH DATABASE ") + kExportSchema);
}

// Reads the finished copy back with its key before it may replace anything.
void Verify(const std::string& path, const std::string& key)
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(path, !key.empty(), key);
    Rowvault::CSQLite3Recordset rs;
    conn.Query("PRAGMA quick_check", rs);
    if (rs.IsEOF() || rs.GetString(0) != "ok")
        throw Rowvault::CSQlite3Error(SQLITE_CORRUPT, "the written copy does not pass its check");
}

void RemoveIfThere(const std::string& path)
{
    if (KRT_AccessFile(path.c_str(), 0) == 0)
        KRT_DeleteFile(path.c_str());
}

// The whole rewrite: source -> "<dst>.part" -> dst.
bool Rewrite(const std::string& src, const std::vector<SourceKey>& ways, const std::string& dst, const std::string& key,
             const char* what)
{
    const std::string from = krt::NormalizePath(src);
    const std::string to = krt::NormalizePath(dst);
    const std::string part = to + ".part";
    if (KRT_AccessFile(from.c_str(), 0) != 0) {
        t_lastFailure = from + " does not exist";
        KLOG_ERROR(kLogger, "%s: %s does not exist.", what, from.c_str());
        return false;
    }
    std::string error;
    bool ok = false;
    t_lastFailure.clear();
    // The copy is its owner's only from the first byte, whatever it holds.
    if (!CreatePrivateFile(part)) {
        KLOG_ERROR(kLogger, "%s: cannot create %s.", what, part.c_str());
        return false;
    }
    {
        Rowvault::CSQLite3Conn source;
        int code = 0;
        if (OpenSource(source, from, ways, error, code)) {
            try {
                Export(source, part, key);
                source.Close();
                Verify(part, key);
                ok = true;
            } catch (const Rowvault::CSQlite3Error& e) {
                error = e.GetErrorMessage();
                t_lastFailure = ClassifyDBFailure(part, e).text;
            }
        } else {
            t_lastFailure = ClassifyDBFailure(from, code, error).text;
        }
    }
    if (ok && std::rename(part.c_str(), to.c_str()) != 0) {
        ok = false;
        error = "cannot rename the copy into place";
        t_lastFailure = "the copy " + part + " could not be put in place of " + to + " (" + std::strerror(errno) + ")";
    }
    if (!ok) {
        RemoveIfThere(part);
        RemoveIfThere(part + "-journal");
        KLOG_ERROR(kLogger, "%s: failed to write %s from %s, errmsg : %s.", what, to.c_str(), from.c_str(),
                   error.c_str());
    }
    return ok;
}

} // namespace

std::string LastCryptFailure()
{
    return t_lastFailure;
}

bool CopyAndEncryptDB(const char* key, int keyLen, const std::string& src, const std::string& dst)
{
    std::string newKey = key && keyLen > 0 ? std::string(key, static_cast<size_t>(keyLen)) : std::string();
    // A plain source first; a source keyed with the installation's key second.
    const std::vector<SourceKey> ways = {{false, std::string()}, {true, std::string()}};
    const bool ok = Rewrite(src, ways, dst, newKey, "CopyAndEncryptDB");
    Wipe(newKey);
    return ok;
}

bool ChangeDbPasswd(const std::string& oldKey, const std::string& newKey, const std::string& path)
{
    // The engine's own re-key cannot turn a plain file into a keyed one or back; a rewrite
    // through an export does every case the same way, and all or nothing.
    std::vector<SourceKey> ways = {{!oldKey.empty(), oldKey}};
    const bool ok = Rewrite(path, ways, path, newKey, "ChangeDbPasswd");
    Wipe(ways[0].key);
    return ok;
}

} // namespace Viewhub
