#include "logical/Database/DBUpdate.h"

#include "Keel/CodePage.h"
#include "Keel/Log.h"
#include "Rowvault/CopyCommonTables.h"

namespace Doorward {

Rowvault::CopyOptions CDBUpdate::Options()
{
    Rowvault::CopyOptions options;
    options.convert = Keel::LocalToUTF8;
    options.onTableFiltered = [](const std::string& table) {
        KLOG_WARN("ACC", "[Warning]Filter the table [%s], the target database does not exist in this table.",
                  table.c_str());
    };
    return options;
}

bool CDBUpdate::ImportData(const std::string& source, const std::string& target)
{
    Rowvault::CopyReport report;
    if (Rowvault::CopyCommonTables(source, target, Options(), report))
        return true;
    m_strLastError = report.errorMessage;
    if (!report.refused) {
        KLOG_ERROR("ACC", "ImportData error, error code : [%d], error msg [%s].", report.errorCode,
                   report.errorMessage.c_str());
    }
    return false;
}

void CDBUpdate::GetTableNames(std::vector<std::string>& names, Rowvault::CSQLite3Conn& conn)
{
    Rowvault::ListTables(conn, names);
}

void CDBUpdate::ClearTables(Rowvault::CSQLite3Conn& conn, const std::vector<std::string>& names)
{
    Rowvault::ClearTables(conn, names);
}

void CDBUpdate::CopyTables(Rowvault::CSQLite3Conn& source, Rowvault::CSQLite3Conn& target,
                           const std::vector<std::string>& names)
{
    Rowvault::CopyReport report;
    Rowvault::CopyTables(source, target, names, Options(), report);
}

void CDBUpdate::CopyTable(Rowvault::CSQLite3Conn& source, Rowvault::CSQLite3Conn& target, const std::string& table)
{
    Rowvault::CopyReport report;
    Rowvault::CopyTable(source, target, table, Options(), report);
}

} // namespace Doorward
