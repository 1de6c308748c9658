#include "logical/Database/PersonelSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"

#include "Keel/Encrypt.h"
#include "Keel/TimeUtil.h"

#include <cstring>

namespace Doorward {
namespace PersonelSession {

namespace {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Row;
using Rowvault::CSQLite3Value;

const char kTable[] = "Personel";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

// The text of a fixed field, stopping at its end even when a caller filled it to the last byte.
template <size_t N> std::string Text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

const std::string& Text(const std::string& field)
{
    return field;
}

// The three coded columns of a record, in column order.
struct CodedTexts {
    std::string credentialsNo;
    std::string phone;
    std::string email;
};

bool Encode(const PersonelInfo& info, CodedTexts& coded)
{
    return Keel::Encrypt::Base64AndAESEncode(coded.credentialsNo, Text(info.CredentialsNo)) &&
           Keel::Encrypt::Base64AndAESEncode(coded.phone, Text(info.PersonelPhone)) &&
           Keel::Encrypt::Base64AndAESEncode(coded.email, Text(info.PersonelEmail));
}

// Fills info from the current row; false when a coded column does not decode.
// The three decode buffers are the caller's, so a table load reuses them.
bool ReadRow(const CSQLite3Row& rs, PersonelInfo& info, CodedTexts& plain)
{
    std::string& credentialsNo = plain.credentialsNo;
    std::string& phone = plain.phone;
    std::string& email = plain.email;
    if (!Keel::Encrypt::AESBase64Decode(credentialsNo, rs.GetText(6)) ||
        !Keel::Encrypt::AESBase64Decode(phone, rs.GetText(8)) || !Keel::Encrypt::AESBase64Decode(email, rs.GetText(9)))
        return false;
    DBSessionUtil::CopyFixedText(info.PersonelID, rs.GetText(0));
    DBSessionUtil::CopyFixedText(info.PersonelOrgID, rs.GetText(1));
    DBSessionUtil::CopyFixedText(info.PersonelName, rs.GetText(2));
    info.PersonelGender = rs.GetInt(3);
    DBSessionUtil::CopyFixedText(info.PersonelCode, rs.GetText(4));
    info.Credentials = rs.GetInt(5);
    DBSessionUtil::CopyFixedText(info.CredentialsNo, credentialsNo);
    DBSessionUtil::CopyFixedText(info.PersonelBirthDate, rs.GetText(7));
    DBSessionUtil::CopyFixedText(info.PersonelPhone, phone);
    DBSessionUtil::CopyFixedText(info.PersonelEmail, email);
    DBSessionUtil::CopyFixedText(info.PersonelPost, rs.GetText(10));
    DBSessionUtil::CopyFixedText(info.HomeAddress, rs.GetText(11));
    DBSessionUtil::CopyFixedText(info.OriginPlace, rs.GetText(12));
    DBSessionUtil::CopyFixedText(info.Nation, rs.GetText(13));
    DBSessionUtil::CopyFixedText(info.Country, rs.GetText(14));
    DBSessionUtil::CopyFixedText(info.City, rs.GetText(15));
    info.Education = rs.GetInt(16);
    info.RightInDev = rs.GetInt(17);
    info.AuthenticationType = rs.GetInt(18);
    info.JoinAttendance = rs.GetInt(19) != 0;
    info.OrgnizationShift = rs.GetInt(20) != 0;
    info.HiredStartDate = rs.GetDateTime(21);
    info.HiredEndDate = rs.GetDateTime(22);
    info.BindDeviceType = rs.GetInt(23);
    DBSessionUtil::CopyFixedText(info.BindDeviceID, rs.GetText(24));
    DBSessionUtil::CopyFixedText(info.DeviceParentID, rs.GetText(25));
    DBSessionUtil::CopyFixedText(info.RoomNo, rs.GetText(26));
    info.PersonelIndex = rs.GetInt(27);
    // Column 28 (FaceDBName) is not part of the record.
    info.ORGID = rs.GetInt(29);
    return true;
}

bool VisitPersons(const std::string& sql, const std::vector<CSQLite3Value>& values, bool deriveBindDeviceType,
                  const std::function<void(const PersonelInfo&)>& visit)
{
    CodedTexts plain;
    const Keel::Encrypt::CCurrentParamsHold keyHold;
    PersonelInfo info;
    return Conn().QueryRows(sql, values, [&](const CSQLite3Row& row) {
        info = PersonelInfo();
        if (!ReadRow(row, info, plain)) {
            DBSessionUtil::LogUndecodableRow(kTable, row.GetString(0));
            return;
        }
        if (deriveBindDeviceType && info.BindDeviceID[0] != '\0')
            info.BindDeviceType = info.RoomNo[0] == '\0' ? 2 : 1;
        visit(info);
    });
}

bool ReadPersons(const std::string& sql, const std::vector<CSQLite3Value>& values, std::vector<PersonelInfo>& persons,
                 bool deriveBindDeviceType)
{
    return DBSessionUtil::AppendWhenWhole(persons, [&](const std::function<void(const PersonelInfo&)>& collect) {
        return VisitPersons(sql, values, deriveBindDeviceType, collect);
    });
}

} // namespace

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

bool AddPersonel(const PersonelInfo& info)
{
    CodedTexts coded;
    if (!Encode(info, coded))
        return false;
    return Conn().Execute(
        "INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelName, PersonelGender, PersonelCode, Credentials, "
        "CredentialsNo, PersonelBirthDate, PersonelPhone, PersonelEmail, PersonelPost, HomeAddress, OriginPlace, "
        "Nation, Country, City, Education, RightInDev, AuthenticationType, JoinAttendance, OrgnizationShift,"
        "HiredStartDate, HiredEndDate, BindDeviceType, BindDeviceID, DeviceParentID, RoomNo, PersonelIndex,"
        "FaceDBName,ORGID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?, ?, ?, ?, ?, ?, "
        "?, ?,?) ",
        {Text(info.PersonelID),
         Text(info.PersonelOrgID),
         Text(info.PersonelName),
         info.PersonelGender,
         Text(info.PersonelCode),
         info.Credentials,
         coded.credentialsNo,
         Text(info.PersonelBirthDate),
         coded.phone,
         coded.email,
         Text(info.PersonelPost),
         Text(info.HomeAddress),
         Text(info.OriginPlace),
         Text(info.Nation),
         Text(info.Country),
         Text(info.City),
         info.Education,
         info.RightInDev,
         info.AuthenticationType,
         info.JoinAttendance ? 1 : 0,
         info.OrgnizationShift ? 1 : 0,
         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(info.HiredStartDate)),
         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(info.HiredEndDate)),
         info.BindDeviceType,
         Text(info.BindDeviceID),
         Text(info.DeviceParentID),
         Text(info.RoomNo),
         info.PersonelIndex,
         std::string(),
         info.ORGID});
}

bool ModifyPersonel(const PersonelInfo& info)
{
    CodedTexts coded;
    if (!Encode(info, coded))
        return false;
    return Conn().Execute(
        "UPDATE Personel SET  PersonelOrgID = ?, PersonelName = ?, PersonelGender = ?, PersonelCode = ?, "
        "Credentials = ?, CredentialsNo = ?, PersonelBirthDate = ?, PersonelPhone = ?, PersonelEmail = ?, "
        "PersonelPost = ?, HomeAddress = ?, OriginPlace = ?, Nation = ?, Country = ?, City = ?, Education = ?, "
        "RightInDev = ?, AuthenticationType = ?, JoinAttendance = ?, OrgnizationShift = ?,HiredStartDate = ?, "
        "HiredEndDate = ?, BindDeviceType = ?, BindDeviceID = ?, DeviceParentID = ?, RoomNo = ?, PersonelIndex = "
        "?, ORGID = ? WHERE  PersonelID = ? ",
        {Text(info.PersonelOrgID),
         Text(info.PersonelName),
         info.PersonelGender,
         Text(info.PersonelCode),
         info.Credentials,
         coded.credentialsNo,
         Text(info.PersonelBirthDate),
         coded.phone,
         coded.email,
         Text(info.PersonelPost),
         Text(info.HomeAddress),
         Text(info.OriginPlace),
         Text(info.Nation),
         Text(info.Country),
         Text(info.City),
         info.Education,
         info.RightInDev,
         info.AuthenticationType,
         info.JoinAttendance ? 1 : 0,
         info.OrgnizationShift ? 1 : 0,
         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(info.HiredStartDate)),
         Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(info.HiredEndDate)),
         info.BindDeviceType,
         Text(info.BindDeviceID),
         Text(info.DeviceParentID),
         Text(info.RoomNo),
         info.PersonelIndex,
         info.ORGID,
         Text(info.PersonelID)});
}

bool QueryAllPersonel(std::vector<PersonelInfo>& persons)
{
    return ReadPersons("SELECT * FROM Personel ", {}, persons, false);
}

bool QueryAllPersonel(const std::function<void(const PersonelInfo&)>& visit)
{
    return VisitPersons("SELECT * FROM Personel ", {}, false, visit);
}

bool QueryPersonelByPersonelOrgID(std::vector<PersonelInfo>& persons, const std::string& orgId)
{
    return ReadPersons("SELECT * FROM Personel WHERE PersonelOrgID = ?", {orgId}, persons, true);
}

bool QueryAllPersonelOrgID(std::vector<std::pair<std::string, std::string>>& personelOrgIds)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT PersonelID, PersonelOrgID FROM Personel", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        personelOrgIds.emplace_back(rs.GetString(0), rs.GetString(1));
    return true;
}

std::string QueryFaceDBNameByPersonelID(const std::string& personelId)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM Personel WHERE PersonelID = ? ", {personelId}, rs) || rs.IsEOF())
        return std::string();
    return rs.GetString("FaceDBName");
}

bool ModifyFaceDBName(const std::string& personelId, const std::string& faceDBName)
{
    return Conn().Execute("UPDATE Personel SET FaceDBName = ? WHERE PersonelID = ?", {faceDBName, personelId});
}

bool DeletePersonelByPersonelID(const std::string& personelId)
{
    const std::string faceDBName = QueryFaceDBNameByPersonelID(personelId);
    // A face that cannot be deleted keeps its person: the face would otherwise stay in its file
    // with nothing left that names it.
    if (!faceDBName.empty() && !CFaceDBManager::Instance()->DeleteFaceByHolderID(personelId, faceDBName))
        return false;
    return Conn().Execute("DELETE FROM Personel WHERE PersonelID = ?", {personelId});
}

bool DeletePersonelByPersonelOrgID(const std::string& orgId)
{
    return Conn().Execute("DELETE FROM Personel WHERE PersonelOrgID = ?", {orgId});
}

bool DeleteAllPersonel()
{
    return Conn().Execute("DELETE FROM Personel", {});
}

bool ModifyBindDeviceIDAndDeviceParentID(const std::string& bindDeviceId, const std::string& deviceParentId,
                                         const std::string& personelId)
{
    return Conn().Execute("UPDATE Personel SET BindDeviceID = ?, DeviceParentID = ? WHERE PersonelID = ?",
                          {bindDeviceId, deviceParentId, personelId});
}

bool ModifyDeviceParentID(const std::string& deviceParentId, const std::string& personelId)
{
    return Conn().Execute("UPDATE Personel SET DeviceParentID = ? WHERE PersonelID = ?", {deviceParentId, personelId});
}

bool ModifyBindDeviceType(int bindDeviceType, const std::string& personelId)
{
    return Conn().Execute("UPDATE Personel SET BindDeviceType = ? WHERE PersonelID = ?", {bindDeviceType, personelId});
}

bool ModifyPersonelOrgIDAndORGID(const std::string& personelId, const std::string& orgId, int orgNumber)
{
    return Conn().Execute("UPDATE Personel SET PersonelOrgID = ?, ORGID = ? WHERE PersonelID = ?",
                          {orgId, orgNumber, personelId});
}

bool ModifyPersonelIndex(int index, const std::string& personelId)
{
    return Conn().Execute("UPDATE Personel SET PersonelIndex = ? WHERE PersonelID = ?", {index, personelId});
}

} // namespace PersonelSession
} // namespace Doorward
