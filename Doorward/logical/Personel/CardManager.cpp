#include "logical/Personel/CardManager.h"

#include "logical/BatchBuilder.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/DestroyEntityTask.h"
#include "logical/Personel/FixedText.h"
#include "logical/StoreResync.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Viewhub/CustomConfigMgr.h"

#include <boost/thread/locks.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

} // namespace

CCardManager::CCardManager()
{
    qRegisterMetaType<orvane::ICardMgrObserver::Param>("orvane::ICardMgrObserver::Param");
    qRegisterMetaType<orvane::ICardObserver::Param>("orvane::ICardObserver::Param");
}

CCardManager::~CCardManager()
{
    CAccessControllerDBConn::RemoveRollbackListener(this);
    // Cards that outlive the store must not call back into it.
    WriteLock lock(m_mutex);
    for (auto& item : m_mapCards)
        item.second.card->SetIndexHook(nullptr);
}

void CCardManager::Init()
{
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Resync(); });
    // Made on workers and filed batch by batch while the rows are read, so no copy of the
    // table is held in between. What a failed read filed is taken out again: a failed load
    // adds nothing.
    std::vector<CRefPtr<CCard>> filed;
    CBatchBuilder<CardInfo, CRefPtr<CCard>> builder([](const CardInfo& row) { return CRefPtr<CCard>(new CCard(row)); },
                                                    [this, &filed](std::vector<CRefPtr<CCard>>& cards) {
                                                        WriteLock lock(m_mutex);
                                                        // A second row with a CardID already held is dropped; the first
                                                        // one stays.
                                                        for (const CRefPtr<CCard>& card : cards)
                                                            if (InsertLocked(card))
                                                                filed.push_back(card);
                                                    },
                                                    1024);
    if (CardTableSession::QueryAllCard([&](const CardInfo& row) { builder.Add(row); })) {
        builder.Finish();
        return;
    }
    builder.Abandon();
    WriteLock lock(m_mutex);
    for (const CRefPtr<CCard>& card : filed) {
        auto it = m_mapCards.find(card->GetKey());
        if (it != m_mapCards.end() && it->second.card.get() == card.get())
            EraseLocked(it);
    }
}

void CCardManager::UnInit()
{
    CAccessControllerDBConn::RemoveRollbackListener(this);
    CardMap old;
    {
        WriteLock lock(m_mutex);
        old.swap(m_mapCards);
        m_indexByNo.Clear();
        m_indexByHolder.Clear();
        for (auto& item : old)
            item.second.card->SetIndexHook(nullptr);
    }
    old.clear();
    UnregisterAllObservers();
}

void CCardManager::Resync()
{
    std::vector<CardInfo> rows;
    if (!CardTableSession::QueryAllCard(rows)) {
        KLOG_ERROR("ACC", "CCardManager: the card table could not be read again after a failed batch.");
        return;
    }
    std::vector<std::pair<int, std::string>> notices;
    std::vector<std::pair<CRefPtr<CCard>, const CardInfo*>> kept;
    std::vector<const CardInfo*> missing;
    {
        WriteLock lock(m_mutex);
        SplitAgainstRows(
            rows, m_mapCards, [](const CardInfo& row) { return FixedText(row.CardID); },
            [&](CardMap::iterator it, const CardInfo& row) { kept.emplace_back(it->second.card, &row); },
            [&](CardMap::iterator it) {
                notices.emplace_back(orvane::ICardMgrObserver::CardDeleted, it->second.card->GetKey());
                EraseLocked(it);
            },
            missing);
    }
    // Outside the store's lock: a card that changes its keys refiles itself through it.
    for (const auto& item : kept)
        item.first->RestoreStored(*item.second);
    for (const CardInfo* row : missing) {
        CRefPtr<CCard> card(new CCard(*row));
        {
            WriteLock lock(m_mutex);
            if (!InsertLocked(card))
                continue;
        }
        notices.emplace_back(orvane::ICardMgrObserver::CardAdded, card->GetKey());
    }
    for (const auto& notice : notices)
        PostChange(notice.first, notice.second);
}

bool CCardManager::InsertLocked(const CRefPtr<CCard>& card)
{
    auto inserted = m_mapCards.emplace(std::string_view(card->GetKey()), CardEntry());
    if (!inserted.second)
        return false;
    CardEntry& entry = inserted.first->second;
    entry.card = card;
    card->GetIndexKeys(m_filingNo, m_filingHolder);
    m_indexByNo.File(entry.noSlot, m_filingNo, card.get());
    m_indexByHolder.File(entry.holderSlot, m_filingHolder, card.get());
    card->SetIndexHook(this);
    return true;
}

void CCardManager::EraseLocked(CardMap::iterator it)
{
    CardEntry& entry = it->second;
    entry.card->SetIndexHook(nullptr);
    m_indexByNo.Remove(entry.noSlot);
    m_indexByHolder.Remove(entry.holderSlot);
    // The destroy task takes over the store's reference before the entry goes.
    CDestroyEntityTask::Post(CRefPtr<CEntity>(entry.card.get()));
    m_mapCards.erase(it);
}

void CCardManager::OnCardKeysChanged(CCard* card)
{
    WriteLock lock(m_mutex);
    auto it = m_mapCards.find(card->GetKey());
    if (it == m_mapCards.end() || it->second.card.get() != card)
        return;
    // Read the keys now, under the store's lock: two changes told out of order still end
    // with the card filed under what it holds.
    card->GetIndexKeys(m_filingNo, m_filingHolder);
    m_indexByNo.Refile(it->second.noSlot, m_filingNo, card);
    m_indexByHolder.Refile(it->second.holderSlot, m_filingHolder, card);
}

void CCardManager::PostChange(int changeType, const std::string& cardId)
{
    orvane::ICardMgrObserver::Param param;
    param.iChangeType = changeType;
    param.strCardID = cardId;
    PostNotification(param);
}

int CCardManager::GetCardLimit() const
{
    const std::string text = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->GetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxCardCount);
    if (text.empty())
        return kDefaultCardLimit;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A text that is no number is as good as none.
    if (end == text.c_str() || errno == ERANGE)
        return kDefaultCardLimit;
    return static_cast<int>(std::max<long>(0, std::min<long>(value, 0x7fffffff)));
}

CRefPtr<CCard> CCardManager::AddCard(CardInfo& info, int32_t& error)
{
    // The connection before the issue lock: a caller inside a batch already holds it, and must
    // not wait for an issue that itself waits for the connection.
    CStoreTransaction tx;
    std::lock_guard<std::mutex> issue(m_addMutex);
    error = kAddCardOk;
    const std::string cardId = Keel::GuidUtil::CreateGuid();
    {
        ReadLock lock(m_mutex);
        if (m_mapCards.count(cardId) != 0) {
            error = kAddCardGuidInUse;
            return CRefPtr<CCard>();
        }
    }
    if (GetCardByCardNo(FixedText(info.CardNo))) {
        error = kAddCardNoExists;
        return CRefPtr<CCard>();
    }
    if (GetCardLimit() - GetCardCount() <= 0) {
        error = kAddCardLimitReached;
        return CRefPtr<CCard>();
    }
    DBSessionUtil::CopyFixedText(info.CardID, cardId);
    if (!CardTableSession::AddCard(info) || !tx.Commit()) {
        error = kAddCardWriteFailed;
        return CRefPtr<CCard>();
    }
    CRefPtr<CCard> card(new CCard(info));
    {
        WriteLock lock(m_mutex);
        InsertLocked(card);
    }
    PostChange(orvane::ICardMgrObserver::CardAdded, cardId);
    return card;
}

bool CCardManager::DeleteCard(const std::string& cardId)
{
    if (!CardTableSession::DeleteCardByCardID(cardId))
        return false;
    {
        WriteLock lock(m_mutex);
        auto it = m_mapCards.find(cardId);
        if (it == m_mapCards.end())
            return false;
        EraseLocked(it);
    }
    PostChange(orvane::ICardMgrObserver::CardDeleted, cardId);
    return true;
}

void CCardManager::DeleteCardsByHolderID(const std::string& personelId)
{
    std::vector<CRefPtr<CCard>> cards;
    {
        ReadLock lock(m_mutex);
        if (const auto* bucket = m_indexByHolder.Find(personelId))
            cards.assign(bucket->begin(), bucket->end());
    }
    if (cards.empty())
        return;
    {
        // One transaction: a failed delete rolls back the others, so the rows and the store
        // never part ways.
        CStoreTransaction tx;
        bool deleted = true;
        for (const CRefPtr<CCard>& card : cards)
            deleted = CardTableSession::DeleteCardByCardID(card->GetCardID()) && deleted;
        if (!tx.Commit() || !deleted)
            return;
    }
    std::vector<std::string> removed;
    {
        WriteLock lock(m_mutex);
        for (const CRefPtr<CCard>& card : cards) {
            auto it = m_mapCards.find(card->GetKey());
            if (it == m_mapCards.end() || it->second.card.get() != card.get())
                continue;
            removed.push_back(card->GetCardID());
            EraseLocked(it);
        }
    }
    for (const std::string& cardId : removed)
        PostChange(orvane::ICardMgrObserver::CardDeleted, cardId);
}

bool CCardManager::ModifyCardNo(const std::string& cardId, const std::string& cardNo)
{
    CRefPtr<CCard> card = GetCardByID(cardId);
    if (!card || !card->SetCardNo(cardNo))
        return false;
    PostChange(orvane::ICardMgrObserver::CardNoChanged, cardId);
    return true;
}

CRefPtr<CCard> CCardManager::GetCardByID(const std::string& cardId) const
{
    ReadLock lock(m_mutex);
    auto it = m_mapCards.find(cardId);
    return it == m_mapCards.end() ? CRefPtr<CCard>() : it->second.card;
}

void CCardManager::GetCardNosOfHolder(const std::string& personelId, const std::vector<std::string>& cardIds,
                                      std::vector<std::string>& cardNos) const
{
    ReadLock lock(m_mutex);
    const auto* bucket = personelId.empty() ? nullptr : m_indexByHolder.Find(personelId);
    for (const std::string& cardId : cardIds) {
        const CCard* found = nullptr;
        if (bucket) {
            for (const CCard* card : *bucket) {
                if (card->GetKey() == cardId) {
                    found = card;
                    break;
                }
            }
        }
        // A card filed under another holder (its holder is being changed) is still the one the
        // store holds under that id.
        if (!found) {
            auto it = m_mapCards.find(cardId);
            if (it != m_mapCards.end())
                found = it->second.card.get();
        }
        if (found)
            cardNos.push_back(found->GetCardNo());
    }
}

CRefPtr<CCard> CCardManager::GetCardByCardNo(const std::string& cardNo) const
{
    ReadLock lock(m_mutex);
    if (const auto* bucket = m_indexByNo.Find(cardNo)) {
        // A card whose number is being changed is refiled right after; trust only what it holds.
        for (CCard* card : *bucket) {
            if (card->GetCardNo() == cardNo)
                return CRefPtr<CCard>(card);
        }
    }
    return CRefPtr<CCard>();
}

void CCardManager::GetAllCards(std::vector<CRefPtr<CCard>>& cards) const
{
    ReadLock lock(m_mutex);
    cards.reserve(cards.size() + m_mapCards.size());
    for (const auto& item : m_mapCards)
        cards.push_back(item.second.card);
}

int32_t CCardManager::GetCardCount() const
{
    ReadLock lock(m_mutex);
    return static_cast<int32_t>(m_mapCards.size());
}

bool CCardManager::GetCardsByHolderID(const std::string& personelId, std::vector<CRefPtr<CCard>>& cards) const
{
    // Each card's order is read once: comparing through the cards would lock them per step.
    std::vector<std::pair<int32_t, CRefPtr<CCard>>> found;
    for (CRefPtr<CCard>& card : cards)
        found.emplace_back(card->GetCardIndex(), std::move(card));
    if (!personelId.empty()) {
        ReadLock lock(m_mutex);
        if (const auto* bucket = m_indexByHolder.Find(personelId)) {
            for (CCard* card : *bucket) {
                if (card->IsHeldBy(personelId))
                    found.emplace_back(card->GetCardIndex(), CRefPtr<CCard>(card));
            }
        }
    }
    // Cards issued since loading (-1) first, the loaded ones in table order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    cards.clear();
    for (auto& item : found)
        cards.push_back(std::move(item.second));
    return !cards.empty();
}

bool CCardManager::GetCardIDsByHolderID(const std::string& personelId, std::vector<std::string>& cardIds) const
{
    if (!personelId.empty()) {
        ReadLock lock(m_mutex);
        if (const auto* bucket = m_indexByHolder.Find(personelId)) {
            for (CCard* card : *bucket) {
                if (card->GetCardHolderID() == personelId)
                    cardIds.push_back(card->GetCardID());
            }
        }
    }
    return !cardIds.empty();
}

void CCardManager::GetHolderCardFacts(const std::string& personelId, std::vector<std::string>& cardIds, bool& bindFace,
                                      bool& bindFinger) const
{
    cardIds.clear();
    bindFace = bindFinger = false;
    if (personelId.empty())
        return;
    std::vector<std::pair<int32_t, const std::string*>> found;
    ReadLock lock(m_mutex);
    if (const auto* bucket = m_indexByHolder.Find(personelId)) {
        for (CCard* card : *bucket) {
            bool face = false;
            int32_t fingers = 0;
            if (!card->ReadHolderFacts(personelId, face, fingers))
                continue;
            bindFace = bindFace || face;
            bindFinger = bindFinger || fingers > 0;
            found.emplace_back(card->GetCardIndex(), &card->GetKey());
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    cardIds.reserve(found.size());
    for (const auto& item : found)
        cardIds.push_back(*item.second);
}

std::string CCardManager::GetCardGroupByCardNo(const std::string& cardNo) const
{
    CRefPtr<CCard> card = GetCardByCardNo(cardNo);
    return card ? card->GetCardGroup() : std::string();
}

std::string CCardManager::GetFirstCardDevIDByCardNo(const std::string& cardNo) const
{
    CRefPtr<CCard> card = GetCardByCardNo(cardNo);
    return card ? card->GetFirstCardDevID() : std::string();
}

bool CCardManager::SetCardGroupByCardNo(const std::string& cardNo, const std::string& cardGroup)
{
    CRefPtr<CCard> card = GetCardByCardNo(cardNo);
    return card && card->StoreCardGroup(cardGroup);
}

bool CCardManager::SetFirstCardDevIDByCardNo(const std::string& cardNo, const std::string& firstCardDevID)
{
    CRefPtr<CCard> card = GetCardByCardNo(cardNo);
    return card && card->SetFirstCardDevID(firstCardDevID);
}

void CCardManager::SetDownloadFlags(const std::vector<std::string>& cardIds)
{
    if (cardIds.empty())
        return;
    std::vector<CRefPtr<CCard>> cards;
    for (const std::string& cardId : cardIds) {
        if (CRefPtr<CCard> card = GetCardByID(cardId))
            cards.push_back(card);
    }
    CStoreTransaction tx;
    for (const CRefPtr<CCard>& card : cards)
        card->SetDownloadFlag(true);
    tx.Commit();
}

bool CCardManager::AddCardDelete(const CardDeleteInfo& row)
{
    return CardDeleteTableSession::AddCardDelete(row);
}

bool CCardManager::QueryCardDeleteByDevGuid(const std::string& devGuid, std::vector<CardDeleteInfo>& rows)
{
    return CardDeleteTableSession::QueryCardDeleteByDevGuid(rows, devGuid);
}

void CCardManager::DeleteCardDeletes(const std::string& devGuid, const std::vector<std::string>& cardGuids)
{
    CStoreTransaction tx;
    for (const std::string& cardGuid : cardGuids)
        CardDeleteTableSession::DeleteCardDeleteByDevGuidAndCardGuid(devGuid, cardGuid);
    tx.Commit();
}

} // namespace Doorward
