#pragma once

#include <string>
#include <vector>

namespace Rowvault {
class CSQLite3Conn;
struct CopyOptions;
struct CopyReport;
} // namespace Rowvault

namespace Doorward {

// Carries the rows of an older database file into a fresh file of the current layout, for the
// upgrade of event databases. Only the tables both files have are copied (Unit never: the
// target keeps its own name and version), only the columns the target's table has, each value
// with its own type; the six name columns of older files pass from the local code page to
// UTF-8. Made on the stack for one conversion.
class CDBUpdate {
public:
    // True when the copy ran to its end. False when the source is newer than the target, or
    // an error stopped the copy; the text is then in GetLastErrorMsg.
    bool ImportData(const std::string& source, const std::string& target);
    std::string GetLastErrorMsg() const { return m_strLastError; }

    // The steps of the copy, on connections of the caller. They throw Rowvault::CSQlite3Error.
    // The tables of the file, in the order the engine lists them.
    void GetTableNames(std::vector<std::string>& names, Rowvault::CSQLite3Conn& conn);
    // Empties the tables in one transaction.
    void ClearTables(Rowvault::CSQLite3Conn& conn, const std::vector<std::string>& names);
    // Copies the tables in order, within one transaction on the target.
    void CopyTables(Rowvault::CSQLite3Conn& source, Rowvault::CSQLite3Conn& target,
                    const std::vector<std::string>& names);
    // Copies every row of one table ("SELECT * FROM" the table) into the target's table.
    void CopyTable(Rowvault::CSQLite3Conn& source, Rowvault::CSQLite3Conn& target, const std::string& table);

private:
    static Rowvault::CopyOptions Options();

    std::string m_strLastError;
};

} // namespace Doorward
