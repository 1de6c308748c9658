#include "logical/Database/CardParamTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include "Keel/Encrypt.h"
#include "Keel/TimeUtil.h"

#include <cstring>

namespace Doorward {

using Rowvault::CSQLite3Recordset;

tagCardParamInfo::tagCardParamInfo()
    : OrganizationCode(0), CardType(1), MaxCardTimes(0), PersonelCode(0), ScheduleType(0), ScheduleCode(0),
      EffectiveDate(0), ExpireDate(0), RoomNo(0)
{
    std::memset(PersonelName, 0, sizeof(PersonelName));
    std::memset(CardNo, 0, sizeof(CardNo));
    std::memset(CardPassword, 0, sizeof(CardPassword));
    std::memset(PersonelPhone, 0, sizeof(PersonelPhone));
}

namespace CardParamTableSession {

namespace {

const char kTable[] = "CardParamTable";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::string DateText(int64_t t)
{
    return Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(t));
}

// Reads one row by column name; false when its password does not decode (logged).
bool ReadCard(const CSQLite3Recordset& rs, tagCardParamInfo& card)
{
    DBSessionUtil::CopyFixedText(card.CardNo, rs.GetString("CardNo"));
    DBSessionUtil::CopyFixedText(card.PersonelName, rs.GetString("PersonelName"));
    card.OrganizationCode = rs.GetInt("OrganizationCode");
    card.CardType = rs.GetInt("CardType");
    card.MaxCardTimes = rs.GetInt("MaxCardTimes");
    card.PersonelCode = rs.GetInt("PersonelCode");
    card.EffectiveDate = rs.GetDateTime("EffectiveDate");
    card.ExpireDate = rs.GetDateTime("ExpireDate");
    std::string password;
    if (!Keel::Encrypt::AESBase64Decode(password, rs.GetString("CardPassword"))) {
        DBSessionUtil::LogUndecodableRow(kTable, rs.GetString("CardNo"));
        return false;
    }
    DBSessionUtil::CopyFixedText(card.CardPassword, password);
    card.ScheduleType = rs.GetInt("ScheduleType");
    card.ScheduleCode = rs.GetInt("ScheduleCode");
    DBSessionUtil::CopyFixedText(card.PersonelPhone, rs.GetString("PersonelPhone"));
    card.RoomNo = rs.GetInt("RoomNo");
    return true;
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

bool DeleteAllCardParam()
{
    return Conn().Execute("DELETE FROM CardParamTable", {});
}

bool AddCardParam(const tagCardParamInfo& card)
{
    std::string coded;
    if (!Keel::Encrypt::Base64AndAESEncode(coded, card.CardPassword))
        return false;
    return Conn().Execute(
        "INSERT INTO CardParamTable (CardNo, PersonelName, OrganizationCode, CardType, MaxCardTimes, PersonelCode, "
        "EffectiveDate, ExpireDate, CardPassword, ScheduleType, ScheduleCode, PersonelPhone,RoomNo ) VALUES (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {card.CardNo, card.PersonelName, card.OrganizationCode, card.CardType, card.MaxCardTimes, card.PersonelCode,
         DateText(card.EffectiveDate), DateText(card.ExpireDate), coded, card.ScheduleType, card.ScheduleCode,
         card.PersonelPhone, card.RoomNo});
}

int QueryCardParamCount()
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT COUNT(*) FROM CardParamTable", rs))
        return 0;
    return rs.GetInt(0);
}

bool QueryCardParamPage(std::vector<tagCardParamInfo>& cards, int pageSize, CardParamPageKey& key)
{
    if (pageSize < 1)
        return false;
    // (CardNo, rowid) walks the CardNo index in order; the rowid keeps equal numbers apart.
    CSQLite3Recordset rs;
    const bool ok =
        key.Started
            ? Conn().Query("SELECT rowid, * FROM CardParamTable WHERE (CardNo, rowid) > (?, ?) ORDER BY CardNo, rowid "
                           "LIMIT ?",
                           {key.CardNo, key.RowId, pageSize}, rs)
            : Conn().Query("SELECT rowid, * FROM CardParamTable ORDER BY CardNo, rowid LIMIT ?", {pageSize}, rs);
    if (!ok)
        return false;
    int read = 0;
    for (; !rs.IsEOF(); rs.Next()) {
        ++read;
        key.Started = true;
        key.CardNo = rs.GetString("CardNo");
        key.RowId = rs.GetInt64(0);
        tagCardParamInfo card;
        if (ReadCard(rs, card))
            cards.push_back(card);
    }
    key.AtEnd = read < pageSize;
    return true;
}

bool QueryAllCardParam(std::vector<tagCardParamInfo>& cards)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM CardParamTable", rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        tagCardParamInfo card;
        if (ReadCard(rs, card))
            cards.push_back(card);
    }
    return true;
}

} // namespace CardParamTableSession
} // namespace Doorward
