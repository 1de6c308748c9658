#include "logical/Database/AdvancedConfig/CardPassWordAuthSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/Encrypt.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"

namespace Doorward {

using Rowvault::CSQLite3Recordset;

namespace {

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

// The coded form of a password; false when it cannot be coded, logged with `whose` (the card
// or device it was for), never with the password.
bool Encode(const std::string& password, const std::string& whose, std::string& coded)
{
    if (Keel::Encrypt::Base64AndAESEncode(coded, password))
        return true;
    KLOG_ERROR("ACC", "Base64Encode error, [%s]", whose.c_str());
    return false;
}

// The clear password of a stored text; false (logged by the row's id) when it does not decode.
bool Decode(const std::string& stored, const std::string& rowId, std::string& password)
{
    if (Keel::Encrypt::AESBase64Decode(password, stored))
        return true;
    password.clear();
    KLOG_ERROR("ACC", "AESBase64Decode error, [%s]", rowId.c_str());
    return false;
}

bool HasRow(const std::string& sql, const std::vector<Rowvault::CSQLite3Value>& params, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query(sql, params, rs);
    return ok && !rs.IsEOF();
}

} // namespace

std::string CardPassWordAuthSession::AddCardPassWordAuthInfo(const CardPassWordAuthParamStruct& row, bool& ok)
{
    ok = false;
    std::string coded;
    if (!Encode(row.CardAuthPassWord, "card " + row.CardGUID, coded))
        return std::string();
    const std::string id = Keel::GuidUtil::CreateGuid();
    int changes = 0;
    ok = Conn().Execute("INSERT INTO ACCCardPassWordAuth(IDCardPassWordAuth, CardGUID, CardAuthPassWord, DeviceGUID, "
                        "IsDownLoadCardPassWordAuth, Enable) VALUES(?, ?, ?, ?, ?, ?)",
                        {id, row.CardGUID, coded, row.DeviceGUID, row.IsDownLoadCardPassWordAuth, row.Enable ? 1 : 0},
                        changes) &&
         changes == 1;
    return ok ? id : std::string();
}

bool CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& deviceGuid,
                                                                           const std::string& cardGuid, bool& ok)
{
    return HasRow("SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardGUID = ?", {deviceGuid, cardGuid},
                  ok);
}

bool CardPassWordAuthSession::QueryCardPassWordAuthByCardGUID(const std::string& cardGuid, bool& ok)
{
    return HasRow("SELECT * FROM ACCCardPassWordAuth WHERE CardGUID = ?", {cardGuid}, ok);
}

bool CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid(const std::string& deviceGuid,
                                                              const std::string& password, bool& ok)
{
    std::string coded;
    if (!Encode(password, "device " + deviceGuid, coded)) {
        ok = false;
        return false;
    }
    return HasRow("SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardAuthPassWord = ?",
                  {deviceGuid, coded}, ok);
}

void CardPassWordAuthSession::ModifyCardPassWord(const std::string& deviceGuid, const std::string& cardGuid,
                                                 const std::string& password, bool& ok)
{
    std::string coded;
    if (!Encode(password, "card " + cardGuid, coded)) {
        ok = false;
        return;
    }
    ok = Conn().Execute("UPDATE ACCCardPassWordAuth SET CardAuthPassWord = ? WHERE DeviceGUID = ? AND CardGUID = ?",
                        {coded, deviceGuid, cardGuid});
}

bool CardPassWordAuthSession::ModifyEnable(const std::string& cardGuid, bool enable)
{
    return Conn().Execute("UPDATE ACCCardPassWordAuth SET Enable = ? WHERE CardGUID = ?", {enable ? 1 : 0, cardGuid});
}

void CardPassWordAuthSession::QueryAllCardPassWordAuthInfoByDeviceGUID(std::vector<CardPassWordAuthParamStruct>& rows,
                                                                       const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ?", {deviceGuid}, rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        CardPassWordAuthParamStruct info;
        info.IDCardPassWordAuth = rs.GetString(0);
        if (!Decode(rs.GetString(2), info.IDCardPassWordAuth, info.CardAuthPassWord))
            continue;
        info.CardGUID = rs.GetString(1);
        info.DeviceGUID = rs.GetString(3);
        info.IsDownLoadCardPassWordAuth = rs.GetInt(4);
        info.Enable = rs.GetInt(5) != 0;
        rows.push_back(std::move(info));
    }
}

int CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ?", {deviceGuid}, rs);
    int count = 0;
    for (; ok && !rs.IsEOF(); rs.Next())
        ++count;
    return count;
}

std::string CardPassWordAuthSession::QueyCardAuthPassWord(const std::string& deviceGuid, const std::string& cardGuid,
                                                          bool& ok, bool& enable)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardGUID = ?", {deviceGuid, cardGuid},
                      rs);
    if (!ok || rs.IsEOF())
        return std::string();
    std::string password;
    if (!Decode(rs.GetString(2), rs.GetString(0), password)) {
        ok = false;
        return std::string();
    }
    enable = rs.GetInt(5) != 0;
    return password;
}

void CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCCardPassWordAuth WHERE DeviceGUID = ?", {deviceGuid});
}

void CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& deviceGuid,
                                                                            const std::string& cardGuid, bool& ok)
{
    ok =
        Conn().Execute("DELETE FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardGUID = ?", {deviceGuid, cardGuid});
}

bool CardPassWordAuthSession::BeginTransaction()
{
    return Conn().Begin();
}

bool CardPassWordAuthSession::CommitTransaction()
{
    return Conn().Commit();
}

} // namespace Doorward
