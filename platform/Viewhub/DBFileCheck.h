#pragma once

#include "Viewhub/DBVersion.h"

#include <string>
#include <vector>

namespace Rowvault {
class CSQLite3Conn;
}

// What the host's database roads (start-up check, restore, import) learn about a file before
// they trust it, and how they make their work files. A file from outside is never taken as
// it is: its version must be one this build knows, its layout is compared with the schema,
// and its coded columns must decode under this installation's field key.
namespace Viewhub {

struct DBInspection {
    bool hasVersion = false;  // the Unit table holds a 'version' row
    std::string versionText;  // that row as stored
    bool versionKnown = true; // false when the row is there but is no version (CDBVersion::Parse)
    CDBVersion version;       // 0.0.0.0 without a row or when it does not parse
    // Every way the file differs from the schema of its database: a declared table whose
    // columns are missing, extra or in another order, and every object the schema does not
    // declare (tables, indexes, triggers, views). Tables the file lacks are not listed: the
    // check declares them in place.
    std::vector<std::string> layoutFaults;
};

// Reads the file on an open connection. Throws Rowvault::CSQlite3Error.
DBInspection InspectDB(Rowvault::CSQLite3Conn& conn, const std::string& dbName);

// Test-decodes the non-empty values of every coded column of the file (a sample of each)
// under this installation's field key. False with "table.column" in failedColumn when a value
// does not decode: the file was made under another installation's keys. Throws
// Rowvault::CSQlite3Error.
bool CodedColumnsDecode(Rowvault::CSQLite3Conn& conn, std::string& failedColumn);

// Makes an empty file at path that only its owner may read or write (0600), replacing any
// earlier file and journal; the engine then fills it and its journal keeps that mode, so no
// work copy is ever readable by others. False when it cannot be made.
bool CreatePrivateFile(const std::string& path);

// Removes a database work file and its journal, when there.
void RemoveDBFile(const std::string& path);

// Writes the file's data to disk before it is renamed into place.
bool SyncFile(const std::string& path);

} // namespace Viewhub
