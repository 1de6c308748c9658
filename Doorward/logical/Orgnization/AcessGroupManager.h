#pragma once

#include "logical/ObserverableWrap.h"
#include "logical/Orgnization/AccessGroupMgrObserver.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/RefPtr.h"

#include "Keel/Singleton.h"

#include <boost/thread/shared_mutex.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Doorward {

// For one card on one device: door number to the distinct schedule templates the card may
// pass it under, each list in the order the groups were met.
using CardAuthorities = std::map<int, std::vector<std::string>>;

// The process-wide store of access groups, keyed by AcessGroupID. The only place groups are
// created and deleted. Reached as Keel::CSingleton<CAcessGroupManager>::Instance().
//
// The list lookups append to the caller's vector and answer whether it is non-empty
// afterwards. Lock order: store lock, then a group's locks; a change opens its database
// bracket before either.
class CAcessGroupManager : public CObserverableWrap<CAcessGroupManager, CAccessGroupMgrObserver> {
    friend class Keel::CSingleton<CAcessGroupManager>;

public:
    // Loads every group with its persons and doors; posts nothing. Groups already loaded
    // stay, so a row met twice keeps its first group.
    void Init();
    // Releases every group; one still held elsewhere lives on until let go.
    void UnInit();

    // The new group (state 1, no members), or null when its row could not be written.
    CRefPtr<CAcessGroup> AddAcessGroup(const std::string& groupName, const std::string& planTemplate,
                                       const std::string& remark, const std::string& orgnizationGuid, bool bFromGuide);
    // Deletes the row, the members' rows and the group, all in one bracket. False when a
    // delete failed (the group stays) or the group is not in the store (its row, if any, is
    // deleted all the same).
    bool DeleteAcessGroup(const std::string& acessGroupId);

    CRefPtr<CAcessGroup> GetAcessGroupByID(const std::string& acessGroupId) const;
    // A group with exactly that name.
    CRefPtr<CAcessGroup> GetAcessGroupByName(const std::string& groupName) const;
    bool GetAcessGroupsByDoor(std::vector<CRefPtr<CAcessGroup>>& groups, int doorId) const;
    // Groups holding the device as a whole device.
    bool GetAcessGroupsByDevice(std::vector<CRefPtr<CAcessGroup>>& groups, const std::string& deviceId) const;
    bool GetAcessGroupsByPersonel(std::vector<CRefPtr<CAcessGroup>>& groups, const std::string& personelId) const;
    bool GetAcessGroupsByPlanTemplate(std::vector<CRefPtr<CAcessGroup>>& groups, const std::string& planTemplate) const;
    // Groups in the given state, in Modified or in PartlySucceeded, leaving out the excluded.
    bool GetAcessGroupsByDownloadStatus(std::vector<CRefPtr<CAcessGroup>>& groups, int downloadStatus,
                                        const std::vector<std::string>& excludedIds) const;
    // Ids of the groups in Modified, NotDownloaded or DownloadFailed.
    bool GetUndownloadedAcessGroupIDs(std::vector<std::string>& acessGroupIds) const;
    CRefPtr<CAcessGroup> GetAcessGroupByOrgnization(const std::string& orgnizationGuid) const;
    void GetAllAcessGroups(std::vector<CRefPtr<CAcessGroup>>& groups) const;
    int GetAcessGroupCount() const;
    int GetDoorAcessGroupCount(int doorId) const;
    // 0 for an unknown id.
    int GetAcessGroupDownloadStatus(const std::string& acessGroupId) const;
    bool SetAcessGroupDownloadStatus(const std::string& acessGroupId, int downloadStatus);

    // The doors of the device the card may pass, and under which templates, from the groups
    // that give rights (Succeeded, Modified, PartlySucceeded) and are not excluded.
    void GetDeviceCardAuthorities(const std::string& cardId, const std::string& deviceId, CardAuthorities& authorities,
                                  const std::vector<std::string>& excludedIds) const;
    // True when a person of the group holds the card.
    bool IsCardInAcessGroup(const std::string& cardId, const CRefPtr<CAcessGroup>& group) const;

    // Brackets many member changes in one transaction (begins nest: inside a caller's batch
    // it joins it). True when the bracket began, or at its end when the batch stands (see
    // CPersonelManager::BatchOperate for a batch that does not).
    bool BatchOperate(bool begin);

private:
    CAcessGroupManager();
    ~CAcessGroupManager();

    using GroupMap = std::unordered_map<std::string, CRefPtr<CAcessGroup>>;
    static constexpr int kRollbackOrder = 30;

    // After a failed batch: memory becomes the tables again, with a notice per difference.
    void Resync();

    template <class Pred> bool Collect(std::vector<CRefPtr<CAcessGroup>>& groups, Pred pred) const;
    // The person who holds the card and lists it, or empty.
    std::string CardHolder(const std::string& cardId) const;
    void Post(int type, const std::string& groupId, const std::string& groupName, bool fromGuide);

    GroupMap m_mapGroups;
    mutable boost::shared_mutex m_lock;
};

} // namespace Doorward
