#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace EventDBSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

const char kInsertSql[] = "INSERT INTO ACCMissAlarm VALUES(?, ?, ?, ?)";

// The one form of a serial number in every statement: its unsigned value as a 64-bit integer.
CSQLite3Value Serial(uint32_t serialNo)
{
    return CSQLite3Value(static_cast<long long>(serialNo));
}

std::vector<CSQLite3Value> InsertValues(const ACCMissAlarmInfo& row)
{
    return {row.Id, row.DeviceID, Serial(row.SerialNo), row.Status};
}

bool ReadRows(const std::string& sql, const std::vector<CSQLite3Value>& params, std::vector<ACCMissAlarmInfo>& rows)
{
    CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query(sql, params, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        ACCMissAlarmInfo info;
        info.Id = rs.GetString(0);
        info.DeviceID = rs.GetString(1);
        info.SerialNo = static_cast<uint32_t>(rs.GetInt64(2));
        info.Status = rs.GetInt(3);
        rows.push_back(std::move(info));
    }
    return true;
}

} // namespace

bool AddMissEvents(const std::vector<ACCMissAlarmInfo>& rows)
{
    std::vector<std::vector<CSQLite3Value>> values;
    values.reserve(rows.size());
    for (const ACCMissAlarmInfo& row : rows)
        values.push_back(InsertValues(row));
    return CAccessControllerDBConn::Instance()->ExecuteBatch(kInsertSql, values);
}

bool AddMissEvent(const ACCMissAlarmInfo& row)
{
    return CAccessControllerDBConn::Instance()->Execute(kInsertSql, InsertValues(row));
}

bool QueryAllMissEvent(std::vector<ACCMissAlarmInfo>& rows)
{
    return ReadRows("SELECT * FROM ACCMissAlarm", {}, rows);
}

bool QueryMissEventByDeviceID(std::vector<ACCMissAlarmInfo>& rows, const std::string& deviceId)
{
    return ReadRows("SELECT * FROM ACCMissAlarm WHERE DeviceID = ?", {deviceId}, rows);
}

bool QueryMissEventByDeviceIDAndSerialNo(std::vector<ACCMissAlarmInfo>& rows, const std::string& deviceId,
                                         uint32_t serialNo)
{
    return ReadRows("SELECT * FROM ACCMissAlarm WHERE DeviceID = ? AND SerialNo = ?", {deviceId, Serial(serialNo)},
                    rows);
}

bool QueryMissEventRangeByDeviceID(const std::string& deviceId, bool& any, uint32_t& first, uint32_t& last)
{
    any = false;
    CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query(
            "SELECT COUNT(*), MIN(SerialNo), MAX(SerialNo) FROM ACCMissAlarm WHERE DeviceID = ?", {deviceId}, rs))
        return false;
    if (!rs.IsEOF() && rs.GetInt64(0) > 0) {
        any = true;
        first = static_cast<uint32_t>(rs.GetInt64(1));
        last = static_cast<uint32_t>(rs.GetInt64(2));
    }
    return true;
}

bool DeleteMissEventByDeviceIDAndSerialNo(const std::string& deviceId, uint32_t serialNo)
{
    return CAccessControllerDBConn::Instance()->Execute("DELETE FROM ACCMissAlarm WHERE DeviceID = ? AND SerialNo = ?",
                                                        {deviceId, Serial(serialNo)});
}

bool ModifyMissEventStatus(int status, const std::string& deviceId, uint32_t serialNo)
{
    return CAccessControllerDBConn::Instance()->Execute(
        "UPDATE ACCMissAlarm SET Status = ? WHERE DeviceID = ? AND SerialNo = ?", {status, deviceId, Serial(serialNo)});
}

bool BeginTransaction()
{
    return CAccessControllerDBConn::Instance()->Begin();
}

bool CommitTransaction()
{
    return CAccessControllerDBConn::Instance()->Commit();
}

} // namespace EventDBSession
} // namespace Doorward
