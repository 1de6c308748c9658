/*
 * Adds, lists, changes and deletes rows of ACCBlackListPersonalInfo over the shared controller
 * connection, with IDPersonalInfo as the key for changes and deletes. The statements name their
 * columns, so they do not depend on the table's column order. Each function runs a single
 * statement; a caller groups several with BeginTransaction and CommitTransaction.
 */
#include "logical/Database/AdvancedConfig/ACCBlackListPersonalInfoSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Guid.h"

namespace Doorward {
namespace ACCBlackListPersonalInfoSession {

using Rowvault::CSQLite3Recordset;

namespace {
CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}
} // namespace

void AddPersonalInfo(BlackListPersonalInfo& person, bool& ok)
{
    // An id the caller already set is kept, so a person can be stored under a known GUID.
    if (person.IDPersonalInfo.empty())
        person.IDPersonalInfo = Keel::GuidUtil::CreateGuid();
    // The new id is in the record before the insert runs and stays there if the insert fails.
    ok = Conn().Execute(
        "INSERT INTO ACCBlackListPersonalInfo(IDPersonalInfo, PersonalName, Sex, VirtualCardNo, "
        "PhotoContent) VALUES(?, ?, ?, ?, ?)",
        {person.IDPersonalInfo, person.PersonalName, person.Sex, person.VirtualCardNo, person.PhotoContent});
}

void QueryAllPersonalInfo(std::vector<BlackListPersonalInfo>& persons, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT IDPersonalInfo, PersonalName, Sex, VirtualCardNo, PhotoContent FROM "
                      "ACCBlackListPersonalInfo",
                      rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        // Positions 0 to 4 follow the SELECT list above; a column added in its middle shifts the
        // reads after it.
        BlackListPersonalInfo info;
        info.IDPersonalInfo = rs.GetString(0);
        info.PersonalName = rs.GetString(1);
        info.Sex = rs.GetInt(2);
        info.VirtualCardNo = rs.GetString(3);
        info.PhotoContent = rs.GetString(4);
        persons.push_back(std::move(info));
    }
}

void DeletePersonalInfoByIDPersonalInfo(const std::string& id, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCBlackListPersonalInfo WHERE IDPersonalInfo = ?", {id});
}

void ModifyPersonalInfoByIDPersonalInfo(const BlackListPersonalInfo& person, bool& ok)
{
    // The values follow the placeholders, not the order in AddPersonalInfo: VirtualCardNo comes
    // before Sex, and the key is last for the WHERE.
    ok = Conn().Execute("UPDATE ACCBlackListPersonalInfo SET PersonalName = ?, VirtualCardNo = ?, Sex = ? WHERE "
                        "IDPersonalInfo = ?",
                        {person.PersonalName, person.VirtualCardNo, person.Sex, person.IDPersonalInfo});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCBlackListPersonalInfoSession
} // namespace Doorward
