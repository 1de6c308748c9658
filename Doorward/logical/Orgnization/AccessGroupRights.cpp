#include "logical/Orgnization/AccessGroupRights.h"

#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/IntArrayText.h"
#include "logical/HostPointerHolder.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/ScheduleRecords.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IGroupManager.h"

#include <map>
#include <set>

namespace Doorward {

namespace {

// Kinds of CAccessGroupObserver notices that concern the rows.
enum GroupNoticeKind {
    kDoorAdded = 1,
    kDoorRemoved = 2,
    kDeviceAdded = 3,
    kDeviceRemoved = 4,
    kPersonelsAdded = 5,
    kPersonelsRemoved = 6,
    kTemplateChanged = 7,
    kPersonelsAddedBatch = 11,
    kPersonelsRemovedBatch = 12,
};

constexpr int kMaskWords = 4;

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

std::vector<CRefPtr<CAcessGroup>> GroupsOfPersonel(const std::string& personelId)
{
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByPersonel(groups, personelId);
    return groups;
}

std::vector<std::string> SplitIds(const std::string& text)
{
    std::vector<std::string> ids;
    Keel::StringUtil::SplitString(ids, text, ',');
    return ids;
}

// A change's row writes end here; a change that did not stand is logged, and the rest of the
// change (the group's state) still follows, since the group still waits for its devices.
void EndRowWrites(CStoreTransaction& tx)
{
    if (!tx.Commit())
        KLOG_ERROR("ACC", "The card-status rows of an access-group change could not be committed.");
}

// A card's first row on a device: nothing of it downloaded yet, and no door until the caller
// sets the mask.
CardStatusInfo NewRow(const CRefPtr<CCard>& card, int planIndex)
{
    CardStatusInfo row;
    row.CardGuid = card->GetCardID();
    row.CardNo = card->GetCardNo();
    row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = kCardNotDownloaded;
    row.CardState = card->GetCardStatus() ? kCardLost : kCardFound;
    row.PlanIndex = planIndex;
    return row;
}

void MarkModified(const CRefPtr<CAcessGroup>& group)
{
    group->SetDownloadStatus(kGroupModified);
}

} // namespace

void CAccessGroupRights::CombinDoorRight(uint32_t* DoorRight, int nArraySize, int nDoorNo)
{
    (void)nArraySize; // the mask always has four words
    if (!DoorRight || nDoorNo < 1 || nDoorNo > 32 * kMaskWords)
        return;
    DoorRight[(nDoorNo - 1) / 32] |= 1u << ((nDoorNo - 1) % 32);
}

int CAccessGroupRights::DoorNumberOf(int doorId)
{
    auto* groups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    GroupResourceInfo info;
    if (!groups || !groups->GetGroupResourceInfo(doorId, info))
        return -1;
    return info.iDoorNo;
}

std::string CAccessGroupRights::DoorMaskText(const std::vector<int>& doorNumbers)
{
    uint32_t mask[kMaskWords] = {0, 0, 0, 0};
    for (int n : doorNumbers)
        CombinDoorRight(mask, kMaskWords, n);
    return JoinIntArray(mask, kMaskWords);
}

std::string CAccessGroupRights::DeviceMaskOf(const CRefPtr<CAcessGroup>& group, const std::string& deviceId)
{
    std::vector<int> doorIds;
    group->GetDoorsOfDevice(deviceId, doorIds);
    std::vector<int> numbers;
    numbers.reserve(doorIds.size());
    for (int doorId : doorIds)
        numbers.push_back(DoorNumberOf(doorId));
    return DoorMaskText(numbers);
}

std::vector<std::string> CAccessGroupRights::DevicesOf(const CRefPtr<CAcessGroup>& group)
{
    std::vector<std::string> doorDevices, devices;
    group->GetDeviceIDs(doorDevices, devices);
    doorDevices.insert(doorDevices.end(), devices.begin(), devices.end());
    return doorDevices;
}

int CAccessGroupRights::PlanIndexOf(const std::string& planTemplate)
{
    TesselGUIToolkit::stuSchedule schedule;
    if (!Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(planTemplate, schedule))
        return -1;
    return schedule.nIndex;
}

void CAccessGroupRights::UpsertRow(const std::string& groupId, const std::string& deviceId, const std::string& cardId,
                                   const std::string& mask, int planIndex)
{
    if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(groupId, deviceId, cardId)) {
        CardStatusTableSession::ModifyDoorRightAndDownStatus(groupId, deviceId, cardId, mask);
        return;
    }
    CRefPtr<CCard> card = Cards()->GetCardByID(cardId);
    if (!card)
        return;
    CardStatusInfo row = NewRow(card, planIndex);
    SplitIntArray(mask, row.DoorRight, kMaskWords);
    CardStatusTableSession::AddCardStatus(groupId, deviceId, row);
}

bool CAccessGroupRights::FillGroup(const CRefPtr<CAcessGroup>& group, const GroupData& data)
{
    const int planIndex = PlanIndexOf(group->GetPlanTemplate());
    CStoreTransaction tx;
    for (const std::string& id : data.PersonelIDs)
        group->AddPersonel(id, true, true);
    // Device to the numbers of its chosen doors; a whole device keeps an empty list.
    std::map<std::string, std::vector<int>> devices;
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType == kObjectDoor)
            group->AddDoor(o.DoorID, o.DeviceID, true);
        else
            group->AddDevice(o.DeviceID, true);
        devices[o.DeviceID];
    }
    for (const AccessGroupObjectInfo& o : data.Objects) {
        if (o.ObjectType != kObjectDoor)
            continue;
        const int number = DoorNumberOf(o.DoorID);
        if (number > 0)
            devices[o.DeviceID].push_back(number);
    }
    std::vector<std::string> cardIds;
    group->GetCardIDs(cardIds);
    const std::string groupId = group->GetAcessGroupID();
    for (const std::string& cardId : cardIds) {
        CRefPtr<CCard> card = Cards()->GetCardByID(cardId);
        if (!card)
            continue;
        for (const auto& kv : devices) {
            // One row per group, device and card, whoever wrote it first.
            if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(groupId, kv.first, cardId))
                continue;
            CardStatusInfo row = NewRow(card, planIndex);
            for (int n : kv.second)
                CombinDoorRight(row.DoorRight, kMaskWords, n);
            CardStatusTableSession::AddCardStatus(groupId, kv.first, row);
        }
    }
    return tx.Commit();
}

bool CAccessGroupRights::ApplyChanges(const CRefPtr<CAcessGroup>& group, const GroupData& data)
{
    const std::string groupId = group->GetAcessGroupID();
    bool stood = false;
    {
        CStoreTransaction tx;
        std::vector<std::string> oldPersons;
        group->GetPersonelIDs(oldPersons);
        const std::set<std::string> newPersons(data.PersonelIDs.begin(), data.PersonelIDs.end());
        for (const std::string& id : data.PersonelIDs) {
            if (!id.empty())
                group->AddPersonel(id, true, false);
        }

        std::vector<AccessGroupDoorRecord> oldObjects;
        group->GetDoors(oldObjects);
        std::set<std::pair<int, std::string>> newDoors;
        std::set<std::string> newDevices;
        for (const AccessGroupObjectInfo& o : data.Objects) {
            if (o.ObjectType == kObjectDoor)
                newDoors.insert({o.DoorID, o.DeviceID});
            else
                newDevices.insert(o.DeviceID);
        }
        for (const AccessGroupDoorRecord& o : oldObjects) {
            if (o.ObjectType == kObjectDoor) {
                if (newDoors.count({o.DoorID, o.DeviceID}) || !group->RemoveDoor(o.DoorID))
                    continue;
                std::vector<int> remaining;
                group->GetDoorsOfDevice(o.DeviceID, remaining);
                std::vector<int> numbers;
                for (int doorId : remaining)
                    numbers.push_back(DoorNumberOf(doorId));
                const std::string mask = DoorMaskText(numbers);
                std::vector<std::string> cardIds;
                group->GetCardIDs(cardIds);
                for (const std::string& cardId : cardIds) {
                    if (!Cards()->GetCardByID(cardId))
                        continue;
                    if (!remaining.empty())
                        CardStatusTableSession::ModifyDoorRightAndDownStatus(groupId, o.DeviceID, cardId, mask);
                    else
                        CardStatusTableSession::ModifyRemoveFlag(groupId, o.DeviceID, cardId, kCardRemove);
                }
            } else if (!newDevices.count(o.DeviceID)) {
                group->RemoveDevice(o.DeviceID);
            }
        }
        for (const AccessGroupObjectInfo& o : data.Objects) {
            if (o.ObjectType == kObjectDoor)
                group->AddDoor(o.DoorID, o.DeviceID, false);
            else
                group->AddDevice(o.DeviceID, false);
        }
        for (const std::string& id : oldPersons) {
            if (!newPersons.count(id))
                group->RemovePersonel(id, true);
        }
        stood = tx.Commit();
    }
    // An edited group is sent again even when part of the edit did not stand.
    if (group->GetDownloadStatus() == kGroupException)
        MarkModified(group);
    return stood;
}

CAccessGroupRights::RemovalStep CAccessGroupRights::BeginGroupRemoval(const std::string& groupId)
{
    std::vector<std::string> devices;
    bool readFailed = false;
    if (!CardStatusTableSession::QueryDevicesByGroupGuid(groupId, devices, &readFailed)) {
        // Unknown what the devices hold: deleting now could leave rights on them unrecorded.
        if (readFailed)
            return kRemovalFailed;
        // No device holds anything of the group: nothing to take back.
        return DeleteGroupWithRows(groupId) ? kRemovedHere : kRemovalFailed;
    }
    // Unmarked rows would be sent as grants and the group then dropped: the devices would keep
    // rights that nothing records.
    CStoreTransaction tx;
    if (!CardStatusTableSession::ModifyGroupStatus(groupId, kCardRemove) || !tx.Commit())
        return kRemovalFailed;
    return kRemovalOnDevices;
}

bool CAccessGroupRights::DeleteGroupWithRows(const std::string& groupId)
{
    CStoreTransaction tx;
    return Groups()->DeleteAcessGroup(groupId) && CardStatusTableSession::DeleteCardStatusByGroupGuid(groupId) &&
           tx.Commit();
}

void CAccessGroupRights::ForgetDevice(const std::string& deviceId)
{
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByDevice(groups, deviceId);
    CStoreTransaction tx;
    for (const CRefPtr<CAcessGroup>& g : groups)
        g->SetDownloadStatus(kGroupException);
    CardStatusTableSession::DeleteCardStatusByDeviceGuid(deviceId);
    tx.Commit();
}

bool CAccessGroupRights::ApplyGroupNotice(const CAccessGroupObserver::Param& param)
{
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(param.strGroupID);
    if (!group)
        return false;
    const std::string groupId = group->GetAcessGroupID();
    const int planIndex = PlanIndexOf(group->GetPlanTemplate());
    // Members added while a new group is filled: the filling writes every row of the group
    // itself, once per group, device and card.
    if (param.bNewGroup && group->GetDownloadStatus() == kGroupNotDownloaded)
        return false;
    std::vector<std::string> cardIds;
    group->GetCardIDs(cardIds);
    bool changed = false;
    {
        CStoreTransaction tx;
        switch (param.nType) {
        case kDoorAdded: {
            const std::string device = group->GetDoorDeviceID(param.nDoorID);
            const std::string mask = DeviceMaskOf(group, device);
            for (const std::string& cardId : cardIds)
                UpsertRow(groupId, device, cardId, mask, planIndex);
            changed = !cardIds.empty();
            break;
        }
        case kDoorRemoved: // the edit rewrote the rows
            changed = true;
            break;
        case kDeviceAdded: {
            for (const std::string& cardId : cardIds) {
                if (CardStatusTableSession::QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid(
                        groupId, param.strObjectID, cardId))
                    CardStatusTableSession::ModifyRemoveFlag(groupId, param.strObjectID, cardId, kCardChanged);
                else
                    UpsertRow(groupId, param.strObjectID, cardId, DoorMaskText({}), planIndex);
            }
            changed = !cardIds.empty() && group->GetDownloadStatus() != kGroupNotDownloaded;
            break;
        }
        case kDeviceRemoved:
            for (const std::string& cardId : cardIds)
                CardStatusTableSession::ModifyRemoveFlag(groupId, param.strObjectID, cardId, kCardRemove);
            changed = !cardIds.empty();
            break;
        case kPersonelsAdded:
        case kPersonelsAddedBatch:
        case kPersonelsRemoved:
        case kPersonelsRemovedBatch: {
            const bool adding = param.nType == kPersonelsAdded || param.nType == kPersonelsAddedBatch;
            const std::vector<std::string> devices = DevicesOf(group);
            std::map<std::string, std::string> masks;
            if (adding) {
                for (const std::string& d : devices)
                    masks.emplace(d, DeviceMaskOf(group, d));
            }
            for (const std::string& personelId : SplitIds(param.strObjectID)) {
                if (personelId.empty())
                    continue;
                CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
                if (!person)
                    continue;
                std::vector<std::string> personCards;
                person->GetCardIDs(personCards);
                for (const std::string& cardId : personCards) {
                    for (const std::string& d : devices) {
                        if (adding)
                            UpsertRow(groupId, d, cardId, masks[d], planIndex);
                        else
                            CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardRemove);
                    }
                }
                if (!personCards.empty() && !devices.empty())
                    changed = true;
            }
            break;
        }
        case kTemplateChanged: {
            TesselGUIToolkit::stuSchedule schedule;
            const int index = Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(param.strObjectID, schedule)
                                  ? schedule.nIndex
                                  : 0;
            CardStatusTableSession::ModifyDownStatusAndPlanIndexByGroupGuid(groupId, index);
            changed = true;
            break;
        }
        default:
            break;
        }
        EndRowWrites(tx);
    }
    if (changed)
        MarkModified(group);
    return changed;
}

void CAccessGroupRights::ApplyCardChange(const orvane::ICardObserver::Param& param,
                                         std::vector<CRefPtr<CAcessGroup>>& changed)
{
    CRefPtr<CCard> card = Cards()->GetCardByID(param.strCardID);
    if (!card)
        return;
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfPersonel(card->GetCardHolderID());
    if (groups.empty())
        return;
    const std::string cardId = card->GetCardID();
    bool handled = true;
    {
        CStoreTransaction tx;
        for (const CRefPtr<CAcessGroup>& group : groups) {
            const std::string groupId = group->GetAcessGroupID();
            std::vector<std::string> doorDevices, wholeDevices;
            group->GetDeviceIDs(doorDevices, wholeDevices);
            std::vector<std::string> devices = doorDevices;
            devices.insert(devices.end(), wholeDevices.begin(), wholeDevices.end());
            switch (param.iChangeType) {
            case orvane::ICardObserver::CardNoChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyCardNoAndDownStatus(groupId, d, cardId, param.strValue);
                break;
            case orvane::ICardObserver::CardTypeChanged:
            case orvane::ICardObserver::PasswordChanged:
            case orvane::ICardObserver::ValidTimeChanged:
            case orvane::ICardObserver::MaxCardTimesChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardChanged);
                break;
            case orvane::ICardObserver::FingersChanged:
            case orvane::ICardObserver::BindFaceChanged: {
                // A face change marks the face column, a fingerprint change the finger column.
                const bool face = param.iChangeType == orvane::ICardObserver::BindFaceChanged;
                const auto mark = face ? &CardStatusTableSession::ModifyFaceDownStatus
                                       : &CardStatusTableSession::ModifyFingerDownStatus;
                for (const std::string& d : doorDevices) {
                    // The card leaves the device under a row of its own, so what it held there
                    // is cleared before the new data goes down.
                    CardStatusInfo removal;
                    removal.CardGuid = Keel::GuidUtil::CreateGuid();
                    removal.CardNo = card->GetCardNo();
                    removal.DownStatus = kCardRemove;
                    removal.FingerDownStatus = removal.FaceDownStatus = 0;
                    removal.PlanIndex = 0;
                    CardStatusTableSession::AddCardStatus(groupId, d, removal);
                    mark(groupId, d, cardId, kCardChanged);
                }
                for (const std::string& d : wholeDevices)
                    mark(groupId, d, cardId, kCardChanged);
                break;
            }
            case orvane::ICardObserver::CardStatusChanged:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId,
                                                             card->GetCardStatus() ? kCardLost : kCardFound);
                break;
            default:
                handled = false;
                break;
            }
        }
        EndRowWrites(tx);
    }
    if (!handled)
        return;
    for (const CRefPtr<CAcessGroup>& group : groups) {
        MarkModified(group);
        changed.push_back(group);
    }
}

void CAccessGroupRights::ApplyPersonelChange(const orvane::IPersonelObserver::Param& param,
                                             std::vector<CRefPtr<CAcessGroup>>& changed)
{
    const std::vector<CRefPtr<CAcessGroup>> groups = GroupsOfPersonel(param.strPersonelID);
    if (groups.empty())
        return;
    const int kind = param.iChangeType;
    CRefPtr<CPersonel> person = Personels()->GetPersonelByID(param.strPersonelID);
    if ((kind == orvane::IPersonelObserver::FingerprintsChanged || kind == orvane::IPersonelObserver::FaceChanged ||
         kind == orvane::IPersonelObserver::NameChanged || kind == orvane::IPersonelObserver::RoomNoChanged) &&
        !person)
        return;
    std::vector<CRefPtr<CAcessGroup>> touched;
    {
        CStoreTransaction tx;
        for (const CRefPtr<CAcessGroup>& group : groups) {
            const std::string groupId = group->GetAcessGroupID();
            const std::vector<std::string> devices = DevicesOf(group);
            switch (kind) {
            case orvane::IPersonelObserver::CardAdded: {
                const int planIndex = PlanIndexOf(group->GetPlanTemplate());
                for (const std::string& d : devices)
                    UpsertRow(groupId, d, param.strValue, DeviceMaskOf(group, d), planIndex);
                touched.push_back(group);
                break;
            }
            case orvane::IPersonelObserver::CardRemoved:
                for (const std::string& d : devices)
                    CardStatusTableSession::ModifyRemoveFlag(groupId, d, param.strValue, kCardRemove);
                touched.push_back(group);
                break;
            case orvane::IPersonelObserver::FingerprintsChanged:
            case orvane::IPersonelObserver::FaceChanged: {
                const bool face = kind == orvane::IPersonelObserver::FaceChanged;
                const auto mark = face ? &CardStatusTableSession::ModifyFaceDownStatus
                                       : &CardStatusTableSession::ModifyFingerDownStatus;
                std::vector<std::string> cards;
                group->GetPersonelCardIDs(cards, param.strPersonelID);
                for (const std::string& cardId : cards) {
                    for (const std::string& d : devices)
                        mark(groupId, d, cardId, kCardChanged);
                }
                if (face ? person->IsBindFace() : person->IsBindFinger())
                    touched.push_back(group);
                break;
            }
            case orvane::IPersonelObserver::NameChanged:
            case orvane::IPersonelObserver::RoomNoChanged: {
                std::vector<std::string> cards;
                group->GetPersonelCardIDs(cards, param.strPersonelID);
                for (const std::string& cardId : cards) {
                    for (const std::string& d : devices)
                        CardStatusTableSession::ModifyRemoveFlag(groupId, d, cardId, kCardChanged);
                }
                touched.push_back(group);
                break;
            }
            default:
                break;
            }
        }
        EndRowWrites(tx);
    }
    for (const CRefPtr<CAcessGroup>& group : touched) {
        MarkModified(group);
        changed.push_back(group);
    }
}

void CAccessGroupRights::MarkRowsChanged(const std::string& groupId)
{
    CardStatusTableSession::ModifyGroupStatus(groupId, kCardChanged);
}

bool CAccessGroupRights::MarkTemplateGroups(const std::string& planTemplate)
{
    if (planTemplate.empty())
        return true;
    std::vector<CRefPtr<CAcessGroup>> groups;
    Groups()->GetAcessGroupsByPlanTemplate(groups, planTemplate);
    bool all = true;
    for (const CRefPtr<CAcessGroup>& group : groups) {
        // The rows first, each step in a commit of its own: a group reads modified only once its
        // rows say what changed, so a changes-only download never passes over a group that
        // reads modified. A group whose rows stood but whose mark did not keeps them changed
        // for the next download; its status in memory changes only once its commit stood.
        const std::string groupId = group->GetAcessGroupID();
        if (!InStoreTransaction([&] { return CardStatusTableSession::ModifyGroupStatus(groupId, kCardChanged); })) {
            KLOG_ERROR("ACC", "The card-status rows of an access group of a changed schedule could not be marked.");
            all = false;
            continue;
        }
        if (!group->SetDownloadStatus(kGroupModified)) {
            KLOG_ERROR("ACC", "An access group of a changed schedule could not be marked modified.");
            all = false;
        }
    }
    return all;
}

void CAccessGroupRights::StoreDownloadEnd(const std::string& groupId, int state)
{
    if (CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(groupId))
        g->SetDownloadStatus(state == 0   ? kGroupDownloadSucceeded
                             : state == 2 ? kGroupPartlySucceeded
                                          : kGroupDownloadFailed);
}

} // namespace Doorward
