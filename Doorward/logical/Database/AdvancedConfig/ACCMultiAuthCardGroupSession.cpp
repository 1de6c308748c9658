#include "logical/Database/AdvancedConfig/ACCMultiAuthCardGroupSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"
#include "Keel/TimeUtil.h"

namespace Doorward {
namespace ACCMultiAuthCardGroupSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kByIdSql[] = "SELECT * FROM ACCMultiAuthCardGroup WHERE IDMultiAuthCardGroup = ?";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

MultiAuthCardGroupInfo ReadRow(const CSQLite3Recordset& rs)
{
    MultiAuthCardGroupInfo info;
    info.IDMultiAuthCardGroup = rs.GetString(0);
    info.DeviceGUID = rs.GetString(1);
    info.CardGroupName = rs.GetString(2);
    info.ValidBeginTime = rs.GetDateTime(3);
    info.ValidEndTime = rs.GetDateTime(4);
    info.CardGroupID = rs.GetInt(5);
    return info;
}

bool Exists(const std::string& sql, const std::vector<CSQLite3Value>& values, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(sql, values, rs);
    return ok && !rs.IsEOF();
}

int FieldOfFirstRow(const std::string& id, int column, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(kByIdSql, {id}, rs);
    return ok && !rs.IsEOF() ? rs.GetInt(column) : 0;
}

} // namespace

std::string AddCardGroup(MultiAuthCardGroupInfo& record, bool& ok)
{
    if (record.IDMultiAuthCardGroup.empty())
        record.IDMultiAuthCardGroup = Keel::GuidUtil::CreateGuid();
    ok = Conn().Execute("INSERT INTO ACCMultiAuthCardGroup(IDMultiAuthCardGroup, DeviceGUID, CardGroupName, "
                        "ValidBeginTime, ValidEndTime, CardGroupID)VALUES(?, ?, ?, ?, ?, ?)",
                        {record.IDMultiAuthCardGroup, record.DeviceGUID, record.CardGroupName,
                         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(record.ValidBeginTime)),
                         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(record.ValidEndTime)),
                         record.CardGroupID});
    return ok ? record.IDMultiAuthCardGroup : std::string();
}

void QueryCardGroupByDeviceGUIDOrderByCardGroupID(std::vector<MultiAuthCardGroupInfo>& records,
                                                  const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? ORDER BY CardGroupID ASC", {deviceGuid},
                      rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next())
        records.push_back(ReadRow(rs));
}

void QueryCardGroupByIDMultiAuthCardGroup(MultiAuthCardGroupInfo& record, const std::string& id, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(kByIdSql, {id}, rs);
    if (ok && !rs.IsEOF())
        record = ReadRow(rs);
}

bool QueryCardGroupByDeviceGUIDAndCardGroupName(const MultiAuthCardGroupInfo& record, bool& ok)
{
    return Exists("SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND CardGroupName = ?",
                  {record.DeviceGUID, record.CardGroupName}, ok);
}

bool QueryCardGroupByDeviceGUIDAndIDMultiAuthCardGroup(const std::string& deviceGuid, const std::string& id, bool& ok)
{
    return Exists("SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND IDMultiAuthCardGroup = ?",
                  {deviceGuid, id}, ok);
}

bool QueryCardGroupByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    return Exists("SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ?", {deviceGuid}, ok);
}

bool IsCardGroupChanged(const MultiAuthCardGroupInfo& record, bool& ok)
{
    MultiAuthCardGroupInfo stored;
    QueryCardGroupByIDMultiAuthCardGroup(stored, record.IDMultiAuthCardGroup, ok);
    if (!ok)
        return false;
    return stored.CardGroupName != record.CardGroupName || stored.ValidBeginTime != record.ValidBeginTime ||
           stored.ValidEndTime != record.ValidEndTime;
}

int CountCardGroupByIDMultiAuthCardGroup(const std::string& id, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(kByIdSql, {id}, rs);
    return ok ? static_cast<int>(rs.GetRowCount()) : 0;
}

int QueryCardGroupField3ByIDMultiAuthCardGroup(const std::string& id, bool& ok)
{
    return FieldOfFirstRow(id, 3, ok);
}

int QueryCardGroupField6ByIDMultiAuthCardGroup(const std::string& id, bool& ok)
{
    return FieldOfFirstRow(id, 6, ok);
}

int QueryCardGroupField7ByIDMultiAuthCardGroup(const std::string& id, bool& ok)
{
    return FieldOfFirstRow(id, 7, ok);
}

void ModifySwingCardNum(const std::string& id, int count, bool& ok)
{
    ok =
        Conn().Execute("UPDATE ACCMultiAuthCardGroup SET SwingCardNum = ? WHERE IDMultiAuthCardGroup = ?", {count, id});
}

void DeleteCardGroupByDeviceGUIDAndCardGroupID(const std::string& deviceGuid, int cardGroupId, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND CardGroupID = ?",
                        {deviceGuid, cardGroupId});
}

void DeleteCardGroupByIDMultiAuthCardGroup(const std::string& id, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCMultiAuthCardGroup WHERE IDMultiAuthCardGroup = ?", {id});
}

std::string ReplaceCardGroup(MultiAuthCardGroupInfo& record, bool& ok)
{
    ok = false;
    if (!Conn().Begin())
        return std::string();
    DeleteCardGroupByDeviceGUIDAndCardGroupID(record.DeviceGUID, record.CardGroupID, ok);
    std::string id;
    if (ok)
        id = AddCardGroup(record, ok);
    if (!ok)
        Conn().Rollback();
    ok = Conn().Commit() && ok;
    return ok ? id : std::string();
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCMultiAuthCardGroupSession
} // namespace Doorward
