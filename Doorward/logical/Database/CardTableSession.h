#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Doorward {

// One card (a CardTable row). Texts are cut to their fields on a character boundary when
// read. The password is held here in the clear and only ever stored coded.
// CardType: 1 normal, 2 disabled, 3 blacklist, 4 patrol, 5 threat, 6 super, 7 guest, 8 relieve.
struct CardInfo {
    char CardID[65];
    char CardHolderID[65]; // PersonelID of the owner
    char CardNo[33];
    int CardType;
    char CardPassword[33];
    int64_t EffectiveDate; // seconds since 1970
    int64_t ExpireDate;
    int MaxCardTimes;
    std::string FirstCardDevID; // ids of the devices where the card is a first card, joined by ','
    std::string CardGroup;      // per device: "<device GUID>_<32 binary digits>", joined by ','
    int Fingers;
    bool DownloadFlag;
    bool BindFace;
    bool SmartCardFlag;
    std::string CardIdentifier;
    bool CardStatus; // true when the card is reported lost
    // Position of the record in the result of QueryAllCard; -1 otherwise.
    int RowIndex;

    CardInfo();
};

// The cards. Writers return true when their statement ran (also when it matched no row);
// whole-card writes and the password update return false, and write nothing, when the password
// cannot be coded. Readers append to the caller's vector, return true also when nothing matched,
// and on failure append nothing; a row whose stored password does not decode is left out and
// logged by its CardID.
namespace CardTableSession {

bool AddCard(const CardInfo& card);
// Rewrites every column but CardID of the row of card.CardID.
bool ModifyCard(const CardInfo& card);
// Every card; RowIndex counts the records appended by this call from 0.
bool QueryAllCard(std::vector<CardInfo>& cards);
// Every card handed to visit as it is read, RowIndex from 0, for building a store without a
// copy of the table in between. visit runs under the connection's lock. False when the query
// failed, possibly after some cards were seen: the caller then drops what it built.
bool QueryAllCard(const std::function<void(const CardInfo&)>& visit);
bool QueryCardByCardHolderID(std::vector<CardInfo>& cards, const std::string& holderGuid);
bool DeleteCardByCardID(const std::string& cardGuid);
bool DeleteCardByCardHolderID(const std::string& holderGuid);

// Group membership and first-card devices are addressed by card number.
bool ModifyCardGroup(const std::string& cardNo, const std::string& cardGroup);
bool ModifyFirstCardDevID(const std::string& cardNo, const std::string& firstCardDevID);

bool ModifyCardHolderID(const std::string& holderGuid, const std::string& cardGuid);
bool ModifyCardNo(const std::string& cardNo, const std::string& cardGuid);
bool ModifyCardIdentifier(const std::string& cardGuid, const std::string& cardIdentifier);
bool ModifyCardPassword(const std::string& password, const std::string& cardGuid);
bool ModifyEffectiveDate(const int64_t& effectiveDate, const std::string& cardGuid);
bool ModifyExpireDate(const int64_t& expireDate, const std::string& cardGuid);
bool ModifyCardType(const int& cardType, const std::string& cardGuid);
bool ModifyMaxCardTimes(const std::string& cardGuid, int maxCardTimes);
bool ModifyFingers(int fingers, const std::string& cardGuid);
bool ModifyDownloadFlag(const std::string& cardGuid, bool downloadFlag);
bool ModifyBindFace(bool bindFace, const std::string& cardGuid);
bool ModifyCardStatus(const std::string& cardGuid, bool cardStatus);

bool BeginTransaction();
bool CommitTransaction();

} // namespace CardTableSession
} // namespace Doorward
