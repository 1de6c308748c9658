#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One card staged by an import from a device. Texts are cut to their fields on a character
// boundary when read; the password is held here in the clear and only ever stored coded.
struct tagCardParamInfo {
    int OrganizationCode;
    int CardType;
    int MaxCardTimes;
    int PersonelCode;
    int ScheduleType;
    int ScheduleCode;
    int64_t EffectiveDate; // seconds since 1970
    int64_t ExpireDate;
    char PersonelName[65];
    char CardNo[33];
    char CardPassword[33];
    char PersonelPhone[33];
    int RoomNo;

    tagCardParamInfo();
};

// Where the next page of QueryCardParamPage starts: after the last row the previous page read.
// A fresh key starts at the first row. Rows are ordered by card number and, among equal
// numbers, by the order they were staged, so no row is skipped or read twice across pages.
struct CardParamPageKey {
    bool Started = false;
    std::string CardNo; // of the last row read
    int64_t RowId = 0;  // of the last row read
    bool AtEnd = false; // the last page read fewer rows than asked for: there are no more
};

// The staging table of a card import: emptied when an import starts, filled from the device
// library's callback, then read back in pages ordered by card number. Readers append to the
// caller's vector; a row whose stored password does not decode is left out and logged.
namespace CardParamTableSession {

bool BeginTransaction();
bool CommitTransaction();

bool DeleteAllCardParam();
// False, and nothing written, when the password cannot be coded.
bool AddCardParam(const tagCardParamInfo& card);
// The number of staged rows; 0 when the statement fails.
int QueryCardParamCount();
// The next at most pageSize rows after key, which is moved past every row read (those left
// out for their password too). Pages continue from the key, never from an offset, so each
// page costs the same however far the import has got. False when the statement failed (key
// unchanged) or pageSize is below 1.
bool QueryCardParamPage(std::vector<tagCardParamInfo>& cards, int pageSize, CardParamPageKey& key);
bool QueryAllCardParam(std::vector<tagCardParamInfo>& cards);

} // namespace CardParamTableSession
} // namespace Doorward
