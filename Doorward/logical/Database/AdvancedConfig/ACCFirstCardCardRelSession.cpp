/*
 * Maintains the links between cards and devices in ACCFirstCardCardRel, where IsFirstCard
 * separates active links (1) from cleared ones (0). The public queries differ only in their WHERE
 * clause and hand the SQL to one of two helpers: Exists for yes or no answers, ReadRelations for
 * lists. A link starts at 1 through AddFirstCardCardRel, can be switched by ModifyIsFirstCard
 * while its row remains, and disappears only through the deletes.
 */
#include "logical/Database/AdvancedConfig/ACCFirstCardCardRelSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace ACCFirstCardCardRelSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

// Runs the query and looks only at whether a first row is there, so the selected columns do not
// matter. False also stands for a failed query, which ok reveals.
bool Exists(const std::string& sql, const std::vector<CSQLite3Value>& values, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(sql, values, rs);
    return ok && !rs.IsEOF();
}

// The query passed in must yield id, device, card and flag in that order, as they are read by
// position. Rows are appended, and a failed query leaves records unchanged.
void ReadRelations(const std::string& sql, const std::vector<CSQLite3Value>& values,
                   std::vector<FirstCardCardRelInfo>& records, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(sql, values, rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        FirstCardCardRelInfo info;
        info.IDFirstCardCardRel = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.CardGUID = rs.GetString(2);
        info.IsFirstCard = rs.GetInt(3);
        records.push_back(std::move(info));
    }
}

} // namespace

std::string AddFirstCardCardRel(const FirstCardCardRelInfo& record, bool& ok)
{
    const std::string id = Keel::GuidUtil::CreateGuid();
    // Written, not left to the column's default: a new relation is a first card whatever
    // default an older file's column carries.
    ok = Conn().Execute("INSERT INTO ACCFirstCardCardRel(IDFirstCardCardRel, DeviceGUID, CardGUID, IsFirstCard) "
                        "VALUES(?, ?, ?, ?)",
                        {id, record.DeviceGUID, record.CardGUID, 1});
    // The GUID is made before the insert, so it is dropped on failure to keep callers from holding
    // an id that has no row.
    return ok ? id : std::string();
}

bool QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard(const std::string& deviceGuid,
                                                                const std::string& cardGuid, bool& ok)
{
    return Exists("SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND CardGUID  = ? AND IsFirstCard  = ?",
                  {deviceGuid, cardGuid, 1}, ok);
}

// The flag is not tested, so a card whose links have all been cleared still counts as related.
bool QueryFirstCardCardRelByCardGUID(const std::string& cardGuid, bool& ok)
{
    return Exists("SELECT * FROM ACCFirstCardCardRel WHERE CardGUID  = ?", {cardGuid}, ok);
}

bool QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard(const std::string& cardGuid,
                                                                const std::string& deviceGuid)
{
    // The status stays local: the caller gets false both for a failed query and for no cleared
    // link.
    bool ok = false;
    // Looks for flag 0, where the similarly named query above looks for 1, and takes the card
    // before the device. Both GUIDs are strings, so swapped arguments would compile and simply
    // match nothing.
    return Exists("SELECT * FROM ACCFirstCardCardRel WHERE CardGUID = ? AND DeviceGUID = ? AND IsFirstCard = ? ",
                  {cardGuid, deviceGuid, 0}, ok);
}

void QueryFirstCardCardRelByDeviceGUIDAndIsFirstCard(std::vector<FirstCardCardRelInfo>& records,
                                                     const std::string& deviceGuid, bool& ok)
{
    ReadRelations("SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND IsFirstCard = ?", {deviceGuid, 1},
                  records, ok);
}

void QueryFirstCardCardRelByDeviceGUID(std::vector<FirstCardCardRelInfo>& records, const std::string& deviceGuid,
                                       bool& ok)
{
    ReadRelations("SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ?", {deviceGuid}, records, ok);
}

void DeleteFirstCardCardRelByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCFirstCardCardRel WHERE DeviceGUID = ?", {deviceGuid});
}

void DeleteFirstCardCardRelByDeviceGUIDAndCardGUID(const std::string& deviceGuid, const std::string& cardGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND CardGUID = ? ",
                        {deviceGuid, cardGuid});
}

// Writes value as given. After a change from 1 to 0 the card leaves the first-card list of the
// device, but QueryFirstCardCardRelByDeviceGUID still returns its row.
void ModifyIsFirstCard(const std::string& deviceGuid, const std::string& cardGuid, int value, bool& ok)
{
    ok = Conn().Execute("UPDATE ACCFirstCardCardRel SET IsFirstCard  = ? WHERE DeviceGUID = ? AND CardGUID = ?",
                        {value, deviceGuid, cardGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCFirstCardCardRelSession
} // namespace Doorward
