#pragma once

#include "Viewhub/DBVersion.h"

#include <string>

namespace Rowvault {
class CSQLite3Conn;
}

namespace Viewhub {

// What a database file is, read before anything touches it: the name and version its Unit
// table states, and whether it can be read without a key. No state; each path form opens and
// closes a connection of its own and never creates a file that is not there.
class CDBParser {
public:
    // Whether the file needs a key: 0 it opens without one, 1 it is keyed (or is no database
    // at all: the engine cannot tell the two apart), -1 it cannot be read for another reason
    // (missing, a folder, damaged).
    static int IsDBEncrypt(const std::string& path);
    static int CheckEncrypted(const std::string& path);

    // The version of the file opened with `useKey` and `key` (useKey true with an empty key
    // means the installation's static key; useKey false opens it plain). 0.0.0.0 when the
    // file cannot be read or has no version row; the reason is logged at Error.
    static CDBVersion GetVersion(const std::string& path, bool useKey, const std::string& key);
    // The name row of the file, opened with the static key rules; "" when unreadable.
    static std::string GetDBName(const std::string& path);

    // The same on an open connection, which stays open. A wrapper error passes to the caller;
    // a missing row is logged and gives 0.0.0.0 or "".
    static CDBVersion GetVersion(Rowvault::CSQLite3Conn& conn);
    static std::string GetDBName(Rowvault::CSQLite3Conn& conn);

protected:
    // The shared readers, logging under the caller's logger name.
    static std::string ReadUnitValue(Rowvault::CSQLite3Conn& conn, const char* unitKey, const char* logger);
    static std::string ReadUnitValue(const std::string& path, bool useKey, const std::string& key, const char* unitKey,
                                     const char* logger);
    static int ProbeKey(const std::string& path);
};

} // namespace Viewhub
