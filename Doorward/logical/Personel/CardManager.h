#pragma once

#include "logical/Database/CardDeleteTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/ObserverableWrap.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/KeyIndex.h"
#include "logical/RefPtr.h"

#include "Keel/Singleton.h"
#include "Viewhub/ICardMgrObserver.h"

#include <boost/thread/shared_mutex.hpp>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Doorward {

// Every card of the card table, in memory from Init on; the only place where cards are issued
// and deleted. Cards are indexed by CardID, by number and by holder, so each lookup costs what
// its answer costs. Reached as Keel::CSingleton<CCardManager>::Instance().
//
// Locks: the store's lock guards the map and its indexes and is never held while the database
// is used; the store's lock comes before a card's.
class CCardManager final : public CObserverableWrap<CCardManager, orvane::ICardMgrObserver>, private CCard::IIndexHook {
    friend class Keel::CSingleton<CCardManager>;

public:
    // Results of AddCard.
    enum AddCardError {
        kAddCardOk = 0,
        kAddCardGuidInUse = 1,
        kAddCardNoExists = 2,
        kAddCardLimitReached = 3,
        kAddCardWriteFailed = 4, // the card table refused the row
    };
    static constexpr int kDefaultCardLimit = 50000;

    // Loads every card of the table; posts nothing. A failed read leaves the store as it was.
    void Init();
    // Drops every card (holders keep theirs alive) and every observer.
    void UnInit();

    // Issues a card from the record: a new CardID (also written into the record), refused when
    // the number is in use or the limit is reached (see AddCardError).
    CRefPtr<CCard> AddCard(CardInfo& info, int32_t& error);
    bool DeleteCard(const std::string& cardId);
    // Deletes the holder's cards as one batch: either every row goes, with the cards, or none
    // does and the cards stay.
    void DeleteCardsByHolderID(const std::string& personelId);
    // True when the number changed; the card posts its own notice as well.
    bool ModifyCardNo(const std::string& cardId, const std::string& cardNo);

    CRefPtr<CCard> GetCardByID(const std::string& cardId) const;
    CRefPtr<CCard> GetCardByCardNo(const std::string& cardNo) const;
    void GetAllCards(std::vector<CRefPtr<CCard>>& cards) const;
    int32_t GetCardCount() const;
    // Appends the holder's cards, then orders the whole vector by CardIndex (cards issued since
    // loading, -1, first). An empty id adds nothing. True when the vector is not empty.
    bool GetCardsByHolderID(const std::string& personelId, std::vector<CRefPtr<CCard>>& cards) const;
    bool GetCardIDsByHolderID(const std::string& personelId, std::vector<std::string>& cardIds) const;
    // What a person takes from its cards: their ids in GetCardsByHolderID's order (replacing
    // the vector), and whether any binds a face or holds fingerprints. One hold per card.
    void GetHolderCardFacts(const std::string& personelId, std::vector<std::string>& cardIds, bool& bindFace,
                            bool& bindFinger) const;

    // Appends the numbers of those of the cards (ids, in their order) that the store holds, as
    // one GetCardByID each would: a person's cards are found among its holder's in one look.
    void GetCardNosOfHolder(const std::string& personelId, const std::vector<std::string>& cardIds,
                            std::vector<std::string>& cardNos) const;

    std::string GetCardGroupByCardNo(const std::string& cardNo) const;
    std::string GetFirstCardDevIDByCardNo(const std::string& cardNo) const;
    bool SetCardGroupByCardNo(const std::string& cardNo, const std::string& cardGroup);
    bool SetFirstCardDevIDByCardNo(const std::string& cardNo, const std::string& firstCardDevID);
    // Marks the listed cards as taken over from a device, in one transaction.
    void SetDownloadFlags(const std::vector<std::string>& cardIds);

    bool AddCardDelete(const CardDeleteInfo& row);
    bool QueryCardDeleteByDevGuid(const std::string& devGuid, std::vector<CardDeleteInfo>& rows);
    void DeleteCardDeletes(const std::string& devGuid, const std::vector<std::string>& cardGuids);

    // The host's card limit (custom value 29), 50000 when the host sets none.
    int GetCardLimit() const;

private:
    CCardManager();
    ~CCardManager();

    struct CardEntry {
        CRefPtr<CCard> card;
        CKeyIndex<std::string, CCard>::Slot noSlot;
        CKeyIndex<std::string, CCard>::Slot holderSlot;
    };

    static constexpr int kRollbackOrder = 10;

    void OnCardKeysChanged(CCard* card) override;
    // After a failed batch: memory becomes the table again, with a notice per difference.
    void Resync();
    // With the exclusive lock held. False when the CardID is already filed.
    bool InsertLocked(const CRefPtr<CCard>& card);
    // Keyed by a view of each card's own id, which lives as long as the entry holds the card.
    using CardMap = std::unordered_map<std::string_view, CardEntry>;

    void EraseLocked(CardMap::iterator it);
    void PostChange(int changeType, const std::string& cardId);

    mutable boost::shared_mutex m_mutex;
    CardMap m_mapCards;
    CKeyIndex<std::string, CCard> m_indexByNo;
    CKeyIndex<std::string, CCard> m_indexByHolder;
    // Where the keys of a card being filed are read, under the store's write lock.
    std::string m_filingNo;
    std::string m_filingHolder;
    // One issue at a time, so nothing enters between the checks and the insert. Taken after
    // the connection.
    std::mutex m_addMutex;
};

} // namespace Doorward
