#include "logical/Database/CardTableSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include "Keel/Encrypt.h"
#include "Keel/TimeUtil.h"

#include <cstring>

namespace Doorward {

using Rowvault::CSQLite3Row;
using Rowvault::CSQLite3Value;

CardInfo::CardInfo()
    : CardType(1), EffectiveDate(0), ExpireDate(0), MaxCardTimes(0), Fingers(0), DownloadFlag(false), BindFace(false),
      SmartCardFlag(false), CardStatus(false), RowIndex(-1)
{
    std::memset(CardID, 0, sizeof(CardID));
    std::memset(CardHolderID, 0, sizeof(CardHolderID));
    std::memset(CardNo, 0, sizeof(CardNo));
    std::memset(CardPassword, 0, sizeof(CardPassword));
}

namespace CardTableSession {

namespace {

const char kTable[] = "CardTable";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::string DateText(int64_t t)
{
    return Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(t));
}

// Reads one CardTable row; false (logged) when its stored password does not decode: handing
// out a stored text that is not a password would be worse than no card.
bool ReadCard(const CSQLite3Row& row, CardInfo& card, std::string& password)
{
    if (!Keel::Encrypt::AESBase64Decode(password, row.GetText(4))) {
        DBSessionUtil::LogUndecodableRow(kTable, row.GetString(0));
        return false;
    }
    DBSessionUtil::CopyFixedText(card.CardID, row.GetText(0));
    DBSessionUtil::CopyFixedText(card.CardHolderID, row.GetText(1));
    DBSessionUtil::CopyFixedText(card.CardNo, row.GetText(2));
    card.CardType = row.GetInt(3);
    DBSessionUtil::CopyFixedText(card.CardPassword, password);
    card.EffectiveDate = row.GetDateTime(5);
    card.ExpireDate = row.GetDateTime(6);
    card.FirstCardDevID = row.GetString(7);
    card.MaxCardTimes = row.GetInt(8);
    card.CardGroup = row.GetString(9);
    card.Fingers = row.GetInt(10);
    card.DownloadFlag = row.GetInt(11) != 0;
    card.BindFace = row.GetInt(12) != 0;
    card.SmartCardFlag = row.GetInt(13) != 0;
    card.CardIdentifier = row.GetString(14);
    card.CardStatus = row.GetInt(15) != 0;
    return true;
}

// Runs a CardTable query and hands each readable row to visit; numbered gives RowIndex from 0
// over the kept rows.
bool VisitCards(const std::string& sql, const std::vector<CSQLite3Value>& params, bool numbered,
                const std::function<void(const CardInfo&)>& visit)
{
    std::string password;
    const Keel::Encrypt::CCurrentParamsHold keyHold;
    int kept = 0;
    return Conn().QueryRows(sql, params, [&](const CSQLite3Row& row) {
        CardInfo card;
        if (!ReadCard(row, card, password))
            return;
        if (numbered)
            card.RowIndex = kept;
        ++kept;
        visit(card);
    });
}

// The same into cards, appended only when the query ran whole.
bool QueryCards(const std::string& sql, const std::vector<CSQLite3Value>& params, std::vector<CardInfo>& cards,
                bool numbered)
{
    return DBSessionUtil::AppendWhenWhole(cards, [&](const std::function<void(const CardInfo&)>& collect) {
        return VisitCards(sql, params, numbered, collect);
    });
}

} // namespace

bool AddCard(const CardInfo& card)
{
    std::string coded;
    if (!Keel::Encrypt::Base64AndAESEncode(coded, card.CardPassword))
        return false;
    return Conn().Execute(
        "INSERT INTO CardTable (CardID, CardHolderID, CardNo, CardType, CardPassword, EffectiveDate, ExpireDate, "
        "FirstCardDevID, MaxCardTimes, CardGroup, Fingers, DownloadFlag,BindFace, SmartCardFlag, CardIdentifier, "
        "CardStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ",
        {card.CardID, card.CardHolderID, card.CardNo, card.CardType, coded, DateText(card.EffectiveDate),
         DateText(card.ExpireDate), card.FirstCardDevID, card.MaxCardTimes, card.CardGroup, card.Fingers,
         card.DownloadFlag, card.BindFace, card.SmartCardFlag, card.CardIdentifier, card.CardStatus});
}

bool ModifyCard(const CardInfo& card)
{
    std::string coded;
    if (!Keel::Encrypt::Base64AndAESEncode(coded, card.CardPassword))
        return false;
    return Conn().Execute(
        "UPDATE CardTable SET CardHolderID = ?, CardNo = ?, CardType = ?, CardPassword = ?, EffectiveDate = ?, "
        "ExpireDate = ?, FirstCardDevID = ?,MaxCardTimes = ?, CardGroup = ?, Fingers = ?, DownloadFlag = ?, "
        "BindFace = ?, SmartCardFlag = ?, CardIdentifier = ?, CardStatus = ? WHERE CardID = ?",
        {card.CardHolderID, card.CardNo, card.CardType, coded, DateText(card.EffectiveDate), DateText(card.ExpireDate),
         card.FirstCardDevID, card.MaxCardTimes, card.CardGroup, card.Fingers, card.DownloadFlag, card.BindFace,
         card.SmartCardFlag, card.CardIdentifier, card.CardStatus, card.CardID});
}

bool QueryAllCard(std::vector<CardInfo>& cards)
{
    return QueryCards("SELECT * FROM CardTable", {}, cards, true);
}

bool QueryAllCard(const std::function<void(const CardInfo&)>& visit)
{
    return VisitCards("SELECT * FROM CardTable", {}, true, visit);
}

bool QueryCardByCardHolderID(std::vector<CardInfo>& cards, const std::string& holderGuid)
{
    return QueryCards("SELECT * FROM CardTable WHERE CardHolderID = ? ", {holderGuid}, cards, false);
}

bool DeleteCardByCardID(const std::string& cardGuid)
{
    return Conn().Execute("DELETE FROM CardTable WHERE CardID = ?", {cardGuid});
}

bool DeleteCardByCardHolderID(const std::string& holderGuid)
{
    return Conn().Execute("DELETE FROM CardTable WHERE CardHolderID = ?", {holderGuid});
}

bool ModifyCardGroup(const std::string& cardNo, const std::string& cardGroup)
{
    return Conn().Execute("UPDATE CardTable SET CardGroup = ? WHERE CardNo = ?", {cardGroup, cardNo});
}

bool ModifyFirstCardDevID(const std::string& cardNo, const std::string& firstCardDevID)
{
    return Conn().Execute("UPDATE CardTable SET FirstCardDevID = ? WHERE CardNo = ?", {firstCardDevID, cardNo});
}

bool ModifyCardHolderID(const std::string& holderGuid, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET CardHolderID = ? WHERE CardID = ?", {holderGuid, cardGuid});
}

bool ModifyCardNo(const std::string& cardNo, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET CardNo = ? WHERE CardID = ?", {cardNo, cardGuid});
}

bool ModifyCardIdentifier(const std::string& cardGuid, const std::string& cardIdentifier)
{
    return Conn().Execute("UPDATE CardTable SET CardIdentifier = ? WHERE CardID = ?", {cardIdentifier, cardGuid});
}

bool ModifyCardPassword(const std::string& password, const std::string& cardGuid)
{
    std::string coded;
    if (!Keel::Encrypt::Base64AndAESEncode(coded, password))
        return false;
    return Conn().Execute("UPDATE CardTable SET CardPassword = ? WHERE CardID = ?", {coded, cardGuid});
}

bool ModifyEffectiveDate(const int64_t& effectiveDate, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET EffectiveDate = ? WHERE CardID = ?",
                          {DateText(effectiveDate), cardGuid});
}

bool ModifyExpireDate(const int64_t& expireDate, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET ExpireDate = ? WHERE CardID = ?", {DateText(expireDate), cardGuid});
}

bool ModifyCardType(const int& cardType, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET CardType = ? WHERE CardID = ?", {cardType, cardGuid});
}

bool ModifyMaxCardTimes(const std::string& cardGuid, int maxCardTimes)
{
    return Conn().Execute("UPDATE CardTable SET MaxCardTimes = ? WHERE CardID = ?", {maxCardTimes, cardGuid});
}

bool ModifyFingers(int fingers, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET Fingers = ? WHERE CardID = ?", {fingers, cardGuid});
}

bool ModifyDownloadFlag(const std::string& cardGuid, bool downloadFlag)
{
    return Conn().Execute("UPDATE CardTable SET DownloadFlag = ? WHERE CardID = ?", {downloadFlag, cardGuid});
}

bool ModifyBindFace(bool bindFace, const std::string& cardGuid)
{
    return Conn().Execute("UPDATE CardTable SET BindFace = ? WHERE CardID = ?;", {bindFace, cardGuid});
}

bool ModifyCardStatus(const std::string& cardGuid, bool cardStatus)
{
    return Conn().Execute("UPDATE CardTable SET CardStatus = ? WHERE CardID = ?", {cardStatus, cardGuid});
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace CardTableSession
} // namespace Doorward
