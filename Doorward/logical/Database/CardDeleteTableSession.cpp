#include "logical/Database/CardDeleteTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace CardDeleteTableSession {

using Rowvault::CSQLite3Recordset;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

} // namespace

bool AddCardDelete(const CardDeleteInfo& row)
{
    // The check and the insert share one transaction, which holds the connection's lock, so
    // two threads recording the same number cannot both find it missing.
    CAccessControllerDBConn& conn = Conn();
    if (!conn.Begin())
        return false;
    CSQLite3Recordset rs;
    bool ok =
        conn.Query("SELECT * FROM CardDeleteTable WHERE CardNo = ? AND DevGuid = ? ", {row.CardNo, row.DevGuid}, rs) &&
        rs.IsEOF();
    if (ok)
        ok = conn.Execute("INSERT INTO CardDeleteTable (CardGuid, CardNo, DevGuid) VALUES (?, ?, ?) ",
                          {row.CardGuid, row.CardNo, row.DevGuid});
    const bool committed = conn.Commit();
    return ok && committed;
}

bool QueryCardDeleteByDevGuid(std::vector<CardDeleteInfo>& rows, const std::string& devGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM CardDeleteTable WHERE DevGuid = ? ", {devGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        CardDeleteInfo info;
        info.CardGuid = rs.GetString(0);
        info.CardNo = rs.GetString(1);
        info.DevGuid = rs.GetString(2);
        rows.push_back(std::move(info));
    }
    return true;
}

bool DeleteCardDeleteByDevGuidAndCardGuid(const std::string& devGuid, const std::string& cardGuid)
{
    return Conn().Execute("DELETE FROM CardDeleteTable WHERE DevGuid = ? AND CardGuid = ?", {devGuid, cardGuid});
}

bool DeleteCardDeleteByDevGuid(const std::string& devGuid)
{
    return Conn().Execute("DELETE FROM CardDeleteTable WHERE DevGuid = ?", {devGuid});
}

bool DeleteCardDeleteByCardGuid(const std::string& cardGuid)
{
    return Conn().Execute("DELETE FROM CardDeleteTable WHERE CardGuid = ?", {cardGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace CardDeleteTableSession
} // namespace Doorward
