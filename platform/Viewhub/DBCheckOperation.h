#pragma once

#include "Viewhub/DBVersion.h"

#include <QString>
#include <string>

namespace Rowvault {
class CSQLite3Conn;
}

namespace Viewhub {

// Declares every table and index of the layout of dbName ("Doorward", "VideoIntercom", an
// event or face file name) on an open file and writes its Unit rows, in one transaction; what
// exists already is kept. Throws Rowvault::CSQlite3Error.
void DeclareSchema(Rowvault::CSQLite3Conn& conn, const std::string& dbName);

class CBaseDBCheckImpl;

// The host's start-up check of one module database, over the module's check object. Exec
// brings "<executable folder>/<name>" to the current layout:
//  1. asks the module whether the file is there (which names the database to the check);
//  0. puts back, takes or removes the work files a killed earlier run left;
//  2. restores a copy waiting in "maintain/": re-keyed from the maintenance secret to the
//     module key into a work file, checked (a known version not newer than the current one,
//     coded values that decode under this installation's key), and taken like an upgrade:
//     a fresh file of the schema receives its rows by name. The file in use is kept as
//     "<name>.prev" until the whole check has passed, put back when it fails, and only then
//     is the copy removed;
//  3. creates a missing file from the schema;
//  4. encrypts a plain file when the module key is set;
//  5. upgrades a file older than the current version, or one whose tables differ from the
//     schema: a fresh file "<name>.new" of the current layout receives the old rows through
//     the module's ImportData (which also stores what the module must still migrate), then
//     replaces it; a version text that does not parse is refused as a newer one is;
//  6. declares any table of the layout the file still lacks.
// Every step writes a work file and renames it into place, so a failed step leaves the files
// as they were. A file newer than the current version is refused.
class CDBCheckOperation {
public:
    explicit CDBCheckOperation(CBaseDBCheckImpl* impl);

    // 0 on success; -1 with the message written into the check object.
    int Exec();

    // The version the schema gives a fresh file of that database; 0.0.0.0 for unknown names.
    static CDBVersion CurrentVersion(const std::string& dbName);
    // Writes a fresh file of the database's current layout (tables, then Unit rows) at path,
    // keyed with the static key rules; the file must not exist. False with the reason in error.
    static bool CreateDB(const std::string& path, const std::string& dbName, std::string& error);

private:
    // Work files an earlier run left: a kept file is put back, a complete new file taken,
    // anything else removed.
    void CleanStaleFiles(const std::string& name);
    // replaced: the file in use was set aside and is to be removed (or put back) by Exec.
    bool Restore(const std::string& name, QString& msg, bool& replaced);
    bool Create(const std::string& name, QString& msg);
    // False, with the reason and what to do, for a file in the database's place that cannot
    // be taken up as that database (empty, or without the Unit table that names it); such a
    // file is left as it is.
    bool Identifiable(const std::string& name, QString& msg);
    bool EncryptIfPlain(const std::string& name, QString& msg);
    bool Upgrade(const std::string& name, QString& msg);
    bool Complete(const std::string& name, QString& msg);

    CBaseDBCheckImpl* m_pImpl;
};

} // namespace Viewhub
