#pragma once

#include "logical/Database/AccessControllerDBConn.h"

#include "Rowvault/SQLite3Recordset.h"

#include <string>
#include <vector>

namespace Doorward {
namespace DBSessionUtil {

// Runs one query on the access-control connection and appends one record per row, as
// read(row) gives it. False, with nothing appended, when the query fails.
template <class T, class Read>
bool QueryRecords(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& values, std::vector<T>& out,
                  Read read)
{
    Rowvault::CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query(sql, values, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        out.push_back(read(rs));
    return true;
}

} // namespace DBSessionUtil
} // namespace Doorward
