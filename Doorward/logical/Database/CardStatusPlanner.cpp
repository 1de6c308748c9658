#include "logical/Database/CardStatusPlanner.h"

#include <algorithm>
#include <unordered_map>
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

// The download list with an index from card to its first entry. Entries already in the list
// are indexed too, so that a row finds the first entry of its card wherever it came from.
class CEntryIndex {
public:
    // expected: how many entries the list may reach, so the index is sized once.
    CEntryIndex(std::vector<CardStatusInfo>& entries, size_t expected) : m_entries(entries)
    {
        m_first.reserve(entries.size() + expected);
        for (size_t i = 0; i < entries.size(); ++i)
            m_first.emplace(entries[i].CardGuid, i); // keeps the first entry of a card
    }

    CardStatusInfo* Find(const std::string& cardGuid)
    {
        const auto it = m_first.find(cardGuid);
        return it == m_first.end() ? nullptr : &m_entries[it->second];
    }

    // Adds the row's rights to its card's entry, or starts one at the end of the list.
    void Merge(const CardStatusInfo& row)
    {
        if (CardStatusInfo* entry = Find(row.CardGuid)) {
            AddRights(*entry, row);
            return;
        }
        Append(row);
    }

    // Starts a new entry at the end of the list from the row.
    void Append(const CardStatusInfo& row)
    {
        m_entries.push_back(row);
        StartEntry(m_entries.back());
        m_first.emplace(row.CardGuid, m_entries.size() - 1);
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
        m_first.emplace(entry.CardGuid, m_entries.size() - 1);
    }

private:
    std::vector<CardStatusInfo>& m_entries;
    std::unordered_map<std::string, size_t> m_first;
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
    const std::unordered_set<std::string> listed(groupGuids.begin(), groupGuids.end());
    CEntryIndex entries(download, rows.size());
    for (const CardStatusRow& row : rows) {
        if (IsRemoval(row.RemoveFlag))
            continue;
        if (row.Info.DownStatus == kCardNotDownloaded && listed.count(row.GroupGuid) == 0)
            continue; // another group's right that was never sent is not this download's to send
        entries.Merge(row.Info);
    }
}

void PlanIncremental(const std::vector<std::string>& groupGuids, const std::vector<CardStatusRow>& rows,
                     std::vector<CardStatusInfo>& download, std::vector<CardStatusInfo>& removal)
{
    const std::unordered_set<std::string> listed(groupGuids.begin(), groupGuids.end());
    CEntryIndex entries(download, rows.size());

    // Rights of unlisted groups that the device already holds, in the order read.
    std::vector<const CardStatusInfo*> held;
    for (const CardStatusRow& row : rows) {
        if (listed.count(row.GroupGuid) != 0) {
            if (IsRemoval(row.RemoveFlag))
                removal.push_back(row.Info);
            else if (!AllDone(row.Info))
                entries.Merge(row.Info);
        } else if (row.Info.DownStatus == kCardDownloaded && row.RemoveFlag == kKeepRight) {
            held.push_back(&row.Info);
        }
    }

    std::unordered_map<std::string, std::vector<const CardStatusInfo*>> heldByCard;
    heldByCard.reserve(held.size());
    for (const CardStatusInfo* row : held)
        heldByCard[row->CardGuid].push_back(row);

    // A download replaces the card's rights on the device, so it must carry the rights the
    // device keeps through other groups.
    for (CardStatusInfo& entry : download) {
        const auto it = heldByCard.find(entry.CardGuid);
        if (it == heldByCard.end())
            continue;
        for (const CardStatusInfo* row : it->second)
            AddRights(entry, *row);
    }

    // A card losing a right but keeping others on the device is sent again with what it
    // keeps instead of being removed.
    std::unordered_map<std::string, std::vector<size_t>> removalByCard;
    removalByCard.reserve(removal.size());
    for (size_t i = 0; i < removal.size(); ++i)
        removalByCard[removal[i].CardGuid].push_back(i);
    std::vector<bool> takenOut(removal.size(), false);
    std::unordered_set<std::string> revived; // cards whose removal entry became a download entry
    for (const CardStatusInfo* row : held) {
        const auto it = removalByCard.find(row->CardGuid);
        if (it == removalByCard.end()) {
            // Every further right the card keeps goes with it, not only the first one met.
            if (revived.count(row->CardGuid) != 0)
                AddRights(*entries.Find(row->CardGuid), *row);
            continue;
        }
        for (size_t i : it->second) {
            if (CardStatusInfo* entry = entries.Find(row->CardGuid)) {
                AddRights(*entry, *row);
            } else {
                CardStatusInfo revivedEntry = removal[i];
                std::copy(std::begin(row->DoorRight), std::end(row->DoorRight), std::begin(revivedEntry.DoorRight));
                entries.Append(revivedEntry, *row);
                revived.insert(row->CardGuid);
            }
            takenOut[i] = true;
        }
        removalByCard.erase(it);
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
