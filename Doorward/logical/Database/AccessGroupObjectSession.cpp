/*
 * Keeps the doors and devices of access groups by turning each call into one statement with bound
 * values on the process-wide connection. Rows travel by column position in the order group, door,
 * device, type, so the insert and the reader both depend on the table keeping that order. Calls
 * made between BeginTransaction and CommitTransaction on one thread are kept or rolled back
 * together.
 */
#include "logical/Database/AccessGroupObjectSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include <cstring>

namespace Doorward {

using Rowvault::CSQLite3Recordset;

AccessGroupObjectInfo::AccessGroupObjectInfo() : DoorID(-1), ObjectType(1)
{
    // Both ids start as empty terminated strings, so a caller that fills in only the door hands
    // the insert no uninitialised bytes as DeviceID.
    std::memset(AccessGroupID, 0, sizeof(AccessGroupID));
    std::memset(DeviceID, 0, sizeof(DeviceID));
}

namespace AccessGroupObjectSession {

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

const int kDoorObject = 1;

} // namespace

bool AddAccessGroupObject(const AccessGroupObjectInfo& object)
{
    return Conn().Execute("INSERT INTO AccessGroupObject values(?, ?, ?, ?)",
                          {object.AccessGroupID, object.DoorID, object.DeviceID, object.ObjectType});
}

bool QueryAccessGroupObjectByAccessGroupID(std::vector<AccessGroupObjectInfo>& objects, const std::string& groupGuid)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM AccessGroupObject WHERE AccessGroupID = ?", {groupGuid}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        AccessGroupObjectInfo info;
        DBSessionUtil::CopyFixedText(info.AccessGroupID, rs.GetString(0));
        info.DoorID = rs.GetInt(1);
        DBSessionUtil::CopyFixedText(info.DeviceID, rs.GetString(2));
        info.ObjectType = rs.GetInt(3);
        objects.push_back(info);
    }
    return true;
}

bool DeleteAccessGroupObject(const AccessGroupObjectInfo& object)
{
    // With ObjectType 1 and DoorID 7 the row is found by door 7 and DeviceID is ignored. With
    // ObjectType 2 the DoorID of -1 plays no part and DeviceID decides.
    if (object.ObjectType == kDoorObject)
        return Conn().Execute(
            "DELETE FROM AccessGroupObject WHERE AccessGroupID = ? AND DoorID = ? AND ObjectType = ? ",
            {object.AccessGroupID, object.DoorID, kDoorObject});
    return Conn().Execute("DELETE FROM AccessGroupObject WHERE AccessGroupID = ? AND DeviceID = ? AND ObjectType = ? ",
                          {object.AccessGroupID, object.DeviceID, object.ObjectType});
}

bool DeleteAccessGroupObjectByAccessGroupID(const std::string& groupGuid)
{
    // No filter on ObjectType, so the group's doors and whole devices go in one statement.
    return Conn().Execute("DELETE FROM AccessGroupObject WHERE AccessGroupID = ?", {groupGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace AccessGroupObjectSession
} // namespace Doorward
