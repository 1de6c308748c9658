#pragma once

#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Entity.h"
#include "logical/ObserverableWrap.h"
#include "logical/Personel/FingerData.h"
#include "logical/RefPtr.h"

#include "Viewhub/IPersonelObserver.h"

#include <shared_mutex>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Doorward {

// One person of the person table with the identifiers of its cards and, once read, its
// fingerprints; kept by the person store. Every change is written first and reaches memory,
// and then the person's observers, only when the write held. The cards themselves live in the
// card store.
class CPersonel : public CEntity, public CObserverableWrap<CPersonel, orvane::IPersonelObserver> {
public:
    // Told, after the person's lock is released, that a key the store looks persons up by
    // changed, so that the store can refile the person.
    class IIndexHook {
    public:
        virtual void OnPersonelKeysChanged(CPersonel* personel) = 0;

    protected:
        ~IIndexHook() = default;
    };

    // The keys the store files a person under, read together under the person's lock.
    struct IndexKeys {
        std::string PersonelCode;
        std::string PersonelName;
        std::string PersonelOrgID;
        std::string BindDeviceID;
        std::string CredentialsNo;
        int32_t Credentials = 0;
        std::string DeviceParentID;
        std::string RoomNo;
    };

    // Takes the record's values and collects the person's cards from the card store.
    explicit CPersonel(const PersonelInfo& info);

    std::string GetPersonelID() const { return GetKey(); }
    std::string GetPersonelOrgID() const;
    std::string GetPersonelName() const;
    std::string GetPersonelCode() const;
    std::string GetCredentialsNo() const;
    std::string GetPersonelPhone() const;
    std::string GetPersonelEmail() const;
    std::string GetRoomNo() const;
    std::string GetBindDeviceID() const;
    std::string GetDeviceParentID() const;
    int32_t GetCredentials() const;
    int32_t GetBindDeviceType() const;
    int32_t GetPersonelGender() const;
    int32_t GetPersonelIndex() const;
    int32_t GetORGID() const;
    bool JoinAttendance() const;
    bool OrgnizationShift() const;
    // The person number: PersonelCode read once as a decimal number, 0 when it starts with none;
    // a code past the 64-bit range reads as that range's end.
    int64_t GetPersonelNumber() const { return m_nPersonelNumber.load(std::memory_order_relaxed); }
    IndexKeys GetIndexKeys() const;

    // The record filled from the person (defaults first), texts cut on a character boundary.
    void GetPersonelInfo(PersonelInfo& info) const;
    void GetCardIDs(std::vector<std::string>& cardIds) const;
    // The numbers of the person's cards that the card store holds.
    void GetCardNos(std::vector<std::string>& cardNos) const;
    int GetCardCount() const;
    bool HasCard(const std::string& cardId) const;
    bool IsBindFace() const;
    bool IsBindFinger() const;
    // The person's name behind the names of its organisation chain, "Root-Org-Name".
    std::string GetFullPathName() const;
    // What the full path name puts before a person of that organisation: the organisation chain
    // from the top, each name followed by "-"; callers naming many persons keep it by
    // organisation.
    static std::string OrgChainPrefix(const std::string& orgId);

    // Takes every value of the record that differs and rewrites the row. False, with nothing
    // written or posted, when nothing differs or the write fails. The row keeps the person's
    // PersonelID, organisation and index whatever the record says: moves go through
    // SetOrgnization.
    bool ModifyPersonel(const PersonelInfo& info);
    // Memory only, for the store after a failed batch: takes every value of the stored row,
    // its cards as the card store now holds them, and its loaded fingers as stored; posts a
    // notice per change. True when anything changed.
    bool RestoreStored(const PersonelInfo& row);
    bool SetOrgnization(const std::string& orgId, int orgNumber);
    // Card list, memory only (the card row names its holder).
    bool AddCard(const std::string& cardId);
    bool RemoveCard(const std::string& cardId);
    void ClearCards();
    void SetBindFace(bool bindFace);
    void SetBindFinger(bool bindFinger);
    // Both columns in one update; false when both are already the person's.
    bool SetBindDeviceID(const std::string& deviceId, const std::string& parentId);
    bool SetDeviceParentID(const std::string& parentId);
    bool SetBindDeviceType(int bindDeviceType);
    bool SetPersonelIndex(int index);
    void NotifyModified();

    // Fingerprints: read from the table on first use while the person has none in memory.
    void GetFingerprints(std::map<int, FingerData>& fingers) const;
    // Leaves data untouched when the finger is absent.
    void GetFingerprint(int fingerNumber, FingerData& data) const;
    int GetFingerprintCount() const;
    // The same when the fingerprints are in memory already, without a store read; -1 when
    // they are not.
    int GetLoadedFingerprintCount() const;
    // Each makes the table and memory agree, writing only rows that differ, in one
    // transaction. False, with memory unchanged and nothing posted, when a write fails.
    bool ModifyFingerprints(const std::map<int, FingerData>& fingers);
    bool SetFingerprint(int fingerNumber, const FingerData& data);
    // Deletes every fingerprint row of the person, read or not.
    bool DeleteAllFingerprints();

    // Private data, photo and face are not kept in memory.
    void GetPrivateData(std::map<int, std::string>& data) const;
    bool SetPrivateData(const std::map<int, std::string>& data);
    std::string GetPhoto() const;
    // Adds the photo row when the person has none.
    bool SetPhoto(const std::string& content);
    bool GetFaceInfo(FaceTableRecord& face) const;
    bool SetFaceInfo(const FaceTableRecord& face);
    // SetFaceInfo in two steps, for a writer whose batch commits later: the face is stored
    // without a notice, and the notice is posted once the batch stands.
    bool StoreFaceInfo(const FaceTableRecord& face);
    void PostFaceChanged();

    // The store files the person here; null when it leaves the store.
    void SetIndexHook(IIndexHook* hook) { m_pIndexHook.store(hook, std::memory_order_release); }

protected:
    ~CPersonel() override;

private:
    template <class T, class Write> bool SetField(T CPersonel::*field, const T& value, Write write, bool keysChange);
    void Post(int changeType, const std::string& value);
    void TellIndex();
    // With the connection held and the lock taken exclusively: reads the fingers when none are
    // in memory. False when the read failed.
    bool LoadFingersLocked() const;
    // With the lock held: the notices a change to the row's values gives, and whether the
    // index keys change; false when no stored value differs.
    bool DiffLocked(const PersonelInfo& row, std::vector<orvane::IPersonelObserver::Param>& notices,
                    bool& keysChanged) const;
    void AssignLocked(const PersonelInfo& row);
    // The person's fingers, from memory once loaded (see the definition for notices).
    bool ReadFingers(std::map<int, FingerData>& fingers) const;

    // A standard shared mutex: a sixth of boost's (56 bytes against 312), one in every card and
    // person held.
    mutable std::shared_mutex m_mutex;
    int32_t m_nPersonelIndex;
    std::string m_strPersonelOrgID;
    std::string m_strPersonelName;
    int32_t m_nPersonelGender;
    std::string m_strPersonelCode;
    int32_t m_nCredentials;
    std::string m_strCredentialsNo;
    std::string m_strPersonelBirthDate;
    std::string m_strPersonelPhone;
    std::string m_strPersonelEmail;
    std::string m_strPersonelPost;
    std::string m_strHomeAddress;
    std::string m_strOriginPlace;
    std::string m_strNation;
    std::string m_strCountry;
    std::string m_strCity;
    int32_t m_nEducation;
    int32_t m_nRightInDev;
    int32_t m_nAuthenticationType;
    bool m_bJoinAttendance;
    bool m_bOrgnizationShift;
    int64_t m_tmHiredStartDate;
    int64_t m_tmHiredEndDate;
    int32_t m_nBindDeviceType;
    std::string m_strBindDeviceID;
    std::string m_strDeviceParentID;
    std::string m_strRoomNo;
    std::vector<std::string> m_vecCardIDs;
    // Empty until read; read again while the person has no fingerprints.
    mutable std::map<int, FingerData> m_mapFingers;
    bool m_bBindFace = false;
    bool m_bBindFinger = false;
    int32_t m_nORGID;

    std::atomic<int64_t> m_nPersonelNumber{0};
    std::atomic<IIndexHook*> m_pIndexHook{nullptr};
};

} // namespace Doorward
