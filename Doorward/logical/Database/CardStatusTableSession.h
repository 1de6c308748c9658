#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Doorward {

// Codes of the three status columns, and of the status argument of the Modify operations.
enum CardDownStatusCode {
    kCardDownloaded = 0,     // the device holds what the row says
    kCardDownloadFailed = 1, // the last download of it failed
    kCardNotDownloaded = 2,  // new, never downloaded
    kCardChanged = 3,        // changed since the last download
    kCardRemove = 4,         // argument only: mark the right for removal (RemoveFlag 1)
    kCardLost = 5,           // the card was reported lost (RemoveFlag 2)
    kCardFound = 6,          // a lost card was found again (RemoveFlag 0)
};

// RemoveFlag values.
enum CardRemoveFlag {
    kKeepRight = 0,
    kRemoveRight = 1,    // this group's right on this device is to be removed
    kRemoveLostCard = 2, // the card is lost and is to be taken off the device
};

// One CardStatusTable row (a card's right on a device through one group), or one card's
// rights on a device merged over its groups.
struct CardStatusInfo {
    std::string CardGuid;
    std::string CardNo;
    int DownStatus = 0;
    int FingerDownStatus = 0;
    int FaceDownStatus = 0;
    // 5 when the card is reported lost, 6 otherwise; set before an insert.
    int CardState = kCardFound;
    int PlanIndex = 0;
    // Bit b of mask k stands for door 32 * k + b + 1 (doors 1 to 128).
    uint32_t DoorRight[4] = {0, 0, 0, 0};
    // Door number to the plan numbers it is passed under; filled by the planning readers.
    std::map<int, std::vector<int>> DoorPlans;
};

// One card's outcome of a download.
struct CardDownStatusItem {
    std::string CardGuid;
    int DownStatus = 0;
    int FingerDownStatus = 0;
    int FaceDownStatus = 0;
};

// What each device is meant to hold of each card, and how far it has got. Operations on one
// row take the group, the device and the card, in that order. Writers return true when every
// statement they ran succeeded (also when it matched no row). Readers append to the caller's
// lists, never clear them, and on failure leave them as they were.
namespace CardStatusTableSession {

// RemoveFlag is 1 for a DownStatus of 4, else 2 for a CardState of 5, else 0.
bool AddCardStatus(const std::string& groupGuid, const std::string& deviceGuid, const CardStatusInfo& info);
// Both set DownStatus 3.
bool ModifyDoorRightAndDownStatus(const std::string& groupGuid, const std::string& deviceGuid,
                                  const std::string& cardGuid, const std::string& doorRight);
bool ModifyCardNoAndDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                               const std::string& cardNo);
// Status 4 sets only RemoveFlag 1; any other is stored as DownStatus, with RemoveFlag 2 for a
// lost card (5) and 0 otherwise.
bool ModifyRemoveFlag(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                      int status);
// Status 4 sets RemoveFlag 1; any other is stored in the face (finger) column.
bool ModifyFaceDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                          int status);
bool ModifyFingerDownStatus(const std::string& groupGuid, const std::string& deviceGuid, const std::string& cardGuid,
                            int status);
// Writes each item's three states (an item with DownStatus 4 marks its row for removal). Every
// item is tried; false when any of them failed.
bool ModifyDownStatus(const std::string& groupGuid, const std::string& deviceGuid,
                      const std::vector<CardDownStatusItem>& items);
// Only status 4 (mark every row of the group on the device for removal); false, and nothing
// run, for any other.
bool ModifyRemoveFlagByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid, int status);
// Status 4 marks every row of the group for removal; any other becomes their DownStatus.
bool ModifyGroupStatus(const std::string& groupGuid, int status);
// A changed schedule template: DownStatus 3 and the new plan on every row of the group.
bool ModifyDownStatusAndPlanIndexByGroupGuid(const std::string& groupGuid, int planIndex);
bool DeleteCardStatusByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid);
// Deletes the removal rows (RemoveFlag 1) of the listed cards. Every card is tried; false
// when any delete failed.
bool DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag(const std::string& groupGuid,
                                                                      const std::string& deviceGuid,
                                                                      const std::vector<std::string>& cardGuids);
// Status 4 deletes the group's removal rows on the device; any other the rows of that DownStatus.
bool DeleteCardStatusByDeviceGuidAndGroupGuidAndFlag(const std::string& groupGuid, const std::string& deviceGuid,
                                                     int status);
bool DeleteCardStatusByGroupGuid(const std::string& groupGuid);
bool DeleteCardStatusByDeviceGuid(const std::string& deviceGuid);

// True only when the row exists (false also when the query failed).
bool QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid,
                                                        const std::string& cardGuid);
// The devices the group has rows on; true when the list is not empty afterwards. readFailed, when
// given, tells a failed read from a group without rows.
bool QueryDevicesByGroupGuid(const std::string& groupGuid, std::vector<std::string>& deviceGuids,
                             bool* readFailed = nullptr);
// The group's rows on the device, one entry each (see CardStatusPlanner::SelectGroupRows).
// False when the query failed.
bool QueryCardStatusByDeviceGuidAndGroupGuid(const std::string& groupGuid, const std::string& deviceGuid,
                                             std::vector<CardStatusInfo>& download,
                                             std::vector<CardStatusInfo>& removal, bool all);
// What changed on the device for the listed groups (see CardStatusPlanner::PlanIncremental).
// False when the query failed; otherwise true when either list holds an entry.
bool QueryCardStatusByDeviceGuid(const std::vector<std::string>& groupGuids, const std::string& deviceGuid,
                                 std::vector<CardStatusInfo>& download, std::vector<CardStatusInfo>& removal);
// Deletes the listed groups' removal rows of the device, then plans the device's whole right
// set (see CardStatusPlanner::PlanFull). False when the query failed; otherwise true when the
// list holds an entry.
bool QueryFullCardStatusByDeviceGuid(const std::vector<std::string>& groupGuids, const std::string& deviceGuid,
                                     std::vector<CardStatusInfo>& download);

// The same plan without deleting anything: the removal rows stay until the device confirmed.
bool QueryFullCardStatusByDeviceGuidKeepingRemovals(const std::vector<std::string>& groupGuids,
                                                    const std::string& deviceGuid,
                                                    std::vector<CardStatusInfo>& download);

bool BeginTransaction();
bool CommitTransaction();

} // namespace CardStatusTableSession
} // namespace Doorward
