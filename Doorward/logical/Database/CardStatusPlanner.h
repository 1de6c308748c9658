#pragma once

#include "logical/Database/CardStatusTableSession.h"

#include <string>
#include <vector>

namespace Doorward {

// One CardStatusTable row as the planners see it: the row's card, masks, plan and states,
// and the two columns that only steer the selection.
struct CardStatusRow {
    CardStatusInfo Info;
    std::string GroupGuid;
    int RemoveFlag = kKeepRight;
};

// Turns a device's CardStatusTable rows into what a download sends: one entry per card with
// the union of its door masks and, per door, the plans it is passed under. Entries are
// found by card through an index, so a plan costs time in proportion to the rows and
// entries, not their product. Lists handed in are appended to, never cleared; entries already
// in them take part as if the planner had made them.
namespace CardStatusPlanner {

// Door numbers (1 to 128) whose bits are set, in increasing order.
std::vector<int> DoorsOf(const uint32_t (&masks)[4]);

// entry.DoorPlans from scratch: each door of the entry's masks gets its PlanIndex.
void StartEntry(CardStatusInfo& entry);
// Adds a row's rights to an entry: masks or-ed, and the row's plan appended to each of the
// row's doors unless the door lists it already. The entry's other members stay.
void AddRights(CardStatusInfo& entry, const CardStatusInfo& row);

// One group on one device, each row an entry of its own. all clear: removal rows (RemoveFlag
// 1 or 2) to removal, rows with any state not 0 to download. all set: every row but the
// removal rows to download.
void SelectGroupRows(const std::vector<CardStatusRow>& rows, bool all, std::vector<CardStatusInfo>& download,
                     std::vector<CardStatusInfo>& removal);

// The device's whole right set: every row but the removal rows and the never-downloaded rows
// (DownStatus 2) of groups outside the list, merged per card.
void PlanFull(const std::vector<std::string>& groupGuids, const std::vector<CardStatusRow>& rows,
              std::vector<CardStatusInfo>& download);

// What changed for the listed groups. Their removal rows go to removal as they stand; their
// rows with a state not 0 are merged per card into download. Downloaded rights of other groups
// (DownStatus 0, RemoveFlag 0) are added to the download entries of their cards, since a
// download replaces the card's rights on the device. A card with removal entries but no
// download entry that still holds such a right is sent again with all of those rights in
// place of being removed, and its removal entries are taken out.
void PlanIncremental(const std::vector<std::string>& groupGuids, const std::vector<CardStatusRow>& rows,
                     std::vector<CardStatusInfo>& download, std::vector<CardStatusInfo>& removal);

} // namespace CardStatusPlanner
} // namespace Doorward
