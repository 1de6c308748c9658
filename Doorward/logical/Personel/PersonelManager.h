#pragma once

#include "logical/Database/PersonelSession.h"
#include "logical/ObserverableWrap.h"
#include "logical/Personel/KeyIndex.h"
#include "logical/Personel/Personel.h"
#include "logical/RefPtr.h"

#include "Keel/Singleton.h"
#include "Viewhub/IPersonelManagerObserver.h"

#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Doorward {

// Every person of the person table, in memory from Init on (after the card store, since a
// person collects its cards), and the application scene. The only place where persons are
// added and deleted. Persons are indexed by every key they are looked up by, and their numbers
// are read once, so each lookup costs what its answer costs.
// Reached as Keel::CSingleton<CPersonelManager>::Instance().
//
// Locks: the store's lock guards the map and its indexes and is never held while the database
// is used; the store's lock comes before a person's.
class CPersonelManager final : public CObserverableWrap<CPersonelManager, orvane::IPersonelManagerObserver>,
                               private CPersonel::IIndexHook {
    friend class Keel::CSingleton<CPersonelManager>;

public:
    // Application scenes, kept as the "Scene" row of the Unit table.
    enum Scene { kSceneNone = 0, kSceneResident = 1, kSceneNonResident = 2 };
    static constexpr int kDefaultPersonelLimit = 10000;

    // Reads the scene and every person; posts nothing.
    void Init();
    // Drops every person (holders keep theirs alive) and every observer.
    void UnInit();

    // A new person from the record; the new PersonelID is written into the record. The
    // callers check names, numbers and the limit beforehand.
    CRefPtr<CPersonel> AddPersonel(PersonelInfo& info);
    // Deletes the person's row; its cards, fingerprints and memberships are the caller's.
    bool DeletePersonel(const std::string& personelId);

    CRefPtr<CPersonel> GetPersonelByID(const std::string& personelId) const;
    // An empty device id names no device: null.
    CRefPtr<CPersonel> GetPersonelByBindDeviceID(const std::string& deviceId) const;
    CRefPtr<CPersonel> GetPersonelByBindDeviceIDOrNull(const std::string& deviceId) const;
    CRefPtr<CPersonel> GetPersonelByCode(const std::string& code) const;
    CRefPtr<CPersonel> GetPersonelByCredentials(const std::string& credentialsNo, int credentials) const;
    CRefPtr<CPersonel> GetPersonelByName(const std::string& name) const;
    CRefPtr<CPersonel> GetPersonelByDeviceParentIDAndRoomNo(const std::string& parentId,
                                                            const std::string& roomNo) const;
    // The first, by person number, of the organisation's persons in that room.
    CRefPtr<CPersonel> GetPersonelByRoomNoInOrgnization(const std::string& roomNo, const std::string& orgId) const;
    // Append, then order the whole vector by person number.
    void GetAllPersonels(std::vector<CRefPtr<CPersonel>>& personels) const;
    void GetPersonelsByOrgID(std::vector<CRefPtr<CPersonel>>& personels, const std::string& orgId) const;
    // The largest person number, 0 when there is none larger.
    int64_t GetMaxPersonelCode() const;
    // The number a new person is offered: one past the largest; when the largest is the end of
    // the number range (a code too long to pass), the smallest positive number no person holds.
    // Always positive and held by nobody at the time of asking.
    int64_t GetNextPersonelNumber() const;
    // The same as decimal text, for a new person's PersonelCode.
    std::string GetNextPersonelCode() const { return std::to_string(GetNextPersonelNumber()); }
    // The smallest positive number from `from` on that no person holds; when every number from
    // there to the end of the range is held, the smallest free one from 1.
    int64_t GetFreePersonelNumber(int64_t from) const;
    int GetPersonelCount() const;
    // The host's person limit (custom value 28), 10000 when the host sets none.
    int GetPersonelLimit() const;

    int GetScene() const { return m_nScene.load(std::memory_order_acquire); }
    bool SetScene(int scene);

    // Brackets many person changes: observers are told the batch begins and ends, and the
    // table work runs in one transaction held by the calling thread. True when the bracket
    // began, or at its end when the batch was committed; when it was not, the stores have read
    // their tables again and told their observers of every change that did not stand.
    bool BatchOperate(bool begin);
    // Inside this thread's open batch: rolls back what the batch wrote so far (the stores read
    // their tables again and tell their observers, still inside the batch's notices) and begins
    // its transaction again (with beginAgain false, leaves this thread without one: what
    // follows commits on its own). False when no new transaction began; the batch's end is then
    // still BatchOperate(false).
    bool RestartBatch(bool beginAgain = true);
    // Announces a rename before the page rewrites the person.
    bool NotifyPersonelNameChanged(const std::string& personelId, const std::string& newName);
    // Announces the name again after a rename that did not stand, so that whoever took the
    // announced name shows the kept one. False when there is no such person.
    bool NotifyPersonelNameKept(const std::string& personelId, const std::string& keptName);

private:
    CPersonelManager();
    ~CPersonelManager();

    using TextIndex = CKeyIndex<std::string, CPersonel>;
    using PairIndex = CKeyIndex<std::pair<std::string, std::string>, CPersonel, CKeyPairHash>;
    using CredentialsIndex = CKeyIndex<std::pair<std::string, int32_t>, CPersonel, CKeyPairHash>;

    struct PersonelEntry {
        CRefPtr<CPersonel> personel;
        TextIndex::Slot codeSlot;
        TextIndex::Slot nameSlot;
        TextIndex::Slot orgSlot;
        TextIndex::Slot bindDeviceSlot;
        CredentialsIndex::Slot credentialsSlot;
        PairIndex::Slot parentRoomSlot;
        std::multiset<int64_t>::iterator numberPos;
    };
    // Keyed by a view of each person's own id, which lives as long as the entry holds it.
    using Map = std::unordered_map<std::string_view, PersonelEntry>;

    // Rollback listeners run cards first, then persons (a person takes its cards), then groups.
    static constexpr int kRollbackOrder = 20;

    void OnPersonelKeysChanged(CPersonel* personel) override;
    // After a failed batch: memory becomes the table again, with a notice per difference.
    void Resync();
    // With the exclusive lock held.
    bool InsertLocked(const CRefPtr<CPersonel>& personel);
    void FileLocked(PersonelEntry& entry);
    void EraseLocked(Map::iterator it);
    void ClearIndexesLocked();
    // 0 when every number from `from` to the end of the range is held.
    int64_t FirstFreeNumberLocked(int64_t from) const;
    void PostChange(int changeType, const std::string& personelId, const std::string& orgId, const std::string& name);
    // The first person of a bucket that still holds the key (a person whose key is being
    // changed is refiled right after).
    template <class Bucket, class Match> static CRefPtr<CPersonel> FirstMatch(const Bucket* bucket, Match match);

    mutable boost::shared_mutex m_mutex;
    Map m_mapPersonels;
    TextIndex m_indexByCode;
    TextIndex m_indexByName;
    TextIndex m_indexByOrg;
    TextIndex m_indexByBindDevice;
    CredentialsIndex m_indexByCredentials;
    PairIndex m_indexByParentRoom;
    std::multiset<int64_t> m_setNumbers;
    std::atomic<int> m_nScene{kSceneNone};
};

// The one person manager.
inline CPersonelManager* Personels()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

} // namespace Doorward
