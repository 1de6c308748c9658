#include "logical/Personel/Card.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/FixedText.h"
#include "logical/StoreTransaction.h"

#include "Keel/StringUtil.h"

#include <string_view>
#include <mutex>
#include <shared_mutex>

#include <vector>

namespace Doorward {

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;
using Param = orvane::ICardObserver::Param;

const char kEmptyMask[] = "00000000000000000000000000000000";

bool ValidGroupNumber(int groupNumber)
{
    return groupNumber >= CCard::kMinGroupNumber && groupNumber <= CCard::kMaxGroupNumber;
}

// Splits one group entry "<device>_<mask>"; false unless it has exactly those two parts.
bool SplitGroupEntry(const std::string& entry, std::string& device, std::string& mask)
{
    std::vector<std::string> parts;
    Keel::StringUtil::SplitString(parts, entry, "_");
    if (parts.size() != 2)
        return false;
    device = parts[0];
    mask = parts[1];
    return true;
}

// True when one well-formed entry names the device: a device whose id is the start of
// another's ("dev1" and "dev10") is told apart.
bool HasGroupEntry(const std::string& cardGroup, const std::string& deviceGuid)
{
    std::vector<std::string> entries;
    Keel::StringUtil::SplitString(entries, cardGroup, ",");
    std::string device;
    std::string mask;
    for (const std::string& entry : entries) {
        if (SplitGroupEntry(entry, device, mask) && device == deviceGuid)
            return true;
    }
    return false;
}

// Rebuilds the group text with one bit of the device set or cleared; false on a malformed
// entry.
bool RebuildCardGroup(const std::string& cardGroup, const std::string& deviceGuid, int groupNumber, bool member,
                      std::string& rebuilt)
{
    std::vector<std::string> entries;
    Keel::StringUtil::SplitString(entries, cardGroup, ",");
    rebuilt.clear();
    std::string device;
    std::string mask;
    for (const std::string& entry : entries) {
        if (!SplitGroupEntry(entry, device, mask))
            return false;
        if (device == deviceGuid && mask.size() == static_cast<size_t>(CCard::kGroupMaskLength))
            mask[CCard::kGroupMaskLength - groupNumber] = member ? '1' : '0';
        rebuilt += device + "_" + mask + ",";
    }
    return true;
}

} // namespace

CCard::CCard(const CardInfo& info)
    : CEntity(FixedText(info.CardID)), m_strCardHolderID(FixedText(info.CardHolderID)),
      m_strCardNo(FixedText(info.CardNo)), m_strCardPassword(FixedText(info.CardPassword)),
      m_strFirstCardDevID(info.FirstCardDevID), m_strCardGroup(info.CardGroup), m_nFingers(info.Fingers),
      m_nCardType(info.CardType), m_tmEffectiveDate(info.EffectiveDate), m_tmExpireDate(info.ExpireDate),
      m_nMaxCardTimes(info.MaxCardTimes), m_bDownloadFlag(info.DownloadFlag), m_bSmartCardFlag(info.SmartCardFlag),
      m_bBindFace(info.BindFace), m_strCardIdentifier(info.CardIdentifier), m_bCardStatus(info.CardStatus),
      m_nCardIndex(info.RowIndex)
{
}

CCard::~CCard() = default;

std::string CCard::GetCardHolderID() const
{
    ReadLock lock(m_mutex);
    return m_strCardHolderID;
}

void CCard::GetIndexKeys(std::string& cardNo, std::string& holderId) const
{
    ReadLock lock(m_mutex);
    cardNo = m_strCardNo;
    holderId = m_strCardHolderID;
}

bool CCard::ReadHolderFacts(const std::string& personelId, bool& bindFace, int32_t& fingers) const
{
    ReadLock lock(m_mutex);
    if (m_strCardHolderID != personelId)
        return false;
    bindFace = m_bBindFace;
    fingers = m_nFingers;
    return true;
}

bool CCard::IsHeldBy(const std::string& personelId) const
{
    ReadLock lock(m_mutex);
    return m_strCardHolderID == personelId;
}

std::string CCard::GetCardNo() const
{
    ReadLock lock(m_mutex);
    return m_strCardNo;
}

std::string CCard::GetCardPassword() const
{
    ReadLock lock(m_mutex);
    return m_strCardPassword;
}

std::string CCard::GetCardIdentifier() const
{
    ReadLock lock(m_mutex);
    return m_strCardIdentifier;
}

std::string CCard::GetCardGroup() const
{
    ReadLock lock(m_mutex);
    return m_strCardGroup;
}

std::string CCard::GetFirstCardDevID() const
{
    ReadLock lock(m_mutex);
    return m_strFirstCardDevID;
}

int32_t CCard::GetFingers() const
{
    ReadLock lock(m_mutex);
    return m_nFingers;
}

int32_t CCard::GetCardType() const
{
    ReadLock lock(m_mutex);
    return m_nCardType;
}

int32_t CCard::GetMaxCardTimes() const
{
    ReadLock lock(m_mutex);
    return m_nMaxCardTimes;
}

bool CCard::GetDownloadFlag() const
{
    ReadLock lock(m_mutex);
    return m_bDownloadFlag;
}

bool CCard::GetSmartCardFlag() const
{
    ReadLock lock(m_mutex);
    return m_bSmartCardFlag;
}

bool CCard::GetBindFace() const
{
    ReadLock lock(m_mutex);
    return m_bBindFace;
}

bool CCard::GetCardStatus() const
{
    ReadLock lock(m_mutex);
    return m_bCardStatus;
}

void CCard::GetValidTime(int64_t& effectiveDate, int64_t& expireDate) const
{
    ReadLock lock(m_mutex);
    effectiveDate = m_tmEffectiveDate;
    expireDate = m_tmExpireDate;
}

void CCard::GetCardInfo(CardInfo& info) const
{
    info = CardInfo();
    DBSessionUtil::CopyFixedText(info.CardID, GetKey());
    ReadLock lock(m_mutex);
    DBSessionUtil::CopyFixedText(info.CardHolderID, m_strCardHolderID);
    DBSessionUtil::CopyFixedText(info.CardNo, m_strCardNo);
    info.CardType = m_nCardType;
    DBSessionUtil::CopyFixedText(info.CardPassword, m_strCardPassword);
    info.EffectiveDate = m_tmEffectiveDate;
    info.ExpireDate = m_tmExpireDate;
    info.MaxCardTimes = m_nMaxCardTimes;
    info.FirstCardDevID = m_strFirstCardDevID;
    info.CardGroup = m_strCardGroup;
    info.Fingers = m_nFingers;
    info.DownloadFlag = m_bDownloadFlag;
    info.BindFace = m_bBindFace;
    info.SmartCardFlag = m_bSmartCardFlag;
    info.CardIdentifier = m_strCardIdentifier;
    info.CardStatus = m_bCardStatus;
}

bool CCard::IsInCardGroup(const std::string& deviceGuid, int groupNumber) const
{
    if (!ValidGroupNumber(groupNumber) || deviceGuid.empty())
        return false;
    ReadLock lock(m_mutex);
    if (m_strCardGroup.find(deviceGuid) == std::string::npos)
        return false;
    std::vector<std::string> entries;
    Keel::StringUtil::SplitString(entries, m_strCardGroup, ",");
    std::string device;
    std::string mask;
    for (const std::string& entry : entries) {
        if (!SplitGroupEntry(entry, device, mask))
            return false;
        if (device != deviceGuid)
            continue;
        if (mask.size() != static_cast<size_t>(kGroupMaskLength))
            return false;
        if (mask[kGroupMaskLength - groupNumber] == '1')
            return true;
    }
    return false;
}

uint32_t CCard::GetCardGroupBits(const std::string& deviceGuid, std::string* holderId) const
{
    if (deviceGuid.empty())
        return 0;
    ReadLock lock(m_mutex);
    if (holderId)
        *holderId = m_strCardHolderID;
    if (m_strCardGroup.find(deviceGuid) == std::string::npos)
        return 0;
    // The walk IsInCardGroup makes, for all groups at once and without copies: the entries are
    // the non-empty pieces between commas, each two non-empty pieces between underscores; a
    // malformed entry, or a wrong-sized mask of the device, ends it with the groups found so far.
    const std::string_view text(m_strCardGroup);
    uint32_t bits = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find(',', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view entry = text.substr(start, stop - start);
        start = stop + 1;
        if (entry.empty())
            continue;
        std::string_view parts[2];
        int count = 0;
        size_t from = 0;
        while (from <= entry.size()) {
            size_t to = entry.find('_', from);
            if (to == std::string_view::npos)
                to = entry.size();
            if (to > from) {
                if (count < 2)
                    parts[count] = entry.substr(from, to - from);
                ++count;
            }
            from = to + 1;
        }
        if (count != 2)
            break;
        if (parts[0] != deviceGuid)
            continue;
        const std::string_view mask = parts[1];
        if (mask.size() != static_cast<size_t>(kGroupMaskLength))
            break;
        for (int group = kMinGroupNumber; group <= kMaxGroupNumber; ++group) {
            if (mask[kGroupMaskLength - group] == '1')
                bits |= 1u << (group - 1);
        }
    }
    return bits;
}

std::string CCard::GetCardGroupValue(const std::string& deviceGuid) const
{
    ReadLock lock(m_mutex);
    if (m_strCardGroup.empty())
        return std::string();
    std::vector<std::string> entries;
    Keel::StringUtil::SplitString(entries, m_strCardGroup, ",");
    std::string value;
    std::string device;
    std::string mask;
    for (const std::string& entry : entries) {
        if (!SplitGroupEntry(entry, device, mask) || device != deviceGuid)
            continue;
        // Only a mask of 32 binary digits has a value; any other entry is passed over.
        if (mask.size() != static_cast<size_t>(kGroupMaskLength) || mask.find_first_not_of("01") != std::string::npos)
            continue;
        uint32_t bits = 0;
        for (char digit : mask)
            bits = (bits << 1) | static_cast<uint32_t>(digit - '0');
        value = std::to_string(bits);
    }
    return value;
}

bool CCard::IsFirstCardDevice(const std::string& deviceId) const
{
    ReadLock lock(m_mutex);
    return IsFirstCardDeviceLocked(deviceId);
}

bool CCard::IsFirstCardDeviceLocked(const std::string& deviceId) const
{
    if (m_strFirstCardDevID.empty() || deviceId.empty())
        return false;
    std::vector<std::string> devices;
    Keel::StringUtil::SplitString(devices, m_strFirstCardDevID, ",");
    for (const std::string& device : devices) {
        if (device == deviceId)
            return true;
    }
    return false;
}

Param CCard::MakeParam(int changeType) const
{
    // Called with the lock held, so the notice carries the values of this change.
    Param param;
    param.iChangeType = changeType;
    param.strCardID = GetKey();
    switch (changeType) {
    case orvane::ICardObserver::CardNoChanged:
        param.strValue = m_strCardNo;
        break;
    case orvane::ICardObserver::CardTypeChanged:
        param.iCardType = m_nCardType;
        break;
    case orvane::ICardObserver::PasswordChanged:
        param.strValue = m_strCardPassword;
        break;
    case orvane::ICardObserver::ValidTimeChanged:
        param.tmEffectiveDate = m_tmEffectiveDate;
        param.tmExpireDate = m_tmExpireDate;
        break;
    case orvane::ICardObserver::MaxCardTimesChanged:
        param.iMaxCardTimes = m_nMaxCardTimes;
        break;
    case orvane::ICardObserver::CardStatusChanged:
        param.bCardStatus = m_bCardStatus;
        break;
    default:
        break;
    }
    return param;
}

void CCard::TellIndex()
{
    if (IIndexHook* hook = m_pIndexHook.load(std::memory_order_acquire))
        hook->OnCardKeysChanged(this);
}

template <class T, class Write>
bool CCard::SetField(T CCard::*field, const T& value, Write write, int changeType, bool keysChange)
{
    {
        ReadLock lock(m_mutex);
        if (this->*field == value)
            return false;
    }
    Param param;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        if (this->*field == value || !write() || !tx.Commit())
            return false;
        this->*field = value;
        if (changeType != 0)
            param = MakeParam(changeType);
    }
    if (keysChange)
        TellIndex();
    if (changeType != 0)
        PostNotification(param);
    return true;
}

bool CCard::SetCardNo(const std::string& cardNo)
{
    return SetField(
        &CCard::m_strCardNo, cardNo, [&] { return CardTableSession::ModifyCardNo(cardNo, GetKey()); },
        orvane::ICardObserver::CardNoChanged, true);
}

bool CCard::SetCardType(int32_t cardType)
{
    return SetField(
        &CCard::m_nCardType, cardType, [&] { return CardTableSession::ModifyCardType(cardType, GetKey()); },
        orvane::ICardObserver::CardTypeChanged, false);
}

bool CCard::SetCardPassword(const std::string& password)
{
    return SetField(
        &CCard::m_strCardPassword, password, [&] { return CardTableSession::ModifyCardPassword(password, GetKey()); },
        orvane::ICardObserver::PasswordChanged, false);
}

bool CCard::SetValidTime(int64_t effectiveDate, int64_t expireDate)
{
    const bool effectiveStored = SetField(
        &CCard::m_tmEffectiveDate, effectiveDate,
        [&] { return CardTableSession::ModifyEffectiveDate(effectiveDate, GetKey()); },
        orvane::ICardObserver::ValidTimeChanged, false);
    const bool expiryStored = SetField(
        &CCard::m_tmExpireDate, expireDate, [&] { return CardTableSession::ModifyExpireDate(expireDate, GetKey()); },
        orvane::ICardObserver::ValidTimeChanged, false);
    return effectiveStored || expiryStored;
}

bool CCard::SetFingers(int32_t fingers)
{
    return SetField(
        &CCard::m_nFingers, fingers, [&] { return CardTableSession::ModifyFingers(fingers, GetKey()); },
        orvane::ICardObserver::FingersChanged, false);
}

bool CCard::SetBindFace(bool bindFace)
{
    return SetField(
        &CCard::m_bBindFace, bindFace, [&] { return CardTableSession::ModifyBindFace(bindFace, GetKey()); },
        orvane::ICardObserver::BindFaceChanged, false);
}

bool CCard::SetMaxCardTimes(int32_t maxCardTimes)
{
    return SetField(
        &CCard::m_nMaxCardTimes, maxCardTimes,
        [&] { return CardTableSession::ModifyMaxCardTimes(GetKey(), maxCardTimes); },
        orvane::ICardObserver::MaxCardTimesChanged, false);
}

bool CCard::SetCardStatus(bool lost)
{
    return SetField(
        &CCard::m_bCardStatus, lost, [&] { return CardTableSession::ModifyCardStatus(GetKey(), lost); },
        orvane::ICardObserver::CardStatusChanged, false);
}

bool CCard::SetCardHolderID(const std::string& holderId)
{
    return SetField(
        &CCard::m_strCardHolderID, holderId, [&] { return CardTableSession::ModifyCardHolderID(holderId, GetKey()); },
        0, true);
}

bool CCard::SetCardIdentifier(const std::string& identifier)
{
    return SetField(
        &CCard::m_strCardIdentifier, identifier,
        [&] { return CardTableSession::ModifyCardIdentifier(GetKey(), identifier); }, 0, false);
}

bool CCard::SetDownloadFlag(bool downloadFlag)
{
    return SetField(
        &CCard::m_bDownloadFlag, downloadFlag,
        [&] { return CardTableSession::ModifyDownloadFlag(GetKey(), downloadFlag); }, 0, false);
}

bool CCard::SetFirstCardDevID(const std::string& firstCardDevID)
{
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    return StoreFirstCardDevIDLocked(firstCardDevID, tx);
}

bool CCard::StoreCardGroup(const std::string& cardGroup)
{
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    return StoreCardGroupLocked(cardGroup, tx);
}

// With the transaction open and the lock held. The column is addressed by the card's number;
// memory follows only a committed write.
bool CCard::StoreCardGroupLocked(const std::string& cardGroup, CStoreTransaction& tx)
{
    if (cardGroup == m_strCardGroup)
        return false;
    if (!CardTableSession::ModifyCardGroup(m_strCardNo, cardGroup) || !tx.Commit())
        return false;
    m_strCardGroup = cardGroup;
    return true;
}

bool CCard::StoreFirstCardDevIDLocked(const std::string& firstCardDevID, CStoreTransaction& tx)
{
    if (firstCardDevID == m_strFirstCardDevID)
        return false;
    if (!CardTableSession::ModifyFirstCardDevID(m_strCardNo, firstCardDevID) || !tx.Commit())
        return false;
    m_strFirstCardDevID = firstCardDevID;
    return true;
}

bool CCard::SetCardGroup(const std::string& deviceGuid, int groupNumber, bool member)
{
    if (!ValidGroupNumber(groupNumber) || deviceGuid.empty())
        return false;
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    const bool hasEntry = HasGroupEntry(m_strCardGroup, deviceGuid);
    if (!member && !hasEntry)
        return true;
    std::string source = m_strCardGroup;
    if (member && !hasEntry)
        source += "," + deviceGuid + "_" + kEmptyMask;
    std::string rebuilt;
    if (!RebuildCardGroup(source, deviceGuid, groupNumber, member, rebuilt))
        return false;
    return StoreCardGroupLocked(rebuilt, tx);
}

bool CCard::SetFirstCardDevice(const std::string& deviceId, bool add)
{
    if (deviceId.empty())
        return false;
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    const bool present = IsFirstCardDeviceLocked(deviceId);
    if (add == present)
        return false;
    std::string updated;
    if (add) {
        updated = m_strFirstCardDevID + deviceId + ",";
    } else {
        // Whole entries only: removing "dev1" leaves "dev10" alone.
        std::vector<std::string> devices;
        Keel::StringUtil::SplitString(devices, m_strFirstCardDevID, ",");
        for (const std::string& device : devices) {
            if (device != deviceId)
                updated += device + ",";
        }
    }
    return StoreFirstCardDevIDLocked(updated, tx);
}

bool CCard::SetSmartCardFlag(bool smartCard)
{
    WriteLock lock(m_mutex);
    m_bSmartCardFlag = smartCard;
    return true;
}

bool CCard::TakeRowLocked(const CardInfo& row, bool takeSmartCardFlag, std::vector<Param>& notices)
{
    const std::string holder = FixedText(row.CardHolderID);
    bool keysChanged = holder != m_strCardHolderID;
    m_strCardHolderID = holder;

    auto take = [&](auto& field, const auto& value, int changeType) {
        if (field == value)
            return;
        field = value;
        if (changeType != 0)
            notices.push_back(MakeParam(changeType));
    };
    const std::string cardNo = FixedText(row.CardNo);
    keysChanged = keysChanged || cardNo != m_strCardNo;
    take(m_strCardNo, cardNo, orvane::ICardObserver::CardNoChanged);
    take(m_strCardPassword, FixedText(row.CardPassword), orvane::ICardObserver::PasswordChanged);
    take(m_strFirstCardDevID, row.FirstCardDevID, 0);
    take(m_strCardGroup, row.CardGroup, 0);
    take(m_nFingers, row.Fingers, orvane::ICardObserver::FingersChanged);
    take(m_nCardType, row.CardType, orvane::ICardObserver::CardTypeChanged);
    take(m_tmEffectiveDate, row.EffectiveDate, orvane::ICardObserver::ValidTimeChanged);
    take(m_tmExpireDate, row.ExpireDate, orvane::ICardObserver::ValidTimeChanged);
    take(m_nMaxCardTimes, row.MaxCardTimes, orvane::ICardObserver::MaxCardTimesChanged);
    take(m_bDownloadFlag, row.DownloadFlag, 0);
    if (takeSmartCardFlag)
        take(m_bSmartCardFlag, row.SmartCardFlag, 0);
    take(m_bBindFace, row.BindFace, orvane::ICardObserver::BindFaceChanged);
    take(m_strCardIdentifier, row.CardIdentifier, 0);
    take(m_bCardStatus, row.CardStatus, orvane::ICardObserver::CardStatusChanged);
    return keysChanged;
}

bool CCard::ModifyCard(const CardInfo& info)
{
    CardInfo row = info;
    DBSessionUtil::CopyFixedText(row.CardID, GetKey());
    std::vector<Param> notices;
    bool keysChanged = false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        if (!CardTableSession::ModifyCard(row) || !tx.Commit())
            return false;
        keysChanged = TakeRowLocked(row, true, notices);
    }
    if (keysChanged)
        TellIndex();
    for (const Param& param : notices)
        PostNotification(param);
    return true;
}

void CCard::RestoreStored(const CardInfo& row)
{
    std::vector<Param> notices;
    bool keysChanged = false;
    {
        WriteLock lock(m_mutex);
        // The smart-card flag lives in memory only; the row's says nothing about it.
        keysChanged = TakeRowLocked(row, false, notices);
    }
    if (keysChanged)
        TellIndex();
    for (const Param& param : notices)
        PostNotification(param);
}

} // namespace Doorward
