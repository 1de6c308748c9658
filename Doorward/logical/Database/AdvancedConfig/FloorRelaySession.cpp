#include "logical/Database/AdvancedConfig/FloorRelaySession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace FloorRelaySession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

void ReadRows(const std::string& sql, const std::vector<CSQLite3Value>& values, bool withType,
              std::vector<FloorRelayInfo>& records, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(sql, values, rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        FloorRelayInfo info;
        info.ID = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.FloorGUID = rs.GetString(2);
        info.RelayGUID = rs.GetString(3);
        if (withType)
            info.RelayType = rs.GetInt(4);
        records.push_back(std::move(info));
    }
}

} // namespace

std::string AddFloorRelay(const FloorRelayInfo& record, bool& ok)
{
    ok = Conn().Execute("INSERT INTO FloorRelay(ID, DeviceGUID, FloorGUID, RelayGUID, RelayType) VALUES(?, ?, ?, ?, ?)",
                        {record.ID, record.DeviceGUID, record.FloorGUID, record.RelayGUID, record.RelayType});
    return std::string();
}

bool IsFloorRelayExistByDeviceGUIDAndFloorGUID(const std::string& deviceGuid, const std::string& floorGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM FloorRelay WHERE DeviceGUID = ? AND FloorGUID  = ?", {deviceGuid, floorGuid}, rs);
    return ok && !rs.IsEOF();
}

void QueryFloorRelayByDeviceGUID(std::vector<FloorRelayInfo>& records, const std::string& deviceGuid, bool& ok)
{
    ReadRows("SELECT * FROM FloorRelay WHERE DeviceGUID = ?", {deviceGuid}, true, records, ok);
}

void QueryFloorRelayByDeviceGUIDAndFloorGUID(std::vector<FloorRelayInfo>& records, const std::string& deviceGuid,
                                             const std::string& floorGuid, bool& ok)
{
    ReadRows("SELECT * FROM FloorRelay WHERE DeviceGUID = ? and FloorGUID = ?", {deviceGuid, floorGuid}, false, records,
             ok);
}

void QueryFloorRelayByDeviceGUIDAndRelayGUID(FloorRelayInfo& record, const std::string& deviceGuid,
                                             const std::string& relayGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM FloorRelay WHERE DeviceGUID = ? and RelayGUID = ?", {deviceGuid, relayGuid}, rs);
    if (!ok || rs.IsEOF())
        return;
    record.ID = rs.GetString(0);
    record.DeviceGUID = rs.GetString(1);
    record.FloorGUID = rs.GetString(2);
    record.RelayGUID = rs.GetString(3);
}

void ModifyRelayGUID(const std::string& deviceGuid, const std::string& floorGuid, const std::string& relayGuid,
                     bool& ok)
{
    ok = Conn().Execute("UPDATE FloorRelay SET RelayGUID = ? WHERE DeviceGUID = ? AND FloorGUID = ? ",
                        {relayGuid, deviceGuid, floorGuid});
}

void ModifyFloorRelayByRelayGUID(const FloorRelayInfo& record, bool& ok)
{
    ok = Conn().Execute("UPDATE FloorRelay SET DeviceGUID = ?, FloorGUID = ?, RelayType = ? WHERE RelayGUID = ?",
                        {record.DeviceGUID, record.FloorGUID, record.RelayType, record.RelayGUID});
}

void DeleteFloorRelayByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM FloorRelay WHERE DeviceGUID = ?", {deviceGuid});
}

void DeleteFloorRelayByDeviceGUIDAndFloorGUID(const std::string& deviceGuid, const std::string& floorGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM FloorRelay WHERE DeviceGUID = ? AND FloorGUID = ? ", {deviceGuid, floorGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace FloorRelaySession
} // namespace Doorward
