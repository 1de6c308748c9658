#pragma once

#include "logical/Database/AccessGroupSession.h"
#include "logical/Entity.h"
#include "logical/ObserverableWrap.h"
#include "logical/Orgnization/AccessGroupObserver.h"

#include <boost/thread/shared_mutex.hpp>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace Doorward {

// One door or whole device of a group, as GetDoors hands them out.
struct AccessGroupDoorRecord {
    int ObjectType = 0;     // 1 a door, 2 a whole device
    int DoorID = -1;        // -1 for a whole device
    char DeviceID[65] = {}; // at most 64 bytes, cut on a character boundary
};

// Download states of a group, as the AccessGroup table stores them. Only groups in
// Succeeded, Modified or PartlySucceeded give cards rights.
enum AccessGroupDownloadStatus {
    kGroupNotDownloaded = 1,
    kGroupDownloadSucceeded = 2,
    kGroupDownloadFailed = 3,
    kGroupModified = 4,
    kGroupDeleted = 5,
    kGroupPartlySucceeded = 6,
    kGroupException = 7,
};

// One access group: which persons may pass which doors (or all doors of whole devices) under
// which schedule template. Every change writes its rows first and changes memory only when
// they were written; then its notice is posted. Created and deleted only by
// CAcessGroupManager.
//
// Locks: the person lock guards the persons, the door lock the doors and whole devices, the
// field lock the texts and the download state (which gateway threads set). No two of them are
// held at once. A writer opens its database bracket before it takes its lock (see
// CStoreTransaction), so the check, the row and the memory change under one exclusive hold.
class CAcessGroup : public CEntity, public CObserverableWrap<CAcessGroup, CAccessGroupObserver> {
public:
    CAcessGroup(const std::string& acessGroupId, const std::string& groupName, const std::string& planTemplate,
                const std::string& remark, int downloadStatus, const std::string& orgnizationGuid);

    // Reads the group's persons and doors from their tables (start-up; posts nothing).
    void LoadMembers();
    // Memory only, for the store after a failed batch: takes the row's values and the members
    // as their tables hold them, posting a notice per difference.
    void RestoreStored(const AccessGroupInfo& row);

    std::string GetAcessGroupID() const { return GetKey(); }
    std::string GetGroupName() const;
    std::string GetRemark() const;
    std::string GetPlanTemplate() const;
    std::string GetOrgnizationGuid() const;
    int GetDownloadStatus() const;

    // True when the text differed and was stored.
    bool SetGroupName(const std::string& groupName);
    bool SetRemark(const std::string& remark);
    bool SetPlanTemplate(const std::string& planTemplate);
    // orgCount is the number of organisations named in the text; it only travels to the row.
    bool SetOrgnizationGuid(const std::string& orgnizationGuid, const int& orgCount);
    // Posts kind 9 also when the state is already current; false, with no notice, when the
    // write failed.
    bool SetDownloadStatus(int downloadStatus);

    bool AddDoor(int doorId, const std::string& deviceId, bool newGroup);
    bool AddDevice(const std::string& deviceId, bool newGroup);
    bool AddPersonel(const std::string& personelId, bool notify, bool newGroup);
    bool RemoveDoor(int doorId);
    bool RemoveDevice(const std::string& deviceId);
    bool RemovePersonel(const std::string& personelId, bool notify);
    // Deletes every person and object row of the group in one bracket: all or nothing.
    bool RemoveAllMembers();

    // Announce persons added or removed elsewhere, their ids joined by ",".
    bool NotifyPersonelsAdded(const std::string& personelIds);
    bool NotifyPersonelsRemoved(const std::string& personelIds);

    bool HasDoor(int doorId) const;
    bool HasDevice(const std::string& deviceId) const; // held as a whole device
    bool HasPersonel(const std::string& personelId) const;

    // The lookups append to the caller's vectors.
    void GetDoors(std::vector<AccessGroupDoorRecord>& doors) const;
    void GetPersonelIDs(std::vector<std::string>& personelIds) const;
    std::string GetDoorDeviceID(int doorId) const;
    void GetDoorsOfDevice(const std::string& deviceId, std::vector<int>& doorIds) const;
    void GetDeviceIDs(std::vector<std::string>& doorDevices, std::vector<std::string>& devices) const;
    void GetCardIDs(std::vector<std::string>& cardIds) const;
    void GetPersonelCardIDs(std::vector<std::string>& cardIds, const std::string& personelId) const;

private:
    ~CAcessGroup() override;

    struct Members {
        std::vector<std::string> personels;
        std::unordered_set<std::string> personelSet;
        std::map<int, std::string> doors;
        std::vector<std::string> devices;
    };
    // The members as their tables hold them; false when a read failed.
    bool ReadMembers(Members& members) const;

    void Post(int type, const std::string& objectId, int objectType, int doorId, int downloadStatus, bool newGroup);
    bool SetText(std::string& field, const std::string& value, bool (*write)(const std::string&, const std::string&));

    mutable boost::shared_mutex m_fieldLock;
    std::string m_strGroupName;
    std::string m_strRemark;
    std::string m_strPlanTemplate;
    std::string m_strOrgnizationGuid;
    int m_nDownloadStatus;

    mutable boost::shared_mutex m_personelLock;
    std::vector<std::string> m_vecPersonelIDs; // in the order added
    std::unordered_set<std::string> m_setPersonelIDs;

    mutable boost::shared_mutex m_doorLock;
    std::map<int, std::string> m_mapDoors; // door number to its device
    std::vector<std::string> m_vecDevices; // whole devices, in the order added
};

} // namespace Doorward
