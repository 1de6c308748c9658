#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Doorward {

// One row of the person table as the entities, pages, imports and host adapters exchange it.
// Identifiers, numbers and dates are fixed arrays holding at most size - 1 bytes and a
// terminating zero; a longer value is cut on a character boundary when it is copied in. The
// free texts (name, mail, post, address, origin, nation, country, city) are held whole: their
// bounds are the entry's character limits, and a record must give back what was stored.
// CredentialsNo, PersonelPhone and PersonelEmail are plain here: the table keeps them coded,
// and only the accessors code and decode them. The table's FaceDBName column is not part of
// the record.
struct PersonelInfo {
    int32_t PersonelIndex = 0;
    char PersonelID[65] = {};
    char PersonelOrgID[65] = {};
    std::string PersonelName;
    int32_t PersonelGender = 1;
    char PersonelCode[33] = {};
    int32_t Credentials = 1;
    char CredentialsNo[33] = {};
    char PersonelBirthDate[16] = {};
    char PersonelPhone[32] = {};
    std::string PersonelEmail;
    std::string PersonelPost;
    std::string HomeAddress;
    std::string OriginPlace;
    std::string Nation;
    std::string Country;
    std::string City;
    int32_t Education = 1;
    int32_t RightInDev = 1;
    int32_t AuthenticationType = 3;
    bool JoinAttendance = false;
    bool OrgnizationShift = false;
    int64_t HiredStartDate = 946656000; // midnight of 2000-01-01 at UTC+8
    int64_t HiredEndDate = 0;
    int32_t BindDeviceType = 0;
    char BindDeviceID[65] = {};
    char DeviceParentID[65] = {};
    char RoomNo[6] = {};
    int32_t ORGID = 0;
};

// The longest free texts the person pages take, in characters as their editors count them
// (UTF-16 units); the record holds whatever is stored whole.
namespace PersonelTextLimit {
constexpr int kName = 32;
constexpr int kEmail = 128;
constexpr int kPost = 31;
constexpr int kAddress = 128;
constexpr int kOrigin = 64;
constexpr int kNation = 31;
constexpr int kCountry = 31;
constexpr int kCity = 31;
constexpr int kRemark = 128;
} // namespace PersonelTextLimit

// The person table. Every value is bound; coded columns are coded on writing and decoded on
// reading. Readers append to the caller's vector (never clearing it) and return false only
// when the statement fails, in which case nothing is appended.
namespace PersonelSession {

bool BeginTransaction();
bool CommitTransaction();

// Inserts every column, FaceDBName empty. False, with nothing written, when a coded column
// cannot be coded.
bool AddPersonel(const PersonelInfo& info);
// Rewrites every column but PersonelID and FaceDBName of the record's row.
bool ModifyPersonel(const PersonelInfo& info);

// Rows whose coded column does not decode are left out, each logged once.
bool QueryAllPersonel(std::vector<PersonelInfo>& persons);
// Every readable person handed to visit as it is read, for building a store without a copy
// of the table in between. visit runs under the connection's lock. False when the query
// failed, possibly after some persons were seen: the caller then drops what it built.
bool QueryAllPersonel(const std::function<void(const PersonelInfo&)>& visit);
// As above; BindDeviceType is derived for a person bound to a device: 1 with a room number,
// 2 without one.
bool QueryPersonelByPersonelOrgID(std::vector<PersonelInfo>& persons, const std::string& orgId);
// PersonelID and PersonelOrgID of every row, in table order, decoding nothing: the organisation
// store files its members from this one read at start-up.
bool QueryAllPersonelOrgID(std::vector<std::pair<std::string, std::string>>& personelOrgIds);

// The face file holding the person's face; empty when none, when there is no such person or
// when the statement fails.
std::string QueryFaceDBNameByPersonelID(const std::string& personelId);
bool ModifyFaceDBName(const std::string& personelId, const std::string& faceDBName);

// Removes the person's face from its face file first, then the row; false, with the row left,
// when the face cannot be removed. Fingerprints, photo and private data are left to their own
// tables' callers.
bool DeletePersonelByPersonelID(const std::string& personelId);
bool DeletePersonelByPersonelOrgID(const std::string& orgId);
bool DeleteAllPersonel();

bool ModifyBindDeviceIDAndDeviceParentID(const std::string& bindDeviceId, const std::string& deviceParentId,
                                         const std::string& personelId);
bool ModifyDeviceParentID(const std::string& deviceParentId, const std::string& personelId);
bool ModifyBindDeviceType(int bindDeviceType, const std::string& personelId);
bool ModifyPersonelOrgIDAndORGID(const std::string& personelId, const std::string& orgId, int orgNumber);
bool ModifyPersonelIndex(int index, const std::string& personelId);

} // namespace PersonelSession
} // namespace Doorward
