/*
 * Keeps one organisation's attributes, members and bound outdoor devices in memory, in step with
 * their rows. Attribute setters share SetField, and a changed name or parent is then announced by
 * Post, which takes the lock again to copy a snapshot. Members live in a vector for order and a
 * set for quick lookup, and both must change together under the write lock. Binding and unbinding
 * a device check first, open the bracket, take the lock, check again, write the row, commit, and
 * change the list last.
 */
#include "logical/Orgnization/Orgnization.h"

#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/StoreTransaction.h"

#include <algorithm>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

constexpr int kNameChanged = 0;
constexpr int kParentChanged = 1;

} // namespace

COrgnization::COrgnization(const std::string& orgId, int id, const std::string& orgName, const std::string& orgParentId,
                           const std::string& orgRemark, int orgLevel, int orgIndex)
    : CEntity(orgId), m_nOrgIndex(orgIndex), m_strOrgName(orgName), m_strOrgParentID(orgParentId),
      m_strOrgRemark(orgRemark), m_nOrgLevel(orgLevel)
{
    SetRowNumber(id);
}

COrgnization::~COrgnization() = default;

std::string COrgnization::GetOrgName() const
{
    ReadLock lock(m_lock);
    return m_strOrgName;
}

std::string COrgnization::GetParentID() const
{
    ReadLock lock(m_lock);
    return m_strOrgParentID;
}

std::string COrgnization::GetOrgRemark() const
{
    ReadLock lock(m_lock);
    return m_strOrgRemark;
}

int COrgnization::GetOrgLevel() const
{
    ReadLock lock(m_lock);
    return m_nOrgLevel;
}

int COrgnization::GetOrgIndex() const
{
    ReadLock lock(m_lock);
    return m_nOrgIndex;
}

void COrgnization::GetOrgnizationInfo(OrgnizationInfo& info) const
{
    // One lock spans all the copies, so parent, name and level belong to the same moment. Remark
    // and index are not copied.
    ReadLock lock(m_lock);
    info.OrgID = GetKey();
    info.OrgParentID = m_strOrgParentID;
    info.OrgName = m_strOrgName;
    info.OrgLevel = m_nOrgLevel;
    info.ID = GetRowNumber();
}

template <class T, class Write> bool COrgnization::SetField(T& field, const T& value, Write write)
{
    // The mutex itself is passed on, not a held lock, so callers must not hold m_lock when they
    // come here.
    return WriteFirstSetField(m_lock, field, value, write, GetKey());
}

bool COrgnization::SetOrgName(const std::string& orgName)
{
    // False covers both an unchanged name and a failed write, and neither is announced. Post locks
    // m_lock itself, so it has to wait until SetField has returned.
    if (!SetField(m_strOrgName, orgName, &OrgnizationSession::ModifyOrgName))
        return false;
    Post(kNameChanged);
    return true;
}

bool COrgnization::SetParentID(const std::string& orgParentId)
{
    if (!SetField(m_strOrgParentID, orgParentId, &OrgnizationSession::ModifyOrgParentID))
        return false;
    Post(kParentChanged);
    return true;
}

bool COrgnization::SetOrgRemark(const std::string& orgRemark)
{
    return SetField(m_strOrgRemark, orgRemark, &OrgnizationSession::ModifyOrgRemark);
}

bool COrgnization::SetOrgLevel(int orgLevel)
{
    return SetField(m_nOrgLevel, orgLevel,
                    [](int level, const std::string& id) { return OrgnizationSession::ModifyOrgLevel(level, id); });
}

void COrgnization::SetOrgIndex(int orgIndex)
{
    WriteLock lock(m_lock);
    m_nOrgIndex = orgIndex;
}

void COrgnization::RestoreStored(const OrgnizationRecord& row)
{
    bool nameChanged = false;
    bool parentChanged = false;
    {
        // The comparisons must come before the assignments, which destroy the old values. The
        // block ends before the posts because Post takes the same lock, and boost::shared_mutex
        // cannot be locked again by the thread that already holds it exclusively.
        WriteLock lock(m_lock);
        nameChanged = m_strOrgName != row.OrgName;
        parentChanged = m_strOrgParentID != row.OrgParentID;
        m_strOrgName = row.OrgName;
        m_strOrgParentID = row.OrgParentID;
        m_strOrgRemark = row.OrgRemark;
        m_nOrgLevel = row.OrgLevel;
        m_nOrgIndex = row.OrgIndex;
    }
    SetRowNumber(row.ID);
    if (nameChanged)
        Post(kNameChanged);
    if (parentChanged)
        Post(kParentChanged);
}

void COrgnization::TakeStoredMove(const std::string& orgParentId, int orgLevel)
{
    bool parentChanged = false;
    {
        // Only a different parent is announced. A level going from 3 to 2 under the same parent
        // changes memory silently.
        WriteLock lock(m_lock);
        parentChanged = m_strOrgParentID != orgParentId;
        m_strOrgParentID = orgParentId;
        m_nOrgLevel = orgLevel;
    }
    if (parentChanged)
        Post(kParentChanged);
}

void COrgnization::ResetPersonelIDs(const std::vector<std::string>& personelIds)
{
    WriteLock lock(m_lock);
    m_vecPersonelIDs.clear();
    m_setPersonelIDs.clear();
    // The set decides whether an id is new, so repeats are dropped and the first position is kept:
    // A, B, A ends as A, B.
    for (const std::string& id : personelIds)
        if (m_setPersonelIDs.insert(id).second)
            m_vecPersonelIDs.push_back(id);
}

bool COrgnization::AddPersonelID(const std::string& personelId)
{
    WriteLock lock(m_lock);
    // The set answers for both containers; an id it already holds leaves the vector untouched.
    if (!m_setPersonelIDs.insert(personelId).second)
        return false;
    m_vecPersonelIDs.push_back(personelId);
    return true;
}

bool COrgnization::RemovePersonelID(const std::string& personelId)
{
    WriteLock lock(m_lock);
    if (!m_setPersonelIDs.erase(personelId))
        return false;
    // The find cannot miss: the set has just confirmed the id, and each id in the set stands
    // exactly once in the vector.
    m_vecPersonelIDs.erase(std::find(m_vecPersonelIDs.begin(), m_vecPersonelIDs.end(), personelId));
    return true;
}

bool COrgnization::HasPersonelID(const std::string& personelId) const
{
    ReadLock lock(m_lock);
    return m_setPersonelIDs.count(personelId) != 0;
}

void COrgnization::GetPersonelIDs(std::vector<std::string>& personelIds) const
{
    ReadLock lock(m_lock);
    // Appends to what the caller already has, unlike GetBindOutDoorDevGuids, which replaces it.
    personelIds.insert(personelIds.end(), m_vecPersonelIDs.begin(), m_vecPersonelIDs.end());
}

int COrgnization::GetPersonelCount() const
{
    ReadLock lock(m_lock);
    return static_cast<int>(m_vecPersonelIDs.size());
}

void COrgnization::LoadPersonelIDs()
{
    // The query runs with no lock held, so readers are not kept waiting for the database; only the
    // merge in the overload locks.
    std::vector<PersonelInfo> persons;
    PersonelSession::QueryPersonelByPersonelOrgID(persons, GetKey());
    std::vector<std::string> ids;
    ids.reserve(persons.size());
    for (const PersonelInfo& person : persons)
        ids.emplace_back(person.PersonelID);
    LoadPersonelIDs(ids);
}

void COrgnization::LoadPersonelIDs(const std::vector<std::string>& personelIds)
{
    // Members already present stay, and only unknown ids are added. ResetPersonelIDs is the one
    // that drops persons no longer listed.
    WriteLock lock(m_lock);
    for (const std::string& id : personelIds)
        if (m_setPersonelIDs.insert(id).second)
            m_vecPersonelIDs.push_back(id);
}

bool COrgnization::BindOutDoorDev(const std::string& deviceId)
{
    // A cheap check under the read lock, which spares opening a bracket for a device that is
    // already bound.
    if (IsBindOutDoorDev(deviceId))
        return false;
    CStoreTransaction tx;
    WriteLock lock(m_lock);
    // Checked again because another thread may have bound the device between the first check and
    // the write lock.
    if (std::find(m_vecOutDoorDevs.begin(), m_vecOutDoorDevs.end(), deviceId) != m_vecOutDoorDevs.end())
        return false;
    // A row already stored for this pair also refuses the bind, so the table gets no second one.
    if (OrgnizationBindDevTableSession::QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(GetKey(), deviceId))
        return false;
    // Commit is reached only after the insert succeeded, and the list grows only after both, so a
    // failure leaves memory as it was.
    if (!OrgnizationBindDevTableSession::AddOrgnizationBindDev(GetKey(), deviceId) || !tx.Commit())
        return false;
    m_vecOutDoorDevs.push_back(deviceId);
    return true;
}

bool COrgnization::UnbindOutDoorDev(const std::string& deviceId)
{
    if (!IsBindOutDoorDev(deviceId))
        return false;
    CStoreTransaction tx;
    WriteLock lock(m_lock);
    // The iterator stays valid down to the erase because the write lock is held throughout.
    auto it = std::find(m_vecOutDoorDevs.begin(), m_vecOutDoorDevs.end(), deviceId);
    if (it == m_vecOutDoorDevs.end())
        return false;
    if (!OrgnizationBindDevTableSession::DeleteOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid(GetKey(),
                                                                                                    deviceId) ||
        !tx.Commit())
        return false;
    m_vecOutDoorDevs.erase(it);
    return true;
}

bool COrgnization::UnbindAllOutDoorDevs()
{
    CStoreTransaction tx;
    WriteLock lock(m_lock);
    if (!OrgnizationBindDevTableSession::DeleteOrgnizationBindDevByOrgnizationGuid(GetKey()) || !tx.Commit())
        return false;
    // Cleared only after the commit, so a failed deletion leaves the list standing.
    m_vecOutDoorDevs.clear();
    return true;
}

bool COrgnization::IsBindOutDoorDev(const std::string& deviceId) const
{
    ReadLock lock(m_lock);
    return std::find(m_vecOutDoorDevs.begin(), m_vecOutDoorDevs.end(), deviceId) != m_vecOutDoorDevs.end();
}

void COrgnization::GetBindOutDoorDevGuids(std::vector<std::string>& deviceIds) const
{
    ReadLock lock(m_lock);
    deviceIds = m_vecOutDoorDevs;
}

int COrgnization::GetBindOutDoorDevCount() const
{
    ReadLock lock(m_lock);
    return static_cast<int>(m_vecOutDoorDevs.size());
}

bool COrgnization::LoadBindOutDoorDevs()
{
    std::vector<std::string> devices;
    // A failed query keeps the list as it was instead of emptying it.
    if (!OrgnizationBindDevTableSession::QueryOrgnizationBindDevByOrgnizationGuid(GetKey(), devices))
        return false;
    LoadBindOutDoorDevs(std::move(devices));
    return true;
}

void COrgnization::LoadBindOutDoorDevs(std::vector<std::string> devices)
{
    // Built before the lock is taken, keeping first positions: D1, D2, D1 becomes D1, D2. After
    // the swap this local holds the old list, and as it was declared before the lock it is freed
    // after the lock is released.
    std::vector<std::string> unique;
    for (std::string& device : devices)
        if (std::find(unique.begin(), unique.end(), device) == unique.end())
            unique.push_back(std::move(device));
    WriteLock lock(m_lock);
    m_vecOutDoorDevs.swap(unique);
}

void COrgnization::Post(int type)
{
    // The values are copied under the read lock and sent after it is released, so an observer may
    // call back into this organisation.
    orvane::IOrgnizationExObserver::Param p;
    {
        ReadLock lock(m_lock);
        p.nType = type;
        p.strOrgID = GetKey();
        p.strParentID = m_strOrgParentID;
        p.strOrgName = m_strOrgName;
        p.nOrgLevel = m_nOrgLevel;
    }
    PostNotification(p);
}

} // namespace Doorward
