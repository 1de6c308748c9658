#pragma once

#include "Rowvault/SQLite3Conn.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

// Copying the rows of one database file into a fresh file of a newer layout: the tables both
// files have are emptied in the target and filled from the source. Used by every database
// upgrade, so that there is one copy and one set of rules.
//
// Names of tables and columns come from the source file, which is outside input: a table is
// copied only when the target has a table of exactly that name, a column only when the
// target's table has it, and every name reaches SQL as a quoted identifier. Values are bound.
namespace Rowvault {

struct CopyOptions {
    // Tables never copied: the target keeps its own name and version rows.
    std::vector<std::string> skipTables{"Unit"};
    // When not empty, only these tables are candidates (still only where both files have them).
    std::vector<std::string> onlyTables;
    // Refuse a source whose Unit version is newer than the target's.
    bool refuseNewerSource = true;
    // Empty the chosen tables of the target before copying (in the copy's transaction).
    bool clearTarget = true;
    // For merges into a target that keeps its rows: a source row that the target already
    // holds (a key or unique conflict) is skipped instead of failing the copy.
    bool skipConflictingRows = false;
    // Text columns (exact, case-sensitive names, in any table) that old files hold in the local
    // 8-bit code page; their values pass through `convert` (Keel::LocalToUTF8 when empty).
    std::set<std::string> convertedColumns{"HostName",    "DoorName",   "CardReaderName",
                                           "AlarmInName", "CardHolder", "OrgnizationName"};
    std::function<std::string(const std::string&)> convert;
    // Optional notices: a source table the target does not have; a source column that the
    // target's table does not have (its values are left behind).
    std::function<void(const std::string& table)> onTableFiltered;
    std::function<void(const std::string& table, const std::string& column)> onColumnFiltered;
};

struct CopyReport {
    bool refused = false;     // newer source: nothing was touched
    int errorCode = 0;        // the engine's code when a wrapper error stopped the copy
    std::string errorMessage; // the refusal text or the wrapper's error text
    std::vector<std::string> copiedTables;
    size_t rowsCopied = 0;
    size_t rowsSkipped = 0; // conflicting rows left out under skipConflictingRows
};

// The whole upgrade copy. Both files must exist; both are opened with the static key rules
// (useKey true, empty key). True when the copy ran to its end; false when refused or stopped
// by an error, with the text in report.errorMessage. Emptying and filling run in one
// transaction: after any failure, a row the target refuses included, the target is unchanged.
bool CopyCommonTables(const std::string& sourcePath, const std::string& targetPath, const CopyOptions& options,
                      CopyReport& report);

// The steps, for callers that hold their own connections. They throw CSQlite3Error.
// Tables of the file, in the order the engine lists them.
void ListTables(CSQLite3Conn& conn, std::vector<std::string>& names);
// Empties the tables in one transaction; any failure rolls it back.
void ClearTables(CSQLite3Conn& conn, const std::vector<std::string>& names);
// Copies the tables in order within one transaction on the target; any failure rolls it back.
void CopyTables(CSQLite3Conn& source, CSQLite3Conn& target, const std::vector<std::string>& names,
                const CopyOptions& options, CopyReport& report);
// Copies every row of one table that both files have, each value with its own type: integers
// and floats exactly, blobs byte for byte, NULL as NULL. Any row the target refuses throws.
void CopyTable(CSQLite3Conn& source, CSQLite3Conn& target, const std::string& table, const CopyOptions& options,
               CopyReport& report);

// name as an SQL identifier: in double quotes, inner quotes doubled.
std::string QuoteIdentifier(const std::string& name);

} // namespace Rowvault
