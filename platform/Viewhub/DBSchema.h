#pragma once

#include <string>
#include <vector>

// The one source of the module's database layouts: the access-control database, the weekly
// event databases, the face-template files and the left-over video-intercom database. The
// start-up check creates and upgrades files from these lists, the importers check foreign
// table and column names against them, and the tests run every statement shape against them.
//
// Every declaration is one statement with IF NOT EXISTS, so running a list over a file that
// already holds it changes nothing.
namespace Viewhub {
namespace DBSchema {

const char* const kCurrentVersion = "2.7.1.0";

const char* const kAccessControlDBName = "Doorward";
const char* const kVideoIntercomDBName = "VideoIntercom";

// Weekly event files are "EventDB_<Monday yyyyMMdd>_<Sunday yyyyMMdd>"; their 'name' row says
// "AccessCCDB" whatever the week.
const char* const kEventDBFilePrefix = "EventDB_";
const char* const kEventDBName = "AccessCCDB";
// From this version on, event times are stored as UTC texts; older files hold local-time
// texts and are converted when they are upgraded. A module that reads local texts would read
// the new ones wrongly, so this is also the oldest compatible version.
const char* const kEventDBUTCTimesVersion = "2.7.2.0";
const char* const kEventDBVersion = "2.7.2.0";
const char* const kEventDBLastCompatibleVersion = "2.7.2.0";

// Face-template files are "FaceTable<yyyyMMddHHmmss>"; their 'name' row is the file's name.
const char* const kFaceDBFilePrefix = "FaceTable";
const char* const kFaceDBVersion = "2.6.2.0";

// Writes one Unit row (bind key, then value). A row already present is kept, so creating a
// file over an existing one never fails on the key and never overwrites its version.
const char* const kUnitInsertSql = "INSERT OR IGNORE INTO Unit VALUES(?, ?)";

// One entry of a layout: a table, or an index of one. Tables come before their indexes.
struct TableDecl {
    const char* name;              // table or index name
    const char* createSql;         // one CREATE ... IF NOT EXISTS statement, no trailing ';'
    const char* indexOf = nullptr; // for an index: the table it serves; null for a table
};

struct UnitRow {
    std::string key;
    std::string value;
};

// "Doorward".
const std::vector<TableDecl>& AccessControlTables();
// Every "EventDB_..." file.
const std::vector<TableDecl>& EventDBTables();
// Every "FaceTable..." file.
const std::vector<TableDecl>& FaceDBTables();
// "VideoIntercom": the intercom logs that the merge carries into "Doorward". Their layout is
// the one they have in "Doorward", declared once for both.
const std::vector<TableDecl>& VideoIntercomTables();

// The layout of a database by its file name ("Doorward", "VideoIntercom", "EventDB_...",
// "FaceTable...") or by the event files' Unit name "AccessCCDB"; empty for any other name.
const std::vector<TableDecl>& TablesFor(const std::string& dbName);

// The Unit rows a fresh file of that database gets, in the order they are written; empty for
// a name TablesFor does not know. "Doorward" gets an empty "Scene" row: the scene is only ever
// updated in place, never inserted, so a fresh database must already hold the row.
std::vector<UnitRow> UnitRows(const std::string& dbName);

// The declared table of that name (exact, case-sensitive); null for unknown names and index
// entries.
const TableDecl* FindTable(const std::vector<TableDecl>& decls, const std::string& table);

// Column names of a table in declaration order, which is the order SELECT * returns them and
// the order positional readers and column-less inserts rely on. Empty for unknown tables.
std::vector<std::string> ColumnsOf(const std::vector<TableDecl>& decls, const std::string& table);
// The same over every layout above (a table shared by two databases has one declaration).
std::vector<std::string> ColumnsOf(const std::string& table);

// A column whose values the module codes with the installation's field key.
struct CodedColumn {
    const char* table;
    const char* column;
};
// Every coded column of the access-control database.
const std::vector<CodedColumn>& CodedColumns();

// Exact, case-sensitive membership tests for names read from foreign files.
bool HasTable(const std::vector<TableDecl>& decls, const std::string& table);
bool HasColumn(const std::vector<TableDecl>& decls, const std::string& table, const std::string& column);

} // namespace DBSchema
} // namespace Viewhub
