#include "logical/Database/CardStatusPlanner.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace Doorward {
namespace CardStatusPlanner {

namespace {

bool IsRemoval(int removeFlag)
{
    return removeFlag == kRemoveRight || removeFlag == kRemoveLostCard;
}

// Calls visit(door) for every door whose bit is set, in increasing order, without building a
// list: the planners run this for every row of a device.
template <class Visit> void ForEachDoor(const uint32_t (&masks)[4], Visit visit)
{
    for (int k = 0; k < 4; ++k)
        for (uint32_t bits = masks[k]; bits != 0; bits &= bits - 1)
            visit(32 * k + __builtin_ctz(bits) + 1);
}

bool AllDone(const CardStatusInfo& row)
{
    return row.DownStatus == kCardDownloaded && row.FingerDownStatus == kCardDownloaded &&
           row.FaceDownStatus == kCardDownloaded;
}

constexpr size_t kNone = static_cast<size_t>(-1);

// The card GUID of item i of a list, read through the list each time: its strings move when
// it grows.
struct CardOf {
    const std::vector<CardStatusInfo>* list;
    std::string_view operator()(size_t i) const { return (*list)[i].CardGuid; }
};

// From a card GUID to the first item of a list that has it, and from each item to the next one
// of the same card, in list order. The keys are read from the list itself, so none is copied,
// and the slots are one flat array: a device's tens of thousands of cards cost a probe or two
// each, without a node allocated per card.
class CCardIndex {
public:
    // Indexes the items the list holds already.
    explicit CCardIndex(const std::vector<CardStatusInfo>& list) : m_key{&list}
    {
        Resize(list.size());
        m_next.reserve(list.size());
        m_last.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            Add();
    }

    // The first item of the card, or kNone.
    size_t First(std::string_view card) const
    {
        const uint32_t hash = Hash(card);
        for (size_t s = hash & Mask(); m_slots[s].item != kEmpty; s = (s + 1) & Mask())
            if (m_slots[s].hash == hash && m_key(m_slots[s].item) == card)
                return m_slots[s].item;
        return kNone;
    }

    // Room for that many items in the chains; the slots grow with the cards actually met.
    void Reserve(size_t items)
    {
        m_next.reserve(items);
        m_last.reserve(items);
    }

    // The item after item of the same card, or kNone.
    size_t Next(size_t item) const { return m_next[item]; }

    // Indexes the list's next item not indexed yet (the one just appended).
    void Add()
    {
        const size_t item = m_next.size();
        if (2 * (item + 1) > m_slots.size())
            Resize(item + 1);
        m_next.push_back(kNone);
        m_last.push_back(item);
        Place(item);
    }

private:
    // Half the slots stay free; small slots keep the array of a large device in the caches.
    struct Slot {
        uint32_t item = kEmpty;
        uint32_t hash = 0;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static uint32_t Hash(std::string_view card) { return static_cast<uint32_t>(std::hash<std::string_view>()(card)); }
    size_t Mask() const { return m_slots.size() - 1; }

    // Room for capacity items at most half the slots full; the items so far placed again.
    void Resize(size_t capacity)
    {
        size_t slots = 16;
        while (slots < 2 * capacity)
            slots <<= 1;
        std::vector<Slot> old(slots);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.item != kEmpty)
                m_slots[Free(slot.hash)] = slot;
    }

    size_t Free(uint32_t hash) const
    {
        size_t s = hash & Mask();
        while (m_slots[s].item != kEmpty)
            s = (s + 1) & Mask();
        return s;
    }

    // Puts item in its card's chain, or in a slot of its own when it is its card's first.
    void Place(size_t item)
    {
        const std::string_view card = m_key(item);
        const uint32_t hash = Hash(card);
        size_t s = hash & Mask();
        for (; m_slots[s].item != kEmpty; s = (s + 1) & Mask()) {
            if (m_slots[s].hash == hash && m_key(m_slots[s].item) == card) {
                const size_t first = m_slots[s].item;
                m_next[m_last[first]] = item;
                m_last[first] = item;
                return;
            }
        }
        m_slots[s] = Slot{static_cast<uint32_t>(item), hash};
    }

    CardOf m_key;
    std::vector<Slot> m_slots;
    std::vector<size_t> m_next; // per item: the next item of its card
    std::vector<size_t> m_last; // per first item of a card: its last item so far
};

// The download list with its index. Entries already in the list are indexed too, so that a row
// finds the first entry of its card wherever it came from.
class CEntryList {
public:
    // expected: how many entries the plan may add at most. The list is given room for them at
    // once: growing it step by step moves every entry again at each step.
    CEntryList(std::vector<CardStatusInfo>& entries, size_t expected) : m_entries(entries), m_index(entries)
    {
        m_entries.reserve(m_entries.size() + expected);
        m_index.Reserve(m_entries.size() + expected);
    }

    size_t First(std::string_view card) const { return m_index.First(card); }
    size_t Next(size_t entry) const { return m_index.Next(entry); }

    // Adds the row's rights to its card's first entry, or starts one at the end of the list.
    void Merge(const CardStatusInfo& row)
    {
        const size_t first = First(row.CardGuid);
        if (first != kNone) {
            AddRights(m_entries[first], row);
            return;
        }
        m_entries.push_back(row);
        StartEntry(m_entries.back());
        m_index.Add();
    }

    // A new entry at the end of the list with entry's members and door plans started from the
    // masks and plan of startFrom.
    void Append(const CardStatusInfo& entry, const CardStatusInfo& startFrom)
    {
        CardStatusInfo seed;
        std::copy(std::begin(startFrom.DoorRight), std::end(startFrom.DoorRight), std::begin(seed.DoorRight));
        seed.PlanIndex = startFrom.PlanIndex;
        StartEntry(seed);
        m_entries.push_back(entry);
        m_entries.back().DoorPlans = std::move(seed.DoorPlans);
        m_index.Add();
    }

private:
    std::vector<CardStatusInfo>& m_entries;
    CCardIndex m_index;
};

// The listed groups, checked for every row without a copy. A download lists a few groups, and
// comparing with each of a few is cheaper than hashing the row's group.
class CGroupSet {
public:
    explicit CGroupSet(const std::vector<std::string>& groupGuids) : m_list(groupGuids.begin(), groupGuids.end())
    {
        if (m_list.size() > kFew)
            m_set.insert(m_list.begin(), m_list.end());
    }

    bool Contains(std::string_view group) const
    {
        if (m_list.size() > kFew)
            return m_set.count(group) != 0;
        return std::find(m_list.begin(), m_list.end(), group) != m_list.end();
    }

private:
    static constexpr size_t kFew = 8;
    std::vector<std::string_view> m_list;
    std::unordered_set<std::string_view> m_set;
};

} // namespace

std::vector<int> DoorsOf(const uint32_t (&masks)[4])
{
    std::vector<int> doors;
    ForEachDoor(masks, [&](int door) { doors.push_back(door); });
    return doors;
}

void StartEntry(CardStatusInfo& entry)
{
    entry.DoorPlans.clear();
    // Doors come in increasing order, so each goes in at the end of the map.
    ForEachDoor(entry.DoorRight, [&](int door) {
        entry.DoorPlans.emplace_hint(entry.DoorPlans.end(), door, std::vector<int>{entry.PlanIndex});
    });
}

void AddRights(CardStatusInfo& entry, const CardStatusInfo& row)
{
    for (int k = 0; k < 4; ++k)
        entry.DoorRight[k] |= row.DoorRight[k];
    ForEachDoor(row.DoorRight, [&](int door) {
        std::vector<int>& plans = entry.DoorPlans[door];
        if (std::find(plans.begin(), plans.end(), row.PlanIndex) == plans.end())
            plans.push_back(row.PlanIndex);
    });
}

void SelectGroupRows(const std::vector<CardStatusRow>& rows, bool all, std::vector<CardStatusInfo>& download,
                     std::vector<CardStatusInfo>& removal)
{
    for (const CardStatusRow& row : rows) {
        const bool removing = IsRemoval(row.RemoveFlag);
        if (all) {
            if (!removing)
                download.push_back(row.Info);
        } else if (removing) {
            removal.push_back(row.Info);
        } else if (!AllDone(row.Info)) {
            download.push_back(row.Info);
        }
    }
}

void PlanFull(const std::vector<std::string>& groupGuids, const std::vector<CardStatusRow>& rows,
              std::vector<CardStatusInfo>& download)
{
    const CGroupSet listed(groupGuids);
    CEntryList entries(download, rows.size());
    for (const CardStatusRow& row : rows) {
        if (IsRemoval(row.RemoveFlag))
            continue;
        if (row.Info.DownStatus == kCardNotDownloaded && !listed.Contains(row.GroupGuid))
            continue; // another group's right that was never sent is not this download's to send
        entries.Merge(row.Info);
    }
}

void PlanIncremental(const std::vector<std::string>& groupGuids, const std::vector<CardStatusRow>& rows,
                     std::vector<CardStatusInfo>& download, std::vector<CardStatusInfo>& removal)
{
    const CGroupSet listed(groupGuids);
    CEntryList entries(download, rows.size());

    // Rights of unlisted groups that the device already holds, in the order read.
    std::vector<const CardStatusInfo*> held;
    for (const CardStatusRow& row : rows) {
        if (listed.Contains(row.GroupGuid)) {
            if (IsRemoval(row.RemoveFlag))
                removal.push_back(row.Info);
            else if (!AllDone(row.Info))
                entries.Merge(row.Info);
        } else if (row.Info.DownStatus == kCardDownloaded && row.RemoveFlag == kKeepRight) {
            held.push_back(&row.Info);
        }
    }

    // A download replaces the card's rights on the device, so each entry must carry the rights
    // the device keeps through other groups. Entries are independent of each other, so taking
    // the held rows in order and each to every entry of its card adds them in the same order.
    const size_t planned = download.size();
    for (const CardStatusInfo* row : held)
        for (size_t e = entries.First(row->CardGuid); e != kNone; e = entries.Next(e))
            AddRights(download[e], *row);

    if (held.empty() || removal.empty())
        return;
    // A card losing a right but keeping others on the device is sent again with what it keeps
    // instead of being removed. Entries appended from here on are such revived cards.
    const CCardIndex removals(removal);
    std::vector<bool> takenOut(removal.size(), false);
    for (const CardStatusInfo* row : held) {
        const size_t firstRemoval = removals.First(row->CardGuid);
        if (firstRemoval == kNone || takenOut[firstRemoval]) {
            // Every further right a revived card keeps goes with it, not only the first one met.
            const size_t entry = entries.First(row->CardGuid);
            if (entry != kNone && entry >= planned)
                AddRights(download[entry], *row);
            continue;
        }
        for (size_t i = firstRemoval; i != kNone; i = removals.Next(i)) {
            const size_t entry = entries.First(row->CardGuid);
            if (entry != kNone) {
                AddRights(download[entry], *row);
            } else {
                CardStatusInfo revivedEntry = removal[i];
                std::copy(std::begin(row->DoorRight), std::end(row->DoorRight), std::begin(revivedEntry.DoorRight));
                entries.Append(revivedEntry, *row);
            }
            takenOut[i] = true;
        }
    }

    size_t kept = 0;
    for (size_t i = 0; i < removal.size(); ++i) {
        if (takenOut[i])
            continue;
        if (kept != i)
            removal[kept] = std::move(removal[i]);
        ++kept;
    }
    removal.erase(removal.begin() + static_cast<std::ptrdiff_t>(kept), removal.end());
}

} // namespace CardStatusPlanner
} // namespace Doorward
