#pragma once

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Orgnization/AccessGroupObserver.h"
#include "logical/RefPtr.h"

#include "Viewhub/ICardObserver.h"
#include "Viewhub/IPersonelObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

class CAcessGroup;

// What the operator chose in the access-group dialog.
struct GroupData {
    std::vector<std::string> PersonelIDs;
    std::vector<AccessGroupObjectInfo> Objects;
};

// The card-status rows of the access groups: what each device is to hold of each card through
// each group, kept in step with the groups' members, doors, cards and schedules. Every write
// below runs in one store transaction (see CStoreTransaction): a change stands with all its
// rows or not at all, and after a failed one the stores read their tables again.
class CAccessGroupRights {
public:
    // Object types of AccessGroupObjectInfo.
    static constexpr int kObjectDoor = 1;
    static constexpr int kObjectWholeDevice = 2;

    // Sets the bit of door number nDoorNo (1 to 128) in the four-word mask.
    static void CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo);
    // The door number of a host door resource; -1 when the host does not know it.
    static int DoorNumberOf(int doorId);
    static std::string DoorMaskText(const std::vector<int>& doorNumbers);
    // The mask of the group's doors on the device.
    static std::string DeviceMaskOf(const CRefPtr<CAcessGroup>& group, const std::string& deviceId);
    // The devices of the group's doors followed by its whole devices.
    static std::vector<std::string> DevicesOf(const CRefPtr<CAcessGroup>& group);
    // The schedule template's plan number; -1 when there is no such template.
    static int PlanIndexOf(const std::string& planTemplate);

    // Fills a new group with the chosen persons, doors and devices and writes one row per card
    // and device. False when it did not stand (the group is then as its tables hold it).
    static bool FillGroup(const CRefPtr<CAcessGroup>& group, const GroupData& data);
    // Makes the group's persons, doors and devices the chosen ones: a device that keeps doors
    // gets its cards' masks rewritten, one that loses its last door marks them for removal.
    // False when it did not stand.
    static bool ApplyChanges(const CRefPtr<CAcessGroup>& group, const GroupData& data);

    // The first step of deleting a group.
    enum RemovalStep {
        kRemovalFailed,    // this computer's database could not be read or written
        kRemovedHere,      // no device held anything of it: the group and its rows are gone
        kRemovalOnDevices, // its rows are marked for removal: the devices must give them up
    };
    static RemovalStep BeginGroupRemoval(const std::string& groupId);
    // Deletes the group with its rows, once no device holds anything of it.
    static bool DeleteGroupWithRows(const std::string& groupId);
    // A device left the site: its groups are in exception and its rows go.
    static void ForgetDevice(const std::string& deviceId);

    // The rows after a change of the group (its notice); true when the group's devices now
    // have something to download.
    static bool ApplyGroupNotice(const CAccessGroupObserver::Param& param);
    // The rows after a change of a card; the groups of its holder are appended to changed when
    // the change concerns the devices.
    static void ApplyCardChange(const orvane::ICardObserver::Param& param, std::vector<CRefPtr<CAcessGroup>>& changed);
    // The rows after a change of a person; the groups whose devices have something new are
    // appended to changed.
    static void ApplyPersonelChange(const orvane::IPersonelObserver::Param& param,
                                    std::vector<CRefPtr<CAcessGroup>>& changed);
    // A changed or deleted schedule, week plan or holiday group: every row of the groups is
    // to be sent again.
    static void MarkRowsChanged(const std::string& groupId);
    // The same for every group of the template, which is then marked modified, each in a
    // commit of its own. False when any group's rows or mark did not stand (that group's memory
    // is then as its table holds it; a group whose rows did not stand is not marked).
    static bool MarkTemplateGroups(const std::string& planTemplate);
    // The end of the group's download (state 0 succeeded, 2 partly, else failed) as its status.
    static void StoreDownloadEnd(const std::string& groupId, int state);

private:
    // Updates the card's mask of the group on the device, or adds its row.
    static void UpsertRow(const std::string& groupId, const std::string& deviceId, const std::string& cardId,
                          const std::string& mask, int planIndex);
};

} // namespace Doorward
