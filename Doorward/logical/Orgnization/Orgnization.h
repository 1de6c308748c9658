#pragma once

#include "logical/Database/OrgnizationSession.h"
#include "logical/Entity.h"
#include "logical/ObserverableWrap.h"

#include "Viewhub/IOrgnizationExObserver.h"
#include "Viewhub/OrgnizationInfo.h"

#include <boost/thread/shared_mutex.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace Doorward {

using orvane::OrgnizationInfo;

// One node of the organisation tree, with the persons that belong to it (memory only: the
// person's row names its organisation) and the outdoor devices bound to it. Its own attributes
// are written to its row first and change in memory only when the write held. Created and
// deleted only by COrgnizationManager, which also keeps the tree's links.
//
// One reader-writer lock guards every member. A writer opens its database bracket before it
// takes the lock (see CStoreTransaction).
class COrgnization : public CEntity, public CObserverableWrap<COrgnization, orvane::IOrgnizationExObserver> {
public:
    // id is the organisation's number (the row's ID), kept as the entity's row number.
    COrgnization(const std::string& orgId, int id, const std::string& orgName, const std::string& orgParentId,
                 const std::string& orgRemark, int orgLevel, int orgIndex);

    std::string GetOrgID() const { return GetKey(); }
    std::string GetOrgName() const;
    std::string GetParentID() const;
    std::string GetOrgRemark() const;
    int GetOrgLevel() const;
    int GetOrgIndex() const;
    void GetOrgnizationInfo(OrgnizationInfo& info) const;

    // Each writes its column when the value differs: false when it is already current or the
    // write failed. A new name or parent is announced (kinds 0 and 1).
    bool SetOrgName(const std::string& orgName);
    // Moves only this entity and its row; the tree is relinked, and a move under the
    // organisation's own subtree refused, by COrgnizationManager::ChangeOrgnizationParent.
    bool SetParentID(const std::string& orgParentId);
    bool SetOrgRemark(const std::string& orgRemark);
    bool SetOrgLevel(int orgLevel);
    // Memory only.
    void SetOrgIndex(int orgIndex);
    // Memory only, for the store after a failed batch: takes the row's values, announcing a new
    // name or parent.
    void RestoreStored(const OrgnizationRecord& row);
    // Memory only, for the store once a move stood: the parent and level its row now holds,
    // announcing a new parent.
    void TakeStoredMove(const std::string& orgParentId, int orgLevel);
    // Memory only: the members become exactly these persons.
    void ResetPersonelIDs(const std::vector<std::string>& personelIds);

    bool AddPersonelID(const std::string& personelId);
    bool RemovePersonelID(const std::string& personelId);
    bool HasPersonelID(const std::string& personelId) const;
    void GetPersonelIDs(std::vector<std::string>& personelIds) const;
    int GetPersonelCount() const;
    // Appends the persons whose row names this organisation.
    void LoadPersonelIDs();
    // Appends members the store read for it (start-up reads every person's organisation once).
    void LoadPersonelIDs(const std::vector<std::string>& personelIds);

    bool BindOutDoorDev(const std::string& deviceId);
    bool UnbindOutDoorDev(const std::string& deviceId);
    // Deletes every bind row of the organisation (it is being deleted); the list stays.
    bool UnbindAllOutDoorDevs();
    bool IsBindOutDoorDev(const std::string& deviceId) const;
    // Replaces the caller's vector.
    void GetBindOutDoorDevGuids(std::vector<std::string>& deviceIds) const;
    int GetBindOutDoorDevCount() const;
    // Refills the list from the bind table.
    bool LoadBindOutDoorDevs();
    // Sets the list to these devices, each once, in their order (rows the store read at once).
    void LoadBindOutDoorDevs(std::vector<std::string> devices);

private:
    ~COrgnization() override;

    template <class T, class Write> bool SetField(T& field, const T& value, Write write);
    void Post(int type);

    mutable boost::shared_mutex m_lock;
    int m_nOrgIndex;
    std::string m_strOrgName;
    std::string m_strOrgParentID;
    std::string m_strOrgRemark;
    int m_nOrgLevel;
    std::vector<std::string> m_vecPersonelIDs; // in the order added
    std::unordered_set<std::string> m_setPersonelIDs;
    std::vector<std::string> m_vecOutDoorDevs; // in the order bound
};

} // namespace Doorward
