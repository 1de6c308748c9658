#include "logical/Database/PersonelPhotoSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace PersonelPhotoSession {

namespace {

const char kInsertSql[] =
    "INSERT INTO PersonelPhoto (PhotoHolderID, PhotoIndex, PhotoType, PhotoContent) VALUES (?, ?,  ?, ?) ";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

} // namespace

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

bool AddPersonelPhoto(const std::string& content, const std::string& photoHolderId)
{
    return Conn().Execute(kInsertSql, {photoHolderId, 1, 2, content});
}

bool QueryPersonelPhotoByPhotoHolderID(std::string& content, const std::string& photoHolderId)
{
    Rowvault::CSQLite3Recordset rs;
    if (!Conn().Query("SELECT* FROM PersonelPhoto WHERE PhotoHolderID = ? ", {photoHolderId}, rs))
        return false;
    content = rs.IsEOF() ? std::string() : rs.GetString(3);
    return true;
}

bool ModifyPhotoContent(const std::string& content, const std::string& photoHolderId)
{
    // Update and insert as one step, so another thread cannot add the holder's row between them.
    CAccessControllerDBConn& conn = Conn();
    if (!conn.Begin())
        return false;
    int changed = 0;
    bool ok = conn.Execute("UPDATE PersonelPhoto SET PhotoContent = ? WHERE PhotoHolderID = ?",
                           {content, photoHolderId}, changed);
    if (ok && changed == 0)
        ok = conn.Execute(kInsertSql, {photoHolderId, 1, 1, content});
    const bool committed = conn.Commit();
    return ok && committed;
}

bool DeletePersonelPhotoByPhotoHolderID(const std::string& photoHolderId)
{
    return Conn().Execute("DELETE FROM PersonelPhoto WHERE PhotoHolderID = ?", {photoHolderId});
}

} // namespace PersonelPhotoSession
} // namespace Doorward
