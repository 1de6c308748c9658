/*
 * Keeps one access group's fields, persons, doors and whole devices in memory, in step with its
 * tables. Adding or removing a single member first checks under a shared lock, then opens a store
 * transaction, takes the write lock, checks again, writes the row, commits and only then changes
 * memory. Notices go out after the lock is released. Three locks split the state: one for the
 * plain fields, one for the person list with its lookup set, one for doors and whole devices
 * together. LoadMembers merges the stored members in silently, while RestoreStored replaces memory
 * with the stored content and posts the differences.
 */
#include "logical/Orgnization/AcessGroup.h"

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreTransaction.h"

#include "Keel/Singleton.h"

#include <algorithm>
#include <mutex>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// These numbers are written into the ObjectType of stored rows and repeated in CAccessGroupRights,
// so both places must keep the same values.
constexpr int kObjectDoor = 1;
constexpr int kObjectDevice = 2;

// Adding and deleting both build their row here, so a delete names the same group, door, device
// and type that the add stored. A whole device has no door and passes -1.
AccessGroupObjectInfo Object(const std::string& groupId, int doorId, const std::string& deviceId, int type)
{
    AccessGroupObjectInfo info;
    DBSessionUtil::CopyFixedText(info.AccessGroupID, groupId);
    info.DoorID = doorId;
    DBSessionUtil::CopyFixedText(info.DeviceID, deviceId);
    info.ObjectType = type;
    return info;
}

// Appends the person's cards that the output does not hold yet.
void AppendPersonelCards(const std::string& personelId, std::vector<std::string>& out,
                         std::unordered_set<std::string>& seen)
{
    // A person the manager does not know adds no cards; the group may still hold that ID.
    CRefPtr<CPersonel> personel = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(personelId);
    if (!personel)
        return;
    std::vector<std::string> cards;
    personel->GetCardIDs(cards);
    for (std::string& card : cards)
        if (seen.insert(card).second)
            out.push_back(std::move(card));
}

} // namespace

// Fills the plain fields from the arguments only; the member lists stay empty until LoadMembers or
// the Add methods fill them, and nothing is written to the store.
CAcessGroup::CAcessGroup(const std::string& acessGroupId, const std::string& groupName, const std::string& planTemplate,
                         const std::string& remark, int downloadStatus, const std::string& orgnizationGuid)
    : CEntity(acessGroupId), m_strGroupName(groupName), m_strRemark(remark), m_strPlanTemplate(planTemplate),
      m_strOrgnizationGuid(orgnizationGuid), m_nDownloadStatus(downloadStatus)
{
}

CAcessGroup::~CAcessGroup() = default;

// Reads both tables before touching the output, so a false result leaves members as it was passed
// in. RestoreStored relies on the result to avoid taking a failed read for an empty group.
bool CAcessGroup::ReadMembers(Members& members) const
{
    std::vector<std::string> personels;
    std::vector<AccessGroupObjectInfo> objects;
    if (!AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(personels, GetKey()) ||
        !AccessGroupObjectSession::QueryAccessGroupObjectByAccessGroupID(objects, GetKey()))
        return false;
    // Empty IDs and repeats are dropped while the stored order is kept: rows "", A, B, A give A,
    // B. The set takes its copy before the string is moved into the list.
    for (std::string& id : personels)
        if (!id.empty() && members.personelSet.insert(id).second)
            members.personels.push_back(std::move(id));
    // Any type other than a door is taken as a whole device, and a device listed twice is kept
    // once.
    for (const AccessGroupObjectInfo& o : objects) {
        if (o.ObjectType == kObjectDoor)
            members.doors.emplace(o.DoorID, o.DeviceID); // a door met twice keeps its first device
        else if (std::find(members.devices.begin(), members.devices.end(), o.DeviceID) == members.devices.end())
            members.devices.emplace_back(o.DeviceID);
    }
    return true;
}

// Adds to what memory already holds instead of replacing it: a person, door or device already
// present stays as it is. No notices are posted.
void CAcessGroup::LoadMembers()
{
    Members members;
    ReadMembers(members);
    {
        WriteLock lock(m_personelLock);
        for (std::string& id : members.personels)
            if (m_setPersonelIDs.insert(id).second)
                m_vecPersonelIDs.push_back(std::move(id));
    }
    WriteLock lock(m_doorLock);
    for (const auto& door : members.doors)
        m_mapDoors.emplace(door.first, door.second);
    for (std::string& device : members.devices)
        if (std::find(m_vecDevices.begin(), m_vecDevices.end(), device) == m_vecDevices.end())
            m_vecDevices.push_back(std::move(device));
}

// Brings memory back to the stored state, with the plain fields from the given row and the members
// read anew. Notices are collected under the locks and posted at the end, so that an observer
// calling a getter does not meet a write lock this thread still holds.
void CAcessGroup::RestoreStored(const AccessGroupInfo& row)
{
    std::vector<CAccessGroupObserver::Param> notices;
    auto notice = [&](int type, const std::string& objectId, int objectType, int doorId, int status) {
        CAccessGroupObserver::Param p(type, GetKey(), status);
        p.strObjectID = objectId;
        p.nObjectType = objectType;
        p.nDoorID = doorId;
        notices.push_back(p);
    };
    {
        WriteLock lock(m_fieldLock);
        if (m_strGroupName != row.GroupName) {
            m_strGroupName = row.GroupName;
            notice(8, m_strGroupName, 0, -1, 0);
        }
        if (m_strPlanTemplate != row.PlanTemplate) {
            m_strPlanTemplate = row.PlanTemplate;
            notice(7, m_strPlanTemplate, 0, -1, 0);
        }
        // Remark and organization GUID are taken over without a notice, as their setters post none
        // either.
        m_strRemark = row.Remark;
        m_strOrgnizationGuid = row.OrgnizationGuid;
        if (m_nDownloadStatus != row.DownloadStatus) {
            m_nDownloadStatus = row.DownloadStatus;
            notice(9, std::string(), 0, -1, m_nDownloadStatus);
        }
    }
    Members members;
    // If the tables cannot be read, the members in memory stay untouched; notices already
    // collected for the fields are still posted.
    if (ReadMembers(members)) {
        {
            WriteLock lock(m_personelLock);
            // The differences must be worked out before the lists are overwritten. With A, B in
            // memory and B, C in the table, A gets a removal notice (6), C an addition notice (5),
            // and B none.
            for (const std::string& id : m_vecPersonelIDs)
                if (!members.personelSet.count(id))
                    notice(6, id, 0, -1, 0);
            for (const std::string& id : members.personels)
                if (!m_setPersonelIDs.count(id))
                    notice(5, id, 0, -1, 0);
            m_vecPersonelIDs = members.personels;
            m_setPersonelIDs = members.personelSet;
        }
        WriteLock lock(m_doorLock);
        // Doors are compared by ID alone: one whose stored device differs takes the new device
        // below without a notice.
        for (const auto& door : m_mapDoors)
            if (!members.doors.count(door.first))
                notice(2, std::string(), kObjectDoor, door.first, 0);
        for (const auto& door : members.doors)
            if (!m_mapDoors.count(door.first))
                notice(1, std::string(), kObjectDoor, door.first, 0);
        for (const std::string& device : m_vecDevices)
            if (std::find(members.devices.begin(), members.devices.end(), device) == members.devices.end())
                notice(4, device, kObjectDevice, -1, 0);
        for (const std::string& device : members.devices)
            if (std::find(m_vecDevices.begin(), m_vecDevices.end(), device) == m_vecDevices.end())
                notice(3, device, kObjectDevice, -1, 0);
        m_mapDoors = members.doors;
        m_vecDevices = members.devices;
    }
    for (const CAccessGroupObserver::Param& p : notices)
        PostNotification(p);
}

std::string CAcessGroup::GetGroupName() const
{
    ReadLock lock(m_fieldLock);
    return m_strGroupName;
}

std::string CAcessGroup::GetRemark() const
{
    ReadLock lock(m_fieldLock);
    return m_strRemark;
}

std::string CAcessGroup::GetPlanTemplate() const
{
    ReadLock lock(m_fieldLock);
    return m_strPlanTemplate;
}

std::string CAcessGroup::GetOrgnizationGuid() const
{
    ReadLock lock(m_fieldLock);
    return m_strOrgnizationGuid;
}

int CAcessGroup::GetDownloadStatus() const
{
    ReadLock lock(m_fieldLock);
    return m_nDownloadStatus;
}

// Shared by the three text setters; the caller picks the field and the matching session function,
// and the two must belong together.
bool CAcessGroup::SetText(std::string& field, const std::string& value,
                          bool (*write)(const std::string&, const std::string&))
{
    return WriteFirstSetField(m_fieldLock, field, value, write, GetKey());
}

bool CAcessGroup::SetGroupName(const std::string& groupName)
{
    if (!SetText(m_strGroupName, groupName, &AccessGroupSession::ModifyGroupName))
        return false;
    Post(8, groupName, 0, -1, 0, false);
    return true;
}

bool CAcessGroup::SetRemark(const std::string& remark)
{
    return SetText(m_strRemark, remark, &AccessGroupSession::ModifyRemark);
}

bool CAcessGroup::SetPlanTemplate(const std::string& planTemplate)
{
    if (!SetText(m_strPlanTemplate, planTemplate, &AccessGroupSession::ModifyPlanTemplate))
        return false;
    Post(7, planTemplate, 0, -1, 0, false);
    return true;
}

// False means either that the value was already set or that the write or commit failed, so a
// caller cannot tell the two apart from the result.
bool CAcessGroup::SetOrgnizationGuid(const std::string& orgnizationGuid, const int& orgCount)
{
    if (GetOrgnizationGuid() == orgnizationGuid)
        return false;
    // The transaction is opened before the lock, the same order as in the other methods here that
    // open one. Where opening can wait, a method taking them the other way round could deadlock
    // with these.
    CStoreTransaction tx;
    WriteLock lock(m_fieldLock);
    // Another thread may have set the value between the unlocked check and this lock.
    if (m_strOrgnizationGuid == orgnizationGuid)
        return false;
    if (!AccessGroupSession::ModifyOrgnizationGuid(orgnizationGuid, orgCount, GetKey()) || !tx.Commit())
        return false;
    m_strOrgnizationGuid = orgnizationGuid;
    return true;
}

// Unlike the Add and Remove methods, setting the current value again returns true. False means
// only that the write or commit failed, and then neither memory nor observers see the new status.
bool CAcessGroup::SetDownloadStatus(int downloadStatus)
{
    if (GetDownloadStatus() != downloadStatus) {
        CStoreTransaction tx;
        WriteLock lock(m_fieldLock);
        if (m_nDownloadStatus != downloadStatus) {
            if (!AccessGroupSession::ModifyDownloadStatus(downloadStatus, GetKey()) || !tx.Commit())
                return false;
            m_nDownloadStatus = downloadStatus;
        }
    }
    // Observers are told of every setting, also of the state that was already current.
    Post(9, std::string(), 0, -1, downloadStatus, false);
    return true;
}

// False covers a door already in the group, even under another device, as well as a failed write.
// newGroup does not affect what is stored; it only travels in the notice.
bool CAcessGroup::AddDoor(int doorId, const std::string& deviceId, bool newGroup)
{
    // Settled without a bracket when nothing is to be written; checked again under the hold.
    if (HasDoor(doorId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_doorLock);
        if (m_mapDoors.count(doorId))
            return false;
        if (!AccessGroupObjectSession::AddAccessGroupObject(Object(GetKey(), doorId, deviceId, kObjectDoor)) ||
            !tx.Commit())
            return false;
        // Memory changes only after the commit, so a failed write leaves the door out of both.
        m_mapDoors.emplace(doorId, deviceId);
    }
    Post(1, std::string(), kObjectDoor, doorId, 0, newGroup);
    return true;
}

bool CAcessGroup::AddDevice(const std::string& deviceId, bool newGroup)
{
    if (HasDevice(deviceId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_doorLock);
        if (std::find(m_vecDevices.begin(), m_vecDevices.end(), deviceId) != m_vecDevices.end())
            return false;
        if (!AccessGroupObjectSession::AddAccessGroupObject(Object(GetKey(), -1, deviceId, kObjectDevice)) ||
            !tx.Commit())
            return false;
        m_vecDevices.push_back(deviceId);
    }
    Post(3, deviceId, kObjectDevice, -1, 0, newGroup);
    return true;
}

// With notify false the person is stored without a notice, which lets a caller add many and
// announce them once through NotifyPersonelsAdded.
bool CAcessGroup::AddPersonel(const std::string& personelId, bool notify, bool newGroup)
{
    if (HasPersonel(personelId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_personelLock);
        if (m_setPersonelIDs.count(personelId))
            return false;
        if (!AccessGroupPersonelSession::AddAccessGroupPersonel(personelId, GetKey()) || !tx.Commit())
            return false;
        // The set answers lookups and the list keeps the order; both must change together under
        // this lock.
        m_setPersonelIDs.insert(personelId);
        m_vecPersonelIDs.push_back(personelId);
    }
    if (notify)
        Post(5, personelId, 0, -1, 0, newGroup);
    return true;
}

bool CAcessGroup::RemoveDoor(int doorId)
{
    if (!HasDoor(doorId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_doorLock);
        auto it = m_mapDoors.find(doorId);
        if (it == m_mapDoors.end())
            return false;
        // The device comes from the map entry, since the caller gives only the door. The iterator
        // stays valid until the erase because the write lock is held throughout.
        if (!AccessGroupObjectSession::DeleteAccessGroupObject(Object(GetKey(), doorId, it->second, kObjectDoor)) ||
            !tx.Commit())
            return false;
        m_mapDoors.erase(it);
    }
    Post(2, std::string(), kObjectDoor, doorId, 0, false);
    return true;
}

bool CAcessGroup::RemoveDevice(const std::string& deviceId)
{
    if (!HasDevice(deviceId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_doorLock);
        auto it = std::find(m_vecDevices.begin(), m_vecDevices.end(), deviceId);
        if (it == m_vecDevices.end())
            return false;
        if (!AccessGroupObjectSession::DeleteAccessGroupObject(Object(GetKey(), -1, deviceId, kObjectDevice)) ||
            !tx.Commit())
            return false;
        m_vecDevices.erase(it);
    }
    Post(4, deviceId, kObjectDevice, -1, 0, false);
    return true;
}

// As with adding, notify false leaves the announcement to the caller, for instance through
// NotifyPersonelsRemoved.
bool CAcessGroup::RemovePersonel(const std::string& personelId, bool notify)
{
    if (!HasPersonel(personelId))
        return false;
    {
        CStoreTransaction tx;
        WriteLock lock(m_personelLock);
        if (!m_setPersonelIDs.count(personelId))
            return false;
        if (!AccessGroupPersonelSession::DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID(personelId, GetKey()) ||
            !tx.Commit())
            return false;
        m_setPersonelIDs.erase(personelId);
        // The find result is erased unchecked: this is sound only while the list holds each ID of
        // the set, since erasing the end iterator is undefined.
        m_vecPersonelIDs.erase(std::find(m_vecPersonelIDs.begin(), m_vecPersonelIDs.end(), personelId));
    }
    if (notify)
        Post(6, personelId, 0, -1, 0, false);
    return true;
}

// Posts one notice (10) for the whole group instead of one per member, and does so even when the
// group was already empty.
bool CAcessGroup::RemoveAllMembers()
{
    {
        // Both lists are held (always persons first) across both deletes and the commit, so no
        // member added meanwhile is lost from memory while its row stays.
        CStoreTransaction tx;
        WriteLock personelLock(m_personelLock);
        WriteLock doorLock(m_doorLock);
        if (!AccessGroupPersonelSession::DeleteAccessGroupPersonelByAccessGroupID(GetKey()) ||
            !AccessGroupObjectSession::DeleteAccessGroupObjectByAccessGroupID(GetKey()) || !tx.Commit())
            return false;
        m_vecPersonelIDs.clear();
        m_setPersonelIDs.clear();
        m_mapDoors.clear();
        m_vecDevices.clear();
    }
    Post(10, std::string(), 0, -1, 0, false);
    return true;
}

// Only posts: the members are neither changed nor checked, and the text goes out as given in
// strObjectID. The result is always true.
bool CAcessGroup::NotifyPersonelsAdded(const std::string& personelIds)
{
    Post(11, personelIds, 0, -1, 0, false);
    return true;
}

bool CAcessGroup::NotifyPersonelsRemoved(const std::string& personelIds)
{
    Post(12, personelIds, 0, -1, 0, false);
    return true;
}

bool CAcessGroup::HasDoor(int doorId) const
{
    ReadLock lock(m_doorLock);
    return m_mapDoors.count(doorId) != 0;
}

bool CAcessGroup::HasDevice(const std::string& deviceId) const
{
    ReadLock lock(m_doorLock);
    return std::find(m_vecDevices.begin(), m_vecDevices.end(), deviceId) != m_vecDevices.end();
}

bool CAcessGroup::HasPersonel(const std::string& personelId) const
{
    ReadLock lock(m_personelLock);
    return m_setPersonelIDs.count(personelId) != 0;
}

// Appends doors first, then whole devices with door ID -1, both under one hold of the lock so that
// the two parts belong to the same moment.
void CAcessGroup::GetDoors(std::vector<AccessGroupDoorRecord>& doors) const
{
    ReadLock lock(m_doorLock);
    for (const auto& door : m_mapDoors) {
        AccessGroupDoorRecord r;
        r.ObjectType = kObjectDoor;
        r.DoorID = door.first;
        DBSessionUtil::CopyFixedText(r.DeviceID, door.second);
        doors.push_back(r);
    }
    for (const std::string& device : m_vecDevices) {
        AccessGroupDoorRecord r;
        r.ObjectType = kObjectDevice;
        r.DoorID = -1;
        DBSessionUtil::CopyFixedText(r.DeviceID, device);
        doors.push_back(r);
    }
}

void CAcessGroup::GetPersonelIDs(std::vector<std::string>& personelIds) const
{
    ReadLock lock(m_personelLock);
    personelIds.insert(personelIds.end(), m_vecPersonelIDs.begin(), m_vecPersonelIDs.end());
}

// An unknown door gives an empty string.
std::string CAcessGroup::GetDoorDeviceID(int doorId) const
{
    ReadLock lock(m_doorLock);
    auto it = m_mapDoors.find(doorId);
    return it == m_mapDoors.end() ? std::string() : it->second;
}

// Finds only doors entered singly; a device held as a whole adds nothing here. IDs already in the
// output are not repeated.
void CAcessGroup::GetDoorsOfDevice(const std::string& deviceId, std::vector<int>& doorIds) const
{
    ReadLock lock(m_doorLock);
    std::unordered_set<int> seen(doorIds.begin(), doorIds.end());
    for (const auto& door : m_mapDoors)
        if (door.second == deviceId && seen.insert(door.first).second)
            doorIds.push_back(door.first);
}

// With doors on D1, D1, D2 and whole devices D2, D3, two separate vectors receive D1, D2 and D2,
// D3; one vector passed twice receives D1, D2, D3.
void CAcessGroup::GetDeviceIDs(std::vector<std::string>& doorDevices, std::vector<std::string>& devices) const
{
    ReadLock lock(m_doorLock);
    // The caller may pass one vector twice, so the second pass sees the first one's output.
    std::unordered_set<std::string> seenDoorDevices(doorDevices.begin(), doorDevices.end());
    for (const auto& door : m_mapDoors)
        if (seenDoorDevices.insert(door.second).second)
            doorDevices.push_back(door.second);
    // Must be built after the first loop, or a shared vector would get D2 twice.
    std::unordered_set<std::string> seenDevices(devices.begin(), devices.end());
    for (const std::string& device : m_vecDevices)
        if (seenDevices.insert(device).second)
            devices.push_back(device);
}

// Works on a copy of the person IDs, so no lock of the group is held while persons are looked up.
// A card already in the output, or met through two persons, appears once.
void CAcessGroup::GetCardIDs(std::vector<std::string>& cardIds) const
{
    std::vector<std::string> personels;
    GetPersonelIDs(personels);
    std::unordered_set<std::string> seen(cardIds.begin(), cardIds.end());
    for (const std::string& personelId : personels)
        AppendPersonelCards(personelId, cardIds, seen);
}

// A person outside the group adds nothing, even if that person has cards.
void CAcessGroup::GetPersonelCardIDs(std::vector<std::string>& cardIds, const std::string& personelId) const
{
    if (!HasPersonel(personelId))
        return;
    std::unordered_set<std::string> seen(cardIds.begin(), cardIds.end());
    AppendPersonelCards(personelId, cardIds, seen);
}

// Must be called with none of the group's locks held, because an observer that reads the group on
// the same thread would wait for a write lock that thread itself holds.
void CAcessGroup::Post(int type, const std::string& objectId, int objectType, int doorId, int downloadStatus,
                       bool newGroup)
{
    CAccessGroupObserver::Param p(type, GetKey(), downloadStatus);
    p.strObjectID = objectId;
    p.nObjectType = objectType;
    p.nDoorID = doorId;
    p.bNewGroup = newGroup;
    PostNotification(p);
}

} // namespace Doorward
