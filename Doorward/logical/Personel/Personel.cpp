/*
 * Keeps one person in memory in step with the database and tells observers and the store's index
 * about changes. One shared mutex guards the person's fields, the card ids and the loaded fingers.
 * A stored change opens a CStoreTransaction first, then takes the write lock, writes the row,
 * commits, and only then assigns the members, so a failed write leaves memory as it was. Index
 * hook and notices follow once the lock is released, because receivers may call getters that take
 * it. Fingers are loaded on first use, while private data, photo and face are read from their
 * tables on each call.
 */
#include "logical/Personel/Personel.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Database/FingerprintSession.h"
#include "logical/Database/PersonelPhotoSession.h"
#include "logical/Database/PersonelPrivateDataSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/StoreTransaction.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

#include <mutex>
#include <shared_mutex>

#include <algorithm>
#include <sstream>
#include <unordered_set>

namespace Doorward {

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;
using Param = orvane::IPersonelObserver::Param;

// A code read as a decimal number the way a stream reads it: blanks skipped, the leading
// digits taken, 0 when it starts with none. A code holds up to 32 digits: one past the 64-bit
// range reads as the range's end (the stream's own saturation), never as a wrapped number.
int64_t ParsePersonelNumber(const std::string& code)
{
    // For example " 0012ab" gives 12, "A7" and an empty code give 0, and a code of 32 nines gives
    // the largest int64_t.
    std::istringstream stream(code);
    int64_t number = 0;
    stream >> number;
    return number;
}

} // namespace

// Builds the person from a row without writing, locking or posting anything. Text fields go
// through FixedText, so a field that lacks its terminator is not read past its end. A field added
// to the record has to be handled here and also in GetPersonelInfo, DiffLocked and AssignLocked,
// or it will be lost or go unnoticed on one of these paths.
CPersonel::CPersonel(const PersonelInfo& info)
    : CEntity(FixedText(info.PersonelID)), m_nPersonelIndex(info.PersonelIndex),
      m_strPersonelOrgID(FixedText(info.PersonelOrgID)), m_strPersonelName(FixedText(info.PersonelName)),
      m_nPersonelGender(info.PersonelGender), m_strPersonelCode(FixedText(info.PersonelCode)),
      m_nCredentials(info.Credentials), m_strCredentialsNo(FixedText(info.CredentialsNo)),
      m_strPersonelBirthDate(FixedText(info.PersonelBirthDate)), m_strPersonelPhone(FixedText(info.PersonelPhone)),
      m_strPersonelEmail(FixedText(info.PersonelEmail)), m_strPersonelPost(FixedText(info.PersonelPost)),
      m_strHomeAddress(FixedText(info.HomeAddress)), m_strOriginPlace(FixedText(info.OriginPlace)),
      m_strNation(FixedText(info.Nation)), m_strCountry(FixedText(info.Country)), m_strCity(FixedText(info.City)),
      m_nEducation(info.Education), m_nRightInDev(info.RightInDev), m_nAuthenticationType(info.AuthenticationType),
      m_bJoinAttendance(info.JoinAttendance), m_bOrgnizationShift(info.OrgnizationShift),
      m_tmHiredStartDate(info.HiredStartDate), m_tmHiredEndDate(info.HiredEndDate),
      m_nBindDeviceType(info.BindDeviceType), m_strBindDeviceID(FixedText(info.BindDeviceID)),
      m_strDeviceParentID(FixedText(info.DeviceParentID)), m_strRoomNo(FixedText(info.RoomNo)), m_nORGID(info.ORGID)
{
    // The number is derived from the code, so it must be stored again whenever the code changes,
    // as AssignLocked does. It is atomic; relaxed order is enough for a value that publishes no
    // other data.
    m_nPersonelNumber.store(ParsePersonelNumber(m_strPersonelCode), std::memory_order_relaxed);
    bool bindFace = false, bindFinger = false;
    // Card ids and the two bind flags are not part of the row; the card store supplies them by the
    // holder's key, which the base class has already received.
    Keel::CSingleton<CCardManager>::Instance()->GetHolderCardFacts(GetKey(), m_vecCardIDs, bindFace, bindFinger);
    m_bBindFace = bindFace;
    m_bBindFinger = bindFinger;
}

CPersonel::~CPersonel() = default;

// The text getters return copies made while the lock is held, so no reference to a guarded string
// outlives the lock.
std::string CPersonel::GetPersonelOrgID() const
{
    ReadLock lock(m_mutex);
    return m_strPersonelOrgID;
}

std::string CPersonel::GetPersonelName() const
{
    ReadLock lock(m_mutex);
    return m_strPersonelName;
}

std::string CPersonel::GetPersonelCode() const
{
    ReadLock lock(m_mutex);
    return m_strPersonelCode;
}

std::string CPersonel::GetCredentialsNo() const
{
    ReadLock lock(m_mutex);
    return m_strCredentialsNo;
}

std::string CPersonel::GetPersonelPhone() const
{
    ReadLock lock(m_mutex);
    return m_strPersonelPhone;
}

std::string CPersonel::GetPersonelEmail() const
{
    ReadLock lock(m_mutex);
    return m_strPersonelEmail;
}

std::string CPersonel::GetRoomNo() const
{
    ReadLock lock(m_mutex);
    return m_strRoomNo;
}

std::string CPersonel::GetBindDeviceID() const
{
    ReadLock lock(m_mutex);
    return m_strBindDeviceID;
}

std::string CPersonel::GetDeviceParentID() const
{
    ReadLock lock(m_mutex);
    return m_strDeviceParentID;
}

int32_t CPersonel::GetCredentials() const
{
    ReadLock lock(m_mutex);
    return m_nCredentials;
}

int32_t CPersonel::GetBindDeviceType() const
{
    ReadLock lock(m_mutex);
    return m_nBindDeviceType;
}

int32_t CPersonel::GetPersonelGender() const
{
    ReadLock lock(m_mutex);
    return m_nPersonelGender;
}

int32_t CPersonel::GetPersonelIndex() const
{
    ReadLock lock(m_mutex);
    return m_nPersonelIndex;
}

int32_t CPersonel::GetORGID() const
{
    ReadLock lock(m_mutex);
    return m_nORGID;
}

bool CPersonel::JoinAttendance() const
{
    ReadLock lock(m_mutex);
    return m_bJoinAttendance;
}

bool CPersonel::OrgnizationShift() const
{
    ReadLock lock(m_mutex);
    return m_bOrgnizationShift;
}

// Takes all key fields under one lock. Separate getter calls could mix values from before and
// after a concurrent ModifyPersonel, and the index would then file the person under a combination
// that never existed. DiffLocked's keysChanged has to cover the same fields as this snapshot.
CPersonel::IndexKeys CPersonel::GetIndexKeys() const
{
    IndexKeys keys;
    ReadLock lock(m_mutex);
    keys.PersonelCode = m_strPersonelCode;
    keys.PersonelName = m_strPersonelName;
    keys.PersonelOrgID = m_strPersonelOrgID;
    keys.BindDeviceID = m_strBindDeviceID;
    keys.CredentialsNo = m_strCredentialsNo;
    keys.Credentials = m_nCredentials;
    keys.DeviceParentID = m_strDeviceParentID;
    keys.RoomNo = m_strRoomNo;
    return keys;
}

void CPersonel::GetPersonelInfo(PersonelInfo& info) const
{
    using DBSessionUtil::CopyFixedText;
    // Starts from an empty record, so nothing the caller left in it survives.
    info = PersonelInfo();
    CopyFixedText(info.PersonelID, GetKey());
    ReadLock lock(m_mutex);
    info.PersonelIndex = m_nPersonelIndex;
    CopyFixedText(info.PersonelOrgID, m_strPersonelOrgID);
    CopyFixedText(info.PersonelName, m_strPersonelName);
    info.PersonelGender = m_nPersonelGender;
    CopyFixedText(info.PersonelCode, m_strPersonelCode);
    info.Credentials = m_nCredentials;
    CopyFixedText(info.CredentialsNo, m_strCredentialsNo);
    CopyFixedText(info.PersonelBirthDate, m_strPersonelBirthDate);
    CopyFixedText(info.PersonelPhone, m_strPersonelPhone);
    CopyFixedText(info.PersonelEmail, m_strPersonelEmail);
    CopyFixedText(info.PersonelPost, m_strPersonelPost);
    CopyFixedText(info.HomeAddress, m_strHomeAddress);
    CopyFixedText(info.OriginPlace, m_strOriginPlace);
    CopyFixedText(info.Nation, m_strNation);
    CopyFixedText(info.Country, m_strCountry);
    CopyFixedText(info.City, m_strCity);
    info.Education = m_nEducation;
    info.RightInDev = m_nRightInDev;
    info.AuthenticationType = m_nAuthenticationType;
    info.JoinAttendance = m_bJoinAttendance;
    info.OrgnizationShift = m_bOrgnizationShift;
    info.HiredStartDate = m_tmHiredStartDate;
    info.HiredEndDate = m_tmHiredEndDate;
    info.BindDeviceType = m_nBindDeviceType;
    CopyFixedText(info.BindDeviceID, m_strBindDeviceID);
    CopyFixedText(info.DeviceParentID, m_strDeviceParentID);
    CopyFixedText(info.RoomNo, m_strRoomNo);
    info.ORGID = m_nORGID;
}

void CPersonel::GetCardIDs(std::vector<std::string>& cardIds) const
{
    ReadLock lock(m_mutex);
    // Appends to the caller's list and does not clear it first.
    cardIds.insert(cardIds.end(), m_vecCardIDs.begin(), m_vecCardIDs.end());
}

void CPersonel::GetCardNos(std::vector<std::string>& cardNos) const
{
    std::vector<std::string> cardIds;
    GetCardIDs(cardIds);
    // The card store is asked without the person's lock held.
    Keel::CSingleton<CCardManager>::Instance()->GetCardNosOfHolder(GetKey(), cardIds, cardNos);
}

int CPersonel::GetCardCount() const
{
    ReadLock lock(m_mutex);
    return static_cast<int>(m_vecCardIDs.size());
}

bool CPersonel::HasCard(const std::string& cardId) const
{
    ReadLock lock(m_mutex);
    return std::find(m_vecCardIDs.begin(), m_vecCardIDs.end(), cardId) != m_vecCardIDs.end();
}

bool CPersonel::IsBindFace() const
{
    ReadLock lock(m_mutex);
    return m_bBindFace;
}

bool CPersonel::IsBindFinger() const
{
    ReadLock lock(m_mutex);
    return m_bBindFinger;
}

// Name and organisation are copied together and the lock is released before the walk through the
// organisation manager, so no other object is called with the person locked.
std::string CPersonel::GetFullPathName() const
{
    std::string name;
    std::string orgId;
    {
        ReadLock lock(m_mutex);
        name = m_strPersonelName;
        orgId = m_strPersonelOrgID;
    }
    return OrgChainPrefix(orgId) + name;
}

// Walks from the person's organisation up to the root and puts each name in front of what is
// already there. With "Lab" under "Head", the prefix grows from "" to "Lab-" to "Head-Lab-", and
// GetFullPathName adds the person's name. An unknown organisation ends the walk, so a person whose
// own organisation is not found gets an empty prefix.
std::string CPersonel::OrgChainPrefix(const std::string& personOrgId)
{
    std::string prefix;
    std::string orgId = personOrgId;
    COrgnizationManager* orgs = Keel::CSingleton<COrgnizationManager>::Instance();
    // Parents that lead back into the chain (a cycle in the table) end the walk.
    std::unordered_set<std::string> visited;
    // The insert fails when an id comes up a second time. With A under B and B under A, the walk
    // takes each once and stops on the return to the first.
    while (visited.insert(orgId).second) {
        CRefPtr<COrgnization> org = orgs->FindOrgnization(orgId, std::string());
        if (!org)
            break;
        prefix = org->GetOrgName() + "-" + prefix;
        orgId = org->GetParentID();
    }
    return prefix;
}

// Posts a single notice with the person's key. The callers do this after their lock scope has
// closed and pass a name copied inside it, so the text belongs to the change it reports.
void CPersonel::Post(int changeType, const std::string& value)
{
    Param param;
    param.iChangeType = changeType;
    param.strValue = value;
    param.strPersonelID = GetKey();
    PostNotification(param);
}

void CPersonel::TellIndex()
{
    // Without a hook this does nothing. It must run after m_mutex is released: a hook that reads
    // the new keys through GetIndexKeys would otherwise wait for the write lock held by its own
    // thread. The acquire load makes the hook's contents visible along with a pointer published by
    // a release store.
    if (IIndexHook* hook = m_pIndexHook.load(std::memory_order_acquire))
        hook->OnPersonelKeysChanged(this);
}

// Compares a row with the members and collects the notices without changing the person. The caller
// holds m_mutex and must call this before AssignLocked, since afterwards no difference is left to
// find. The row's PersonelID is not compared.
bool CPersonel::DiffLocked(const PersonelInfo& row, std::vector<Param>& notices, bool& keysChanged) const
{
    const std::string name = FixedText(row.PersonelName);
    const bool nameChanged = name != m_strPersonelName;
    const bool genderChanged = row.PersonelGender != m_nPersonelGender;
    const bool roomChanged = FixedText(row.RoomNo) != m_strRoomNo;
    const bool orgChanged = FixedText(row.PersonelOrgID) != m_strPersonelOrgID;
    // These are the fields GetIndexKeys returns. A change outside them, such as a new phone
    // number, sets changed but leaves the index alone.
    keysChanged = nameChanged || roomChanged || orgChanged || FixedText(row.PersonelCode) != m_strPersonelCode ||
                  row.Credentials != m_nCredentials || FixedText(row.CredentialsNo) != m_strCredentialsNo ||
                  FixedText(row.BindDeviceID) != m_strBindDeviceID ||
                  FixedText(row.DeviceParentID) != m_strDeviceParentID;
    const bool changed =
        keysChanged || genderChanged || FixedText(row.PersonelBirthDate) != m_strPersonelBirthDate ||
        FixedText(row.PersonelPhone) != m_strPersonelPhone || FixedText(row.PersonelEmail) != m_strPersonelEmail ||
        FixedText(row.PersonelPost) != m_strPersonelPost || FixedText(row.HomeAddress) != m_strHomeAddress ||
        FixedText(row.OriginPlace) != m_strOriginPlace || FixedText(row.Nation) != m_strNation ||
        FixedText(row.Country) != m_strCountry || FixedText(row.City) != m_strCity || row.Education != m_nEducation ||
        row.RightInDev != m_nRightInDev || row.AuthenticationType != m_nAuthenticationType ||
        row.JoinAttendance != m_bJoinAttendance || row.OrgnizationShift != m_bOrgnizationShift ||
        row.HiredStartDate != m_tmHiredStartDate || row.HiredEndDate != m_tmHiredEndDate ||
        row.BindDeviceType != m_nBindDeviceType || row.PersonelIndex != m_nPersonelIndex || row.ORGID != m_nORGID;
    if (!changed)
        return false;
    // Notices are only gathered here, because the write may still fail and the lock is still held;
    // the caller posts them later.
    auto notice = [&](int changeType, const std::string& value) {
        Param param;
        param.iChangeType = changeType;
        param.strValue = value;
        param.strPersonelID = GetKey();
        notices.push_back(param);
    };
    if (nameChanged)
        notice(orvane::IPersonelObserver::NameChanged, name);
    if (genderChanged)
        notice(orvane::IPersonelObserver::GenderChanged, std::string());
    if (roomChanged)
        notice(orvane::IPersonelObserver::RoomNoChanged, std::string());
    if (orgChanged)
        notice(orvane::IPersonelObserver::OrgnizationChanged, FixedText(row.PersonelOrgID));
    // Sent last for any difference, after the specific notices. A new name and room give
    // NameChanged, RoomNoChanged and PersonelModified, while a new email gives PersonelModified
    // alone.
    notice(orvane::IPersonelObserver::PersonelModified, name);
    return true;
}

// Takes over each field of the row except the id, which is the entity's key. The caller holds the
// write lock; in ModifyPersonel the row has been committed by then.
void CPersonel::AssignLocked(const PersonelInfo& row)
{
    m_nPersonelIndex = row.PersonelIndex;
    m_strPersonelOrgID = FixedText(row.PersonelOrgID);
    m_nORGID = row.ORGID;
    m_strPersonelName = FixedText(row.PersonelName);
    m_nPersonelGender = row.PersonelGender;
    m_strRoomNo = FixedText(row.RoomNo);
    m_strPersonelCode = FixedText(row.PersonelCode);
    m_nCredentials = row.Credentials;
    m_strCredentialsNo = FixedText(row.CredentialsNo);
    m_strPersonelBirthDate = FixedText(row.PersonelBirthDate);
    m_strPersonelPhone = FixedText(row.PersonelPhone);
    m_strPersonelEmail = FixedText(row.PersonelEmail);
    m_strPersonelPost = FixedText(row.PersonelPost);
    m_strHomeAddress = FixedText(row.HomeAddress);
    m_strOriginPlace = FixedText(row.OriginPlace);
    m_strNation = FixedText(row.Nation);
    m_strCountry = FixedText(row.Country);
    m_strCity = FixedText(row.City);
    m_nEducation = row.Education;
    m_nRightInDev = row.RightInDev;
    m_nAuthenticationType = row.AuthenticationType;
    m_bJoinAttendance = row.JoinAttendance;
    m_bOrgnizationShift = row.OrgnizationShift;
    m_tmHiredStartDate = row.HiredStartDate;
    m_tmHiredEndDate = row.HiredEndDate;
    m_nBindDeviceType = row.BindDeviceType;
    m_strBindDeviceID = FixedText(row.BindDeviceID);
    m_strDeviceParentID = FixedText(row.DeviceParentID);
    // Must follow the assignment of the code above, from which the number is read.
    m_nPersonelNumber.store(ParsePersonelNumber(m_strPersonelCode), std::memory_order_relaxed);
}

// Returns true only when something was changed and committed. False stands both for a row without
// differences and for a failed write, so a caller cannot tell the two apart from the result.
bool CPersonel::ModifyPersonel(const PersonelInfo& info)
{
    // The row keeps what only other operations change: the id, the organisation and the index.
    PersonelInfo row = info;
    DBSessionUtil::CopyFixedText(row.PersonelID, GetKey());
    std::vector<Param> notices;
    bool keysChanged = false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // The caller's organisation and index are overwritten with the current ones before the
        // comparison, so differing values there are ignored. SetOrgnization and SetPersonelIndex
        // are the ways to change them. This needs the lock, or a concurrent move could be undone
        // by the row written below.
        DBSessionUtil::CopyFixedText(row.PersonelOrgID, m_strPersonelOrgID);
        row.PersonelIndex = m_nPersonelIndex;
        row.ORGID = m_nORGID;
        if (!DiffLocked(row, notices, keysChanged))
            return false;
        // The && keeps the commit from running after a failed write. Leaving the scope early skips
        // AssignLocked, and the collected notices are dropped.
        if (!PersonelSession::ModifyPersonel(row) || !tx.Commit())
            return false;
        AssignLocked(row);
    }
    if (keysChanged)
        TellIndex();
    for (const Param& param : notices)
        PostNotification(param);
    return true;
}

// Brings memory back to what is stored, using the given row, the card store and the fingerprint
// table. It writes nothing to the database. The queries run before the write lock is taken, so the
// person is never locked while waiting for the connection. The result tells whether notices were
// due.
bool CPersonel::RestoreStored(const PersonelInfo& row)
{
    std::vector<std::string> cardIds;
    bool bindFace = false;
    bool bindFinger = false;
    Keel::CSingleton<CCardManager>::Instance()->GetHolderCardFacts(GetKey(), cardIds, bindFace, bindFinger);
    // The fingers as stored, when memory holds some: a failed batch may have changed them.
    bool fingersLoaded = false;
    {
        // Only a person with fingers in memory needs the query; otherwise the next use loads them
        // anyway.
        ReadLock lock(m_mutex);
        fingersLoaded = !m_mapFingers.empty();
    }
    std::map<int, FingerData> storedFingers;
    bool fingersRead = false;
    if (fingersLoaded) {
        std::vector<FingerprintRecord> rows;
        fingersRead = FingerprintSession::QueryFingerprintByFingerHolderID(rows, GetKey());
        // As in LoadFingersLocked, emplace keeps the first row of a finger. Both have to treat
        // duplicates alike, or the comparison below would report a change where there is none.
        for (const FingerprintRecord& row : rows)
            storedFingers.emplace(row.FingerNumber, FingerData{row.FingerQuality, row.FingerContent});
    }
    std::vector<Param> notices;
    bool keysChanged = false;
    bool changed = false;
    std::string name;
    {
        WriteLock lock(m_mutex);
        if (DiffLocked(row, notices, keysChanged)) {
            AssignLocked(row);
            changed = true;
        }
        // Read after AssignLocked, so the card and finger notices carry the restored name.
        name = m_strPersonelName;
        auto notice = [&](int changeType) {
            Param param;
            param.iChangeType = changeType;
            param.strValue = name;
            param.strPersonelID = GetKey();
            notices.push_back(param);
            changed = true;
        };
        // The order counts too: the same ids in another order are taken over and reported as
        // CardsChanged.
        if (cardIds != m_vecCardIDs) {
            m_vecCardIDs.swap(cardIds);
            notice(orvane::IPersonelObserver::CardsChanged);
        }
        // The flags are taken over without a notice of their own and do not affect the result.
        m_bBindFace = bindFace;
        m_bBindFinger = bindFinger;
        // Unread fingers are read again on the next use.
        if (!m_mapFingers.empty() && (!fingersRead || storedFingers != m_mapFingers)) {
            // The map is tested again because another thread may have filled or emptied it since
            // the read lock was released. A map filled in between has fingersRead false and is
            // dropped, not trusted.
            if (fingersRead)
                m_mapFingers.swap(storedFingers);
            else
                m_mapFingers.clear();
            notice(orvane::IPersonelObserver::FingerprintsChanged);
        }
    }
    if (keysChanged)
        TellIndex();
    for (const Param& param : notices)
        PostNotification(param);
    return changed;
}

// Shared path of the setters for a single column: compares, writes, commits, then assigns the
// member. The write callback runs with m_mutex held exclusively, so it must not call a method of
// the person that locks; GetKey is used there without it. Returns false for an unchanged value as
// well as for a failed write, and posts no notice.
template <class T, class Write>
bool CPersonel::SetField(T CPersonel::*field, const T& value, Write write, bool keysChange)
{
    {
        // A first look under the shared lock spares an unchanged value the transaction and its
        // wait for the connection.
        ReadLock lock(m_mutex);
        if (this->*field == value)
            return false;
    }
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // The value is compared again because another thread may have set it between the two
        // locks. The order of the conditions matters: an equal value is not written, and a failed
        // write is not committed.
        if (this->*field == value || !write() || !tx.Commit())
            return false;
        this->*field = value;
    }
    if (keysChange)
        TellIndex();
    return true;
}

bool CPersonel::SetOrgnization(const std::string& orgId, int orgNumber)
{
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // Only the id decides whether this is a change; a different orgNumber with the same id
        // writes nothing.
        if (orgId == m_strPersonelOrgID)
            return false;
        if (!PersonelSession::ModifyPersonelOrgIDAndORGID(GetKey(), orgId, orgNumber) || !tx.Commit())
            return false;
        m_strPersonelOrgID = orgId;
        m_nORGID = orgNumber;
    }
    // The organisation id is one of the index keys, so the index is told before observers hear of
    // the move and may look the person up under the new organisation.
    TellIndex();
    Post(orvane::IPersonelObserver::OrgnizationChanged, orgId);
    return true;
}

// Changes the list in memory only; no row is written here. An id already present returns false
// without notices, which keeps the list free of duplicates. CardsChanged carries the person's name
// and CardAdded the card's id.
bool CPersonel::AddCard(const std::string& cardId)
{
    std::string name;
    {
        WriteLock lock(m_mutex);
        if (std::find(m_vecCardIDs.begin(), m_vecCardIDs.end(), cardId) != m_vecCardIDs.end())
            return false;
        m_vecCardIDs.push_back(cardId);
        name = m_strPersonelName;
    }
    Post(orvane::IPersonelObserver::CardsChanged, name);
    Post(orvane::IPersonelObserver::CardAdded, cardId);
    return true;
}

bool CPersonel::RemoveCard(const std::string& cardId)
{
    std::string name;
    {
        WriteLock lock(m_mutex);
        auto it = std::find(m_vecCardIDs.begin(), m_vecCardIDs.end(), cardId);
        // An id that is not in the list returns false and posts nothing.
        if (it == m_vecCardIDs.end())
            return false;
        m_vecCardIDs.erase(it);
        name = m_strPersonelName;
    }
    Post(orvane::IPersonelObserver::CardsChanged, name);
    Post(orvane::IPersonelObserver::CardRemoved, cardId);
    return true;
}

// Empties the list in one step under the lock, then posts CardRemoved for each id and CardsChanged
// once at the end. Three cards give four notices, where three RemoveCard calls would give six. An
// empty list posts nothing.
void CPersonel::ClearCards()
{
    std::vector<std::string> removed;
    std::string name;
    {
        WriteLock lock(m_mutex);
        if (m_vecCardIDs.empty())
            return;
        removed.swap(m_vecCardIDs);
        name = m_strPersonelName;
    }
    for (const std::string& cardId : removed)
        Post(orvane::IPersonelObserver::CardRemoved, cardId);
    Post(orvane::IPersonelObserver::CardsChanged, name);
}

// Sets the flag in memory only, without a database write or a notice, as SetBindFinger does.
void CPersonel::SetBindFace(bool bindFace)
{
    WriteLock lock(m_mutex);
    m_bBindFace = bindFace;
}

void CPersonel::SetBindFinger(bool bindFinger)
{
    WriteLock lock(m_mutex);
    m_bBindFinger = bindFinger;
}

bool CPersonel::SetBindDeviceID(const std::string& deviceId, const std::string& parentId)
{
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // Both must be equal to skip the write: the same device under a new parent is still a
        // change.
        if (deviceId == m_strBindDeviceID && parentId == m_strDeviceParentID)
            return false;
        if (!PersonelSession::ModifyBindDeviceIDAndDeviceParentID(deviceId, parentId, GetKey()) || !tx.Commit())
            return false;
        // Both columns were written, so memory keeps both.
        m_strBindDeviceID = deviceId;
        m_strDeviceParentID = parentId;
    }
    TellIndex();
    return true;
}

bool CPersonel::SetDeviceParentID(const std::string& parentId)
{
    // The parent id is an index key, hence the final true. The two setters below pass false
    // because their fields are not among the keys of GetIndexKeys.
    return SetField(
        &CPersonel::m_strDeviceParentID, parentId,
        [&] { return PersonelSession::ModifyDeviceParentID(parentId, GetKey()); }, true);
}

bool CPersonel::SetBindDeviceType(int bindDeviceType)
{
    return SetField(
        &CPersonel::m_nBindDeviceType, static_cast<int32_t>(bindDeviceType),
        [&] { return PersonelSession::ModifyBindDeviceType(bindDeviceType, GetKey()); }, false);
}

bool CPersonel::SetPersonelIndex(int index)
{
    return SetField(
        &CPersonel::m_nPersonelIndex, static_cast<int32_t>(index),
        [&] { return PersonelSession::ModifyPersonelIndex(index, GetKey()); }, false);
}

void CPersonel::NotifyModified()
{
    // Observers receive CardsChanged with the current name, although no card has to have changed.
    // GetPersonelName takes the read lock, so this must not be called with m_mutex held.
    Post(orvane::IPersonelObserver::CardsChanged, GetPersonelName());
}

// ---- fingerprints ------------------------------------------------------------------------

bool CPersonel::LoadFingersLocked() const
{
    // An empty map stands for "not loaded" as well as for "no fingers", so a person without
    // fingers is queried again on each use. The method fills the map although it is const; the
    // caller must therefore hold the write lock, not just the read lock.
    if (!m_mapFingers.empty())
        return true;
    std::vector<FingerprintRecord> rows;
    if (!FingerprintSession::QueryFingerprintByFingerHolderID(rows, GetKey()))
        return false;
    // A second row of one finger does not replace the first.
    for (const FingerprintRecord& row : rows)
        m_mapFingers.emplace(row.FingerNumber, FingerData{row.FingerQuality, row.FingerContent});
    return true;
}

// Tries three ways in turn: the map in memory, a plain query whose rows are not kept, and a load
// under transaction and write lock that fills the map for later calls. Returns false only when a
// query fails, and the caller's map is then left as it was.
bool CPersonel::ReadFingers(std::map<int, FingerData>& fingers) const
{
    {
        ReadLock lock(m_mutex);
        if (!m_mapFingers.empty()) {
            fingers = m_mapFingers;
            return true;
        }
    }
    if (Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->IsLoopThread() ||
        (CReadsWithoutWaiting::Active() && CAccessControllerDBConn::Instance()->InForeignTransaction())) {
        // Notices (and pages' displays) never open a transaction, which would wait for a batch
        // of another thread: the rows are read without the person's lock (from what was last
        // committed while a batch runs) and not kept, since that batch may still change them.
        std::vector<FingerprintRecord> rows;
        if (!FingerprintSession::QueryFingerprintByFingerHolderID(rows, GetKey()))
            return false;
        fingers.clear();
        for (const FingerprintRecord& row : rows)
            fingers.emplace(row.FingerNumber, FingerData{row.FingerQuality, row.FingerContent});
        return true;
    }
    // The connection first, then the person: the order every writer keeps.
    CStoreTransaction tx;
    // Another thread may have loaded the fingers while this one waited; LoadFingersLocked then
    // finds the map filled and does not query again. Nothing is written, so the transaction is not
    // committed.
    WriteLock lock(m_mutex);
    if (!LoadFingersLocked())
        return false;
    fingers = m_mapFingers;
    return true;
}

void CPersonel::GetFingerprints(std::map<int, FingerData>& fingers) const
{
    // Reading into a local map means that a failed read gives the caller an empty map and not its
    // old contents.
    std::map<int, FingerData> read;
    ReadFingers(read);
    fingers = read;
}

void CPersonel::GetFingerprint(int fingerNumber, FingerData& data) const
{
    std::map<int, FingerData> fingers;
    ReadFingers(fingers);
    auto it = fingers.find(fingerNumber);
    // When the finger is not stored or the read fails, data keeps what the caller put in it.
    if (it != fingers.end())
        data = it->second;
}

int CPersonel::GetLoadedFingerprintCount() const
{
    // A loaded map is counted where it is, without copying its templates.
    ReadLock lock(m_mutex);
    // -1 means that memory holds no fingers, which includes a person who has none; it is never 0.
    return m_mapFingers.empty() ? -1 : static_cast<int>(m_mapFingers.size());
}

// Uses the count in memory when there is one and otherwise reads the rows. A failed read counts as
// 0, like a person without fingers.
int CPersonel::GetFingerprintCount() const
{
    const int loaded = GetLoadedFingerprintCount();
    if (loaded >= 0)
        return loaded;
    std::map<int, FingerData> fingers;
    ReadFingers(fingers);
    return static_cast<int>(fingers.size());
}

// Makes the stored fingers equal to the given map. With 1 and 2 stored, and a new 2 and a 3 given,
// finger 1 is deleted, 2 updated and 3 added, all in one transaction. Unlike the field setters it
// returns true when nothing differs, so false always means a failure.
bool CPersonel::ModifyFingerprints(const std::map<int, FingerData>& fingers)
{
    std::string name;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // Read first, so that fingers already stored are updated instead of added twice.
        if (!LoadFingersLocked())
            return false;
        const std::string& holderId = GetKey();
        bool changed = false;
        bool written = true;
        for (const auto& finger : m_mapFingers) {
            if (fingers.count(finger.first) != 0)
                continue;
            changed = true;
            // Once a write has failed, the && skips the remaining ones here and in the loop below.
            written =
                written && FingerprintSession::DeleteFingerprintByFingerHolderIDAndFingerNumber(holderId, finger.first);
        }
        for (const auto& finger : fingers) {
            auto it = m_mapFingers.find(finger.first);
            // A finger with the same quality and content costs no write.
            if (it != m_mapFingers.end() && it->second == finger.second)
                continue;
            changed = true;
            const std::string& content = finger.second.FingerContent;
            if (it != m_mapFingers.end()) {
                written =
                    written && FingerprintSession::ModifyFingerprintByFingerHolderIDAndFingerNumber(
                                   holderId, finger.first, content, finger.second.FingerQuality, FingerTypeOf(content));
            } else {
                FingerprintRecord row;
                DBSessionUtil::CopyFixedText(row.FingerHolderID, holderId);
                row.FingerNumber = finger.first;
                row.FingerContent = content;
                row.FingerQuality = finger.second.FingerQuality;
                // The type is derived from the text's length: 1024 characters give 1, any other
                // length gives 2. The update path passes the same value, so the type follows the
                // content when it is replaced.
                row.FingerType = FingerTypeOf(content);
                written = written && FingerprintSession::AddFingerprint(row);
            }
        }
        // Equal maps end here without a commit or a notice.
        if (!changed)
            return true;
        if (!written || !tx.Commit())
            return false;
        // Assigned only after the commit. An empty map given here leaves memory in the "not
        // loaded" state, and the next use queries again.
        m_mapFingers = fingers;
        name = m_strPersonelName;
    }
    Post(orvane::IPersonelObserver::FingerprintsChanged, name);
    return true;
}

// Stores one finger and leaves the others alone, whereas ModifyFingerprints deletes those missing
// from its argument. An equal finger returns true without a write or a notice.
bool CPersonel::SetFingerprint(int fingerNumber, const FingerData& data)
{
    std::string name;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        if (!LoadFingersLocked())
            return false;
        // The loaded map decides between update and insert, which is why the load has to succeed
        // first.
        auto it = m_mapFingers.find(fingerNumber);
        if (it != m_mapFingers.end() && it->second == data)
            return true;
        bool written = false;
        if (it != m_mapFingers.end()) {
            written = FingerprintSession::ModifyFingerprintByFingerHolderIDAndFingerNumber(
                GetKey(), fingerNumber, data.FingerContent, data.FingerQuality, FingerTypeOf(data.FingerContent));
        } else {
            FingerprintRecord row;
            DBSessionUtil::CopyFixedText(row.FingerHolderID, GetKey());
            row.FingerNumber = fingerNumber;
            row.FingerContent = data.FingerContent;
            row.FingerQuality = data.FingerQuality;
            row.FingerType = FingerTypeOf(data.FingerContent);
            written = FingerprintSession::AddFingerprint(row);
        }
        if (!written || !tx.Commit())
            return false;
        m_mapFingers[fingerNumber] = data;
        name = m_strPersonelName;
    }
    Post(orvane::IPersonelObserver::FingerprintsChanged, name);
    return true;
}

bool CPersonel::DeleteAllFingerprints()
{
    std::string name;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        // The pages call this before deleting a person whose fingers were never shown: read
        // them, so that no row is left behind.
        if (!LoadFingersLocked())
            return false;
        // After a successful load an empty map means that there are no rows, so there is nothing
        // to delete or report.
        if (m_mapFingers.empty())
            return true;
        if (!FingerprintSession::DeleteFingerprintByFingerHolderID(GetKey()) || !tx.Commit())
            return false;
        m_mapFingers.clear();
        name = m_strPersonelName;
    }
    Post(orvane::IPersonelObserver::FingerprintsChanged, name);
    return true;
}

// ---- private data, photo, face -----------------------------------------------------------

void CPersonel::GetPrivateData(std::map<int, std::string>& data) const
{
    // Cleared first, so entries the caller held are gone even when no row is found. If two rows
    // share an index, emplace keeps the first.
    data.clear();
    std::vector<PrivateDataRecord> rows;
    PersonelPrivateDataSession::QueryPrivateDataByHolderID(rows, GetKey());
    for (const PrivateDataRecord& row : rows)
        data.emplace(row.PrivateIndex, row.PrivateContent);
}

// Replaces the whole set: the holder's rows are deleted, then one row is added per entry, so an
// index missing from data is gone afterwards and an empty map only deletes. Nothing is kept in
// memory, so m_mutex is not taken and no notice is posted.
bool CPersonel::SetPrivateData(const std::map<int, std::string>& data)
{
    CStoreTransaction tx;
    bool written = PersonelPrivateDataSession::DeletePrivateDataByHolderID(GetKey());
    for (const auto& item : data) {
        if (!written)
            break;
        PrivateDataRecord row;
        DBSessionUtil::CopyFixedText(row.HolderID, GetKey());
        row.PrivateIndex = item.first;
        row.PrivateContent = item.second;
        written = PersonelPrivateDataSession::AddPrivateData(row);
    }
    return tx.Commit() && written;
}

std::string CPersonel::GetPhoto() const
{
    // Stays empty when the query delivers no photo; the result does not tell a missing photo from
    // a failed query.
    std::string content;
    PersonelPhotoSession::QueryPersonelPhotoByPhotoHolderID(content, GetKey());
    return content;
}

bool CPersonel::SetPhoto(const std::string& content)
{
    // Writes straight to the photo table and posts no notice, so observers do not learn of a new
    // photo from here.
    return PersonelPhotoSession::ModifyPhotoContent(content, GetKey());
}

bool CPersonel::GetFaceInfo(FaceTableRecord& face) const
{
    return FaceTableSession::QueryPersonelFace(GetKey(), face);
}

// Stores the face and then posts the notice, but only if the store succeeded. A caller that uses
// StoreFaceInfo directly has to call PostFaceChanged itself once the data is in place.
bool CPersonel::SetFaceInfo(const FaceTableRecord& face)
{
    if (!StoreFaceInfo(face))
        return false;
    PostFaceChanged();
    return true;
}

bool CPersonel::StoreFaceInfo(const FaceTableRecord& face)
{
    return FaceTableSession::SavePersonelFace(GetKey(), face);
}

void CPersonel::PostFaceChanged()
{
    // Reads the name under the read lock, so this must not be called while m_mutex is held.
    Post(orvane::IPersonelObserver::FaceChanged, GetPersonelName());
}

} // namespace Doorward
