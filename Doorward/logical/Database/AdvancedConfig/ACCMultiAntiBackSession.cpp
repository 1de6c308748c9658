#include "logical/Database/AdvancedConfig/ACCMultiAntiBackSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ACCMultiAntiBackSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

// Ends a transaction of this family: rolled back unless every step succeeded.
bool Finish(bool done)
{
    if (!done)
        Conn().Rollback();
    return Conn().Commit() && done;
}

bool InsertAll(const MultiAntiBackParam& configuration)
{
    const bool stored = Conn().Execute(
        "INSERT INTO ACCMultiAntiBack('IDAntiBack','EnableAntiBack','AntiBackMode','AntiBackRule',"
        "'AntiBackServerGUID','AntiBackSectorID','FirstReaderGUID','FollowDeviceList') VALUES (?,?,?,?,?,?,?,?);",
        {configuration.IDAntiBack, configuration.EnableAntiBack, configuration.AntiBackMode, configuration.AntiBackRule,
         configuration.AntiBackServerGUID, configuration.AntiBackSectorID, configuration.FirstReaderGUID,
         configuration.FollowDeviceList});
    if (!stored || configuration.Readers.empty())
        return stored;
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(configuration.Readers.size());
    for (const MultiAntiBackReaderInfo& reader : configuration.Readers)
        rows.push_back(
            {reader.IDAntiBack, reader.DeviceGUID, reader.ReaderGUID, reader.NextReaderList, reader.EnableAntiBack});
    return Conn().ExecuteBatch("INSERT INTO ACCMultiAntiBackReader('IDAntiBack','DeviceGUID','ReaderGUID',"
                               "'NextReaderList','EnableAntiBack') VALUES (?,?,?,?,?);",
                               rows);
}

bool DeleteAll()
{
    return Conn().Execute("DELETE FROM ACCMultiAntiBack;", {}) &&
           Conn().Execute("DELETE FROM ACCMultiAntiBackReader;", {});
}

} // namespace

void QueryAllMultiAntiBack(MultiAntiBackParam& configuration, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCMultiAntiBack", rs);
    if (!ok || rs.IsEOF())
        return;
    MultiAntiBackParam stored;
    stored.IDAntiBack = rs.GetString("IDAntiBack");
    stored.EnableAntiBack = rs.GetInt("EnableAntiBack");
    stored.AntiBackMode = rs.GetInt("AntiBackMode");
    stored.AntiBackRule = rs.GetInt("AntiBackRule");
    stored.AntiBackServerGUID = rs.GetString("AntiBackServerGUID");
    stored.AntiBackSectorID = rs.GetInt("AntiBackSectorID");
    stored.FirstReaderGUID = rs.GetString("FirstReaderGUID");
    stored.FollowDeviceList = rs.GetString("FollowDeviceList");
    ACCMultiAntiBackReaderSession::QueryMultiAntiBackReaderByIDAntiBack(stored.IDAntiBack, stored.Readers, ok);
    if (ok)
        configuration = std::move(stored);
}

void AddMultiAntiBack(const MultiAntiBackParam& configuration, bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return;
    ok = Finish(InsertAll(configuration));
}

void DeleteAllMultiAntiBack(bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return;
    ok = Finish(DeleteAll());
}

void DeleteMultiAntiBackByIDAntiBack(const std::string& idAntiBack, bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return;
    ok = Finish(Conn().Execute("DELETE FROM ACCMultiAntiBack WHERE IDAntiBack = ? ", {idAntiBack}) &&
                Conn().Execute("DELETE FROM ACCMultiAntiBackReader WHERE IDAntiBack = ? ", {idAntiBack}));
}

void ReplaceAllMultiAntiBack(const MultiAntiBackParam& configuration, bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return;
    ok = Finish(DeleteAll() && InsertAll(configuration));
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCMultiAntiBackSession
} // namespace Doorward
