#pragma once

#include <string>

namespace Rowvault {
class CSQlite3Error;
}

// Why a database file cannot be used, said once for every road that opens one (start-up,
// check, upgrade, import): each text names the file, says why (a folder or link in its place,
// not writable, not a database, another key, damaged key file, disk full) and what to do.
namespace Viewhub {

enum class EDBFailure {
    KeyFile,       // the installation's key file cannot be used
    FolderMissing, // the file's folder is missing or is a file
    NotWritable,   // the folder or the file cannot be written or read by the module's user
    NotAFile,      // a folder, link or other non-file stands where the database belongs
    Truncated,     // not a database: too short or cut off
    OtherKey,      // keyed with another key (or damaged past telling)
    Damaged,       // a database whose pages do not read
    DiskFull,
    Busy, // another process holds it
    Other,
};

struct CDBFailure {
    EDBFailure kind = EDBFailure::Other;
    std::string text; // the whole sentence, naming the file
};

// The failure of an open of (or a statement on) the file at path, from the wrapper's error
// code and text. The file itself is looked at (lstat, size, first bytes) to tell the causes
// apart.
CDBFailure ClassifyDBFailure(const std::string& path, int code, const std::string& engineText);
CDBFailure ClassifyDBFailure(const std::string& path, const Rowvault::CSQlite3Error& error);
// The text alone.
std::string DescribeDBFailure(const std::string& path, const Rowvault::CSQlite3Error& error);

// True when the file starts as an unkeyed SQLite database does.
bool IsPlainSQLiteFile(const std::string& path);

// Makes sure the module can open the file at path with its key: a missing or plain file passes
// (the check creates or encrypts it); a file keyed with the earlier passphrase form of the
// installation's key is rewritten under the raw key, all or nothing (a kill leaves the old file).
// False with the reason when the file cannot be read.
bool PrepareModuleDB(const std::string& path, std::string& reason);

// The start-up's first look at the data folder dir (ending with a separator): the key file is
// usable (and not missing while keyed databases are there), "Doorward" and "VideoIntercom"
// open with the module's key, and the event and face-template databases are moved to the raw
// key (one that cannot be read is logged and left alone). False with the reason.
bool PrepareDataFolderFiles(const std::string& dir, std::string& reason);

} // namespace Viewhub
