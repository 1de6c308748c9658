/*
 * Stores the first-card settings of doors in ACCFirstCardDoorRel, each row tied to a door and its
 * device. Settings are added under a fresh GUID, then looked up or deleted for a whole device or
 * for one door on it. There is no update function here, so a changed setting has to be deleted and
 * added again, which BeginTransaction and CommitTransaction can hold together. The reads use
 * column positions and so depend on the table's order.
 */
#include "logical/Database/AdvancedConfig/ACCFirstCardDoorRelSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace ACCFirstCardDoorRelSession {

using Rowvault::CSQLite3Recordset;

namespace {
CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}
} // namespace

std::string AddFirstCardDoorRel(const FirstCardDoorRelInfo& record, bool& ok)
{
    const std::string id = Keel::GuidUtil::CreateGuid();
    // The insert does not look for an existing row of the door;
    // IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID answers that beforehand.
    ok = Conn().Execute("INSERT INTO ACCFirstCardDoorRel(IDFirstCard, DeviceGUID, DoorGUID, EnableFirstCard, "
                        "FirstCardOpenDelay, IsDownLoadFirstCard)VALUES(?, ?, ?, ?, ?, ?)",
                        {id, record.DeviceGUID, record.DoorGUID, record.EnableFirstCard, record.FirstCardOpenDelay,
                         record.IsDownLoadFirstCard});
    // An id is handed out only for a row that was stored.
    return ok ? id : std::string();
}

bool IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID(const std::string& doorGuid, const std::string& deviceGuid,
                                                    bool& ok)
{
    CSQLite3Recordset rs;
    // The door comes before the device in both the placeholders and the values; the two must
    // change together.
    ok = Conn().Query("SELECT * FROM ACCFirstCardDoorRel WHERE DoorGUID = ? AND DeviceGUID = ?", {doorGuid, deviceGuid},
                      rs);
    return ok && !rs.IsEOF();
}

void QueryFirstCardDoorRelByDeviceGUID(std::vector<FirstCardDoorRelInfo>& records, const std::string& deviceGuid,
                                       bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCFirstCardDoorRel WHERE DeviceGUID = ? ", {deviceGuid}, rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        // A new record for each row, since its strings are moved into the vector at the end of the
        // pass.
        FirstCardDoorRelInfo info;
        // SELECT * gives the table's order, so positions 0 to 5 hold only while the columns stand
        // as AddFirstCardDoorRel lists them.
        info.IDFirstCard = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.DoorGUID = rs.GetString(2);
        info.EnableFirstCard = rs.GetInt(3);
        info.FirstCardOpenDelay = rs.GetInt(4);
        info.IsDownLoadFirstCard = rs.GetInt(5);
        records.push_back(std::move(info));
    }
}

void QueryFirstCardDoorRelByDoorGUIDAndDeviceGUID(FirstCardDoorRelInfo& record, const std::string& doorGuid,
                                                  const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCFirstCardDoorRel WHERE DoorGUID = ? AND DeviceGUID = ?", {doorGuid, deviceGuid},
                      rs);
    // No matching row still leaves ok true. A caller that passed a default record then sees its
    // defaults, EnableFirstCard 0 and FirstCardOpenDelay 10, and an empty IDFirstCard.
    if (!ok || rs.IsEOF())
        return;
    // Reads only the first match; positions 1 and 2 are the device and door the caller already
    // passed in.
    record.IDFirstCard = rs.GetString(0);
    record.EnableFirstCard = rs.GetInt(3);
    record.FirstCardOpenDelay = rs.GetInt(4);
    record.IsDownLoadFirstCard = rs.GetInt(5);
}

void DeleteFirstCardDoorRelByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCFirstCardDoorRel WHERE DeviceGUID = ? ", {deviceGuid});
}

void DeleteFirstCardDoorRelByDoorGUIDAndDeviceGUID(const std::string& doorGuid, const std::string& deviceGuid, bool& ok)
{
    // Both keys must match, so settings of the device's other doors stay.
    ok = Conn().Execute("DELETE FROM ACCFirstCardDoorRel WHERE DoorGUID = ? AND DeviceGUID = ? ",
                        {doorGuid, deviceGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCFirstCardDoorRelSession
} // namespace Doorward
