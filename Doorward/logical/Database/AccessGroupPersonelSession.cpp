/*
 * Stores which persons belong to which access group, one row per pair, through the process-wide
 * connection. The functions keep no state of their own, so each call reaches the database, and
 * grouping several of them takes the Begin and Commit pair below.
 */
#include "logical/Database/AccessGroupPersonelSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace AccessGroupPersonelSession {

using Rowvault::CSQLite3Recordset;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

} // namespace

bool AddAccessGroupPersonel(const std::string& personelGuid, const std::string& groupGuid)
{
    // The parameters take the person first but the table holds the group first, so the bound
    // values are swapped here. Both are plain strings, and the compiler would not notice a wrong
    // order.
    return Conn().Execute("INSERT INTO AccessGroupPersonel values(?, ?)", {groupGuid, personelGuid});
}

bool QueryAccessGroupPersonelByAccessGroupID(std::vector<std::string>& personels, const std::string& groupGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM AccessGroupPersonel WHERE AccessGroupID = ?", {groupGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        personels.push_back(rs.GetString(1));
    return true;
}

bool DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID(const std::string& personelGuid,
                                                           const std::string& groupGuid)
{
    return Conn().Execute("DELETE FROM AccessGroupPersonel WHERE AccessGroupID = ? AND PersonelID = ?",
                          {groupGuid, personelGuid});
}

bool DeleteAccessGroupPersonelByAccessGroupID(const std::string& groupGuid)
{
    return Conn().Execute("DELETE FROM AccessGroupPersonel WHERE AccessGroupID = ?", {groupGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    // If an earlier insert of the batch failed and its result was ignored, the outermost commit
    // still returns false and no row of the batch stays.
    return Conn().Commit();
}

} // namespace AccessGroupPersonelSession
} // namespace Doorward
