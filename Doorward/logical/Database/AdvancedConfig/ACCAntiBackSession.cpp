/*
 * Reads and writes ACCAntiBack rows through the one connection that
 * CAccessControllerDBConn::Instance() returns; the functions keep no state of their own. Values
 * are bound to placeholders, and query results pass through a local recordset into the caller's
 * records. Most reads pick columns by position, so the order in which AddAntiBack writes them and
 * the order in which the queries read them must stay the same. Statements that belong together go
 * between BeginTransaction and CommitTransaction.
 */
#include "logical/Database/AdvancedConfig/ACCAntiBackSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace ACCAntiBackSession {

using Rowvault::CSQLite3Recordset;

namespace {
// Instance() is dereferenced as it comes, so it must yield a valid pointer before a function here
// is called.
CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}
} // namespace

std::string AddAntiBack(const ACCAntiBackInfo& rule, bool& ok)
{
    const std::string id = Keel::GuidUtil::CreateGuid();
    // Without a column list the seven values must stand in the table's own order;
    // QueryAntiBackByDeviceGUID reads them back as columns 0 to 6.
    ok = Conn().Execute("INSERT INTO ACCAntiBack VALUES(?, ?, ?, ?, ?, ?, ?)",
                        {id, rule.DeviceGUID, rule.ReaderGUID, rule.NextReaderList, rule.IsFirstReader,
                         rule.EnableAntiBack, rule.IsDownLoadAntiBack});
    // Returned even after a failed insert, so the GUID names a stored row only when ok is true.
    return id;
}

bool QueryAntiBackByDeviceGUIDAndEnableAntiBack(const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCAntiBack WHERE DeviceGUID = ? AND EnableAntiBack = 1", {deviceGuid}, rs);
    // False covers both a failed query and a device without an enabled rule; ok tells the two
    // apart.
    return ok && !rs.IsEOF();
}

bool IsAntiBackExistByReaderGUID(const std::string& readerGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCAntiBack WHERE ReaderGUID = ?", {readerGuid}, rs);
    // Without an answer the reader may have a rule: only a query that ran can say it has none.
    return !ok || !rs.IsEOF();
}

void QueryAntiBackByDeviceGUID(std::vector<ACCAntiBackInfo>& rules, const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCAntiBack WHERE DeviceGUID = ?", {deviceGuid}, rs);
    // After a failed query the caller's vector is unchanged.
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        ACCAntiBackInfo info;
        info.IDAntiBack = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.ReaderGUID = rs.GetString(2);
        info.NextReaderList = rs.GetString(3);
        info.IsFirstReader = rs.GetInt(4);
        info.EnableAntiBack = rs.GetInt(5);
        info.IsDownLoadAntiBack = rs.GetInt(6);
        rules.push_back(std::move(info));
    }
}

void QueryAntiBackByReaderGUIDAndDeviceGUID(ACCAntiBackInfo& rule, const std::string& readerGuid,
                                            const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok =
        Conn().Query("SELECT * FROM ACCAntiBack WHERE ReaderGUID = ? AND DeviceGUID = ?", {readerGuid, deviceGuid}, rs);
    // ok stays true when the query ran but matched nothing, so ok alone does not show that rule
    // was filled.
    if (!ok || rs.IsEOF())
        return;
    // Columns 1 and 2 are skipped: DeviceGUID and ReaderGUID of rule keep whatever the caller put
    // there.
    rule.IDAntiBack = rs.GetString(0);
    rule.NextReaderList = rs.GetString(3);
    rule.IsFirstReader = rs.GetInt(4);
    rule.EnableAntiBack = rs.GetInt(5);
    rule.IsDownLoadAntiBack = rs.GetInt(6);
}

void QueryAntiBackByReaderGUID(std::string& nextReaderList, const std::string& readerGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT NextReaderList FROM ACCAntiBack WHERE ReaderGUID = ?", {readerGuid}, rs);
    // Only one column is selected, so the list is at position 0 here and not at 3 as in the SELECT
    // * queries.
    if (ok && !rs.IsEOF())
        nextReaderList = rs.GetString(0);
}

void DeleteAntiBackByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCAntiBack WHERE DeviceGUID = ?", {deviceGuid});
}

void DeleteAntiBackByReaderGUID(const std::string& readerGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCAntiBack WHERE ReaderGUID = ?", {readerGuid});
}

void ModifyIsDownLoadAntiBack(const std::string& deviceGuid, int downloaded, bool& ok)
{
    // Sets the flag on all rows of the device at once; there is no narrowing to one reader.
    ok = Conn().Execute("UPDATE ACCAntiBack SET IsDownLoadAntiBack = ? WHERE DeviceGUID = ?", {downloaded, deviceGuid});
}

// The transaction belongs to the shared connection, so statements that other session namespaces
// run on it before the commit fall inside it too.
bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCAntiBackSession
} // namespace Doorward
