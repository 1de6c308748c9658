#pragma once

#include "logical/Database/CardTableSession.h"
#include "logical/Entity.h"
#include "logical/ObserverableWrap.h"
#include "logical/RefPtr.h"

#include "Viewhub/ICardObserver.h"

#include <shared_mutex>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

class CStoreTransaction;

// One card of the card table, kept by the card store. Every change is written to the table
// first and reaches memory, and then the card's observers, only when the write held.
//
// CardGroup holds, per device, "<device GUID>_<32 binary digits>," where group n (1..32) is
// the digit at 32 - n from the left. FirstCardDevID lists device ids, each followed by ",".
class CCard : public CEntity, public CObserverableWrap<CCard, orvane::ICardObserver> {
public:
    static constexpr int kGroupMaskLength = 32;
    static constexpr int kMinGroupNumber = 1;
    static constexpr int kMaxGroupNumber = 32;

    // Told, after the card's lock is released, that its number or holder changed, so that the
    // store can refile the card under its new keys.
    class IIndexHook {
    public:
        virtual void OnCardKeysChanged(CCard* card) = 0;

    protected:
        ~IIndexHook() = default;
    };

    explicit CCard(const CardInfo& info);

    std::string GetCardID() const { return GetKey(); }
    std::string GetCardHolderID() const;
    // The card's number and holder, the keys the store files it under, read in one hold into
    // the caller's strings (whose storage is reused).
    void GetIndexKeys(std::string& cardNo, std::string& holderId) const;
    // When personelId holds the card: true, with what a person's record takes from it, read in
    // one hold. False otherwise.
    bool ReadHolderFacts(const std::string& personelId, bool& bindFace, int32_t& fingers) const;
    // GetCardHolderID() == personelId, without copying the text.
    bool IsHeldBy(const std::string& personelId) const;
    std::string GetCardNo() const;
    std::string GetCardPassword() const;
    std::string GetCardIdentifier() const;
    std::string GetCardGroup() const;
    std::string GetFirstCardDevID() const;
    int32_t GetFingers() const;
    int32_t GetCardType() const;
    int32_t GetMaxCardTimes() const;
    // Fixed when the card is made, so it is read without the card's lock.
    int32_t GetCardIndex() const { return m_nCardIndex; }
    bool GetDownloadFlag() const;
    bool GetSmartCardFlag() const;
    bool GetBindFace() const;
    bool GetCardStatus() const;
    void GetValidTime(int64_t& effectiveDate, int64_t& expireDate) const;
    // A fresh record filled from the card (RowIndex stays -1), texts cut to the record's widths.
    void GetCardInfo(CardInfo& info) const;

    // Group numbers outside 1..32 are never members.
    bool IsInCardGroup(const std::string& deviceGuid, int groupNumber) const;
    // Every group at once: bit n - 1 is set exactly when IsInCardGroup(deviceGuid, n). With a
    // holder text, it also takes the card's holder, read under the same lock.
    uint32_t GetCardGroupBits(const std::string& deviceGuid, std::string* holderId = nullptr) const;
    // The device's mask as unsigned decimal text ("5" for groups 1 and 3), or empty.
    std::string GetCardGroupValue(const std::string& deviceGuid) const;
    bool IsFirstCardDevice(const std::string& deviceId) const;

    // Setters return false, writing nothing and posting nothing, when the value is already the
    // card's or when the write fails.
    bool SetCardNo(const std::string& cardNo);
    bool SetCardType(int32_t cardType);
    bool SetCardPassword(const std::string& password);
    // Each date that differs is written on its own; true when at least one was stored.
    bool SetValidTime(int64_t effectiveDate, int64_t expireDate);
    bool SetFingers(int32_t fingers);
    bool SetBindFace(bool bindFace);
    bool SetMaxCardTimes(int32_t maxCardTimes);
    bool SetCardStatus(bool lost);
    bool SetCardHolderID(const std::string& holderId);
    bool SetCardIdentifier(const std::string& identifier);
    bool SetDownloadFlag(bool downloadFlag);
    // Whole texts, written to the row of the card's number.
    bool SetFirstCardDevID(const std::string& firstCardDevID);
    bool StoreCardGroup(const std::string& cardGroup);
    // One group bit on one device. Clearing a bit of a device without an entry is true and
    // writes nothing; a malformed entry or a group number outside 1..32 gives false.
    bool SetCardGroup(const std::string& deviceGuid, int groupNumber, bool member);
    // Adds or removes one whole device id; false when that changes nothing.
    bool SetFirstCardDevice(const std::string& deviceId, bool add);
    // Memory only.
    bool SetSmartCardFlag(bool smartCard);
    // Rewrites the whole row from the record, then takes every field that differs and posts
    // one notice per changed field that has one. The card keeps its own CardID, whatever the
    // record says.
    bool ModifyCard(const CardInfo& info);
    // Memory only, for the store after a failed batch: takes every stored value of the row,
    // posting a notice per changed field that has one.
    void RestoreStored(const CardInfo& row);

    // The store files the card here; null when it leaves the store.
    void SetIndexHook(IIndexHook* hook) { m_pIndexHook.store(hook, std::memory_order_release); }

protected:
    ~CCard() override;

private:
    template <class T, class Write>
    bool SetField(T CCard::*field, const T& value, Write write, int changeType, bool keysChange);
    bool StoreCardGroupLocked(const std::string& cardGroup, CStoreTransaction& tx);
    bool StoreFirstCardDevIDLocked(const std::string& firstCardDevID, CStoreTransaction& tx);
    bool IsFirstCardDeviceLocked(const std::string& deviceId) const;
    // With the lock held: takes the row's values; true when the number or holder changed.
    bool TakeRowLocked(const CardInfo& row, bool takeSmartCardFlag, std::vector<orvane::ICardObserver::Param>& notices);
    void PostChange(int changeType);
    orvane::ICardObserver::Param MakeParam(int changeType) const;
    void TellIndex();

    // A standard shared mutex: a sixth of boost's (56 bytes against 312), one in every card and
    // person held.
    mutable std::shared_mutex m_mutex;
    std::string m_strCardHolderID;
    std::string m_strCardNo;
    std::string m_strCardPassword;
    std::string m_strFirstCardDevID;
    std::string m_strCardGroup;
    int32_t m_nFingers;
    int32_t m_nCardType;
    int64_t m_tmEffectiveDate;
    int64_t m_tmExpireDate;
    int32_t m_nMaxCardTimes;
    bool m_bDownloadFlag;
    bool m_bSmartCardFlag;
    bool m_bBindFace;
    std::string m_strCardIdentifier;
    bool m_bCardStatus;
    const int32_t m_nCardIndex;

    std::atomic<IIndexHook*> m_pIndexHook{nullptr};
};

} // namespace Doorward
