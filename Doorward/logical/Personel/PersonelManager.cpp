#include "logical/Personel/PersonelManager.h"

#include "logical/BatchBuilder.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/UnitSession.h"
#include "logical/DestroyEntityTask.h"
#include "logical/Personel/FixedText.h"
#include "logical/StoreResync.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Viewhub/CustomConfigMgr.h"
#include "Viewhub/IPersonelObserver.h"

#include <boost/thread/locks.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Doorward {

namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// Unstable, as persons with equal numbers have no order among themselves.
void SortByNumber(std::vector<CRefPtr<CPersonel>>& personels)
{
    std::sort(personels.begin(), personels.end(), [](const CRefPtr<CPersonel>& a, const CRefPtr<CPersonel>& b) {
        return a->GetPersonelNumber() < b->GetPersonelNumber();
    });
}

} // namespace

CPersonelManager::CPersonelManager()
{
    qRegisterMetaType<orvane::IPersonelManagerObserver::Param>("orvane::IPersonelManagerObserver::Param");
    qRegisterMetaType<orvane::IPersonelObserver::Param>("orvane::IPersonelObserver::Param");
}

CPersonelManager::~CPersonelManager()
{
    CAccessControllerDBConn::RemoveRollbackListener(this);
    // Persons that outlive the store must not call back into it.
    WriteLock lock(m_mutex);
    for (auto& item : m_mapPersonels)
        item.second.personel->SetIndexHook(nullptr);
}

void CPersonelManager::Init()
{
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Resync(); });
    m_nScene.store(UnitSession::QueryScene(), std::memory_order_release);
    // Made on workers while the rows are read, outside the store's lock (each person asks the
    // card store for its cards), and filed batch by batch. What a failed read filed is taken
    // out again: a failed load adds nothing.
    std::vector<CRefPtr<CPersonel>> filed;
    CBatchBuilder<PersonelInfo, CRefPtr<CPersonel>> builder(
        [](const PersonelInfo& row) { return CRefPtr<CPersonel>(new CPersonel(row)); },
        [this, &filed](std::vector<CRefPtr<CPersonel>>& personels) {
            WriteLock lock(m_mutex);
            // A second row with a PersonelID already held is dropped; the first one stays.
            for (const CRefPtr<CPersonel>& personel : personels)
                if (InsertLocked(personel))
                    filed.push_back(personel);
        },
        256);
    if (PersonelSession::QueryAllPersonel([&](const PersonelInfo& row) { builder.Add(row); })) {
        builder.Finish();
        return;
    }
    builder.Abandon();
    WriteLock lock(m_mutex);
    for (const CRefPtr<CPersonel>& personel : filed) {
        auto it = m_mapPersonels.find(personel->GetKey());
        if (it != m_mapPersonels.end() && it->second.personel.get() == personel.get())
            EraseLocked(it);
    }
}

void CPersonelManager::UnInit()
{
    CAccessControllerDBConn::RemoveRollbackListener(this);
    Map old;
    {
        WriteLock lock(m_mutex);
        old.swap(m_mapPersonels);
        ClearIndexesLocked();
        for (auto& item : old)
            item.second.personel->SetIndexHook(nullptr);
    }
    old.clear();
    UnregisterAllObservers();
}

void CPersonelManager::ClearIndexesLocked()
{
    m_indexByCode.Clear();
    m_indexByName.Clear();
    m_indexByOrg.Clear();
    m_indexByBindDevice.Clear();
    m_indexByCredentials.Clear();
    m_indexByParentRoom.Clear();
    m_setNumbers.clear();
}

bool CPersonelManager::InsertLocked(const CRefPtr<CPersonel>& personel)
{
    auto inserted = m_mapPersonels.emplace(std::string_view(personel->GetKey()), PersonelEntry());
    if (!inserted.second)
        return false;
    PersonelEntry& entry = inserted.first->second;
    entry.personel = personel;
    entry.numberPos = m_setNumbers.insert(personel->GetPersonelNumber());
    FileLocked(entry);
    personel->SetIndexHook(this);
    return true;
}

// Files the person under its present keys; keys it is already filed under stay as they are.
void CPersonelManager::FileLocked(PersonelEntry& entry)
{
    CPersonel* personel = entry.personel.get();
    const CPersonel::IndexKeys keys = personel->GetIndexKeys();
    m_indexByCode.Refile(entry.codeSlot, keys.PersonelCode, personel);
    m_indexByName.Refile(entry.nameSlot, keys.PersonelName, personel);
    m_indexByOrg.Refile(entry.orgSlot, keys.PersonelOrgID, personel);
    m_indexByBindDevice.Refile(entry.bindDeviceSlot, keys.BindDeviceID, personel);
    m_indexByCredentials.Refile(entry.credentialsSlot, {keys.CredentialsNo, keys.Credentials}, personel);
    m_indexByParentRoom.Refile(entry.parentRoomSlot, {keys.DeviceParentID, keys.RoomNo}, personel);
}

void CPersonelManager::EraseLocked(Map::iterator it)
{
    PersonelEntry& entry = it->second;
    entry.personel->SetIndexHook(nullptr);
    m_indexByCode.Remove(entry.codeSlot);
    m_indexByName.Remove(entry.nameSlot);
    m_indexByOrg.Remove(entry.orgSlot);
    m_indexByBindDevice.Remove(entry.bindDeviceSlot);
    m_indexByCredentials.Remove(entry.credentialsSlot);
    m_indexByParentRoom.Remove(entry.parentRoomSlot);
    m_setNumbers.erase(entry.numberPos);
    // The destroy task takes over the store's reference before the entry goes.
    CDestroyEntityTask::Post(CRefPtr<CEntity>(entry.personel.get()));
    m_mapPersonels.erase(it);
}

void CPersonelManager::OnPersonelKeysChanged(CPersonel* personel)
{
    WriteLock lock(m_mutex);
    auto it = m_mapPersonels.find(personel->GetKey());
    if (it == m_mapPersonels.end() || it->second.personel.get() != personel)
        return;
    // Read the keys now, under the store's lock: changes told out of order still end with the
    // person filed under what it holds.
    FileLocked(it->second);
    const int64_t number = personel->GetPersonelNumber();
    if (*it->second.numberPos != number) {
        m_setNumbers.erase(it->second.numberPos);
        it->second.numberPos = m_setNumbers.insert(number);
    }
}

void CPersonelManager::PostChange(int changeType, const std::string& personelId, const std::string& orgId,
                                  const std::string& name)
{
    orvane::IPersonelManagerObserver::Param param;
    param.iChangeType = changeType;
    param.strPersonelID = personelId;
    param.strOrgID = orgId;
    param.strPersonelName = name;
    PostNotification(param);
}

template <class Bucket, class Match> CRefPtr<CPersonel> CPersonelManager::FirstMatch(const Bucket* bucket, Match match)
{
    if (bucket) {
        for (CPersonel* personel : *bucket) {
            if (match(*personel))
                return CRefPtr<CPersonel>(personel);
        }
    }
    return CRefPtr<CPersonel>();
}

CRefPtr<CPersonel> CPersonelManager::AddPersonel(PersonelInfo& info)
{
    const std::string personelId = Keel::GuidUtil::CreateGuid();
    {
        ReadLock lock(m_mutex);
        if (m_mapPersonels.count(personelId) != 0)
            return CRefPtr<CPersonel>();
    }
    DBSessionUtil::CopyFixedText(info.PersonelID, personelId);
    if (!PersonelSession::AddPersonel(info))
        return CRefPtr<CPersonel>();
    CRefPtr<CPersonel> personel(new CPersonel(info));
    {
        WriteLock lock(m_mutex);
        InsertLocked(personel);
    }
    PostChange(orvane::IPersonelManagerObserver::PersonelAdded, personelId, FixedText(info.PersonelOrgID),
               FixedText(info.PersonelName));
    return personel;
}

bool CPersonelManager::DeletePersonel(const std::string& personelId)
{
    if (!GetPersonelByID(personelId))
        return false;
    if (!PersonelSession::DeletePersonelByPersonelID(personelId))
        return false;
    std::string orgId;
    std::string name;
    {
        WriteLock lock(m_mutex);
        auto it = m_mapPersonels.find(personelId);
        if (it == m_mapPersonels.end())
            return false;
        orgId = it->second.personel->GetPersonelOrgID();
        name = it->second.personel->GetPersonelName();
        EraseLocked(it);
    }
    PostChange(orvane::IPersonelManagerObserver::PersonelDeleted, personelId, orgId, name);
    return true;
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByID(const std::string& personelId) const
{
    if (personelId.empty())
        return CRefPtr<CPersonel>();
    ReadLock lock(m_mutex);
    auto it = m_mapPersonels.find(personelId);
    return it == m_mapPersonels.end() ? CRefPtr<CPersonel>() : it->second.personel;
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByBindDeviceID(const std::string& deviceId) const
{
    // Unbound persons have an empty device id; they are not "bound to" an empty device.
    if (deviceId.empty())
        return CRefPtr<CPersonel>();
    ReadLock lock(m_mutex);
    return FirstMatch(m_indexByBindDevice.Find(deviceId),
                      [&](const CPersonel& p) { return p.GetBindDeviceID() == deviceId; });
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByBindDeviceIDOrNull(const std::string& deviceId) const
{
    return GetPersonelByBindDeviceID(deviceId);
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByCode(const std::string& code) const
{
    if (code.empty())
        return CRefPtr<CPersonel>();
    ReadLock lock(m_mutex);
    return FirstMatch(m_indexByCode.Find(code), [&](const CPersonel& p) { return p.GetPersonelCode() == code; });
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByCredentials(const std::string& credentialsNo, int credentials) const
{
    ReadLock lock(m_mutex);
    return FirstMatch(m_indexByCredentials.Find({credentialsNo, credentials}), [&](const CPersonel& p) {
        return p.GetCredentialsNo() == credentialsNo && p.GetCredentials() == credentials;
    });
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByName(const std::string& name) const
{
    ReadLock lock(m_mutex);
    return FirstMatch(m_indexByName.Find(name), [&](const CPersonel& p) { return p.GetPersonelName() == name; });
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByDeviceParentIDAndRoomNo(const std::string& parentId,
                                                                          const std::string& roomNo) const
{
    ReadLock lock(m_mutex);
    return FirstMatch(m_indexByParentRoom.Find({parentId, roomNo}),
                      [&](const CPersonel& p) { return p.GetDeviceParentID() == parentId && p.GetRoomNo() == roomNo; });
}

CRefPtr<CPersonel> CPersonelManager::GetPersonelByRoomNoInOrgnization(const std::string& roomNo,
                                                                      const std::string& orgId) const
{
    std::vector<CRefPtr<CPersonel>> personels;
    GetPersonelsByOrgID(personels, orgId);
    for (const CRefPtr<CPersonel>& personel : personels) {
        if (personel->GetRoomNo() == roomNo)
            return personel;
    }
    return CRefPtr<CPersonel>();
}

void CPersonelManager::GetAllPersonels(std::vector<CRefPtr<CPersonel>>& personels) const
{
    {
        ReadLock lock(m_mutex);
        personels.reserve(personels.size() + m_mapPersonels.size());
        for (const auto& item : m_mapPersonels)
            personels.push_back(item.second.personel);
    }
    SortByNumber(personels);
}

void CPersonelManager::GetPersonelsByOrgID(std::vector<CRefPtr<CPersonel>>& personels, const std::string& orgId) const
{
    {
        ReadLock lock(m_mutex);
        if (const auto* bucket = m_indexByOrg.Find(orgId)) {
            personels.reserve(personels.size() + bucket->size());
            for (CPersonel* personel : *bucket) {
                if (personel->GetPersonelOrgID() == orgId)
                    personels.push_back(CRefPtr<CPersonel>(personel));
            }
        }
    }
    SortByNumber(personels);
}

int64_t CPersonelManager::GetMaxPersonelCode() const
{
    ReadLock lock(m_mutex);
    return m_setNumbers.empty() ? 0 : std::max<int64_t>(0, *m_setNumbers.rbegin());
}

int64_t CPersonelManager::FirstFreeNumberLocked(int64_t from) const
{
    int64_t candidate = std::max<int64_t>(1, from);
    // The held numbers from the candidate on, in order: each one equal to it moves it on.
    for (auto it = m_setNumbers.lower_bound(candidate); it != m_setNumbers.end() && *it <= candidate; ++it) {
        if (*it < candidate)
            continue; // a number held twice
        if (candidate == std::numeric_limits<int64_t>::max())
            return 0;
        ++candidate;
    }
    return candidate;
}

int64_t CPersonelManager::GetFreePersonelNumber(int64_t from) const
{
    ReadLock lock(m_mutex);
    const int64_t free = FirstFreeNumberLocked(from);
    // Fewer persons than numbers: a gap below is certain.
    return free != 0 ? free : FirstFreeNumberLocked(1);
}

int64_t CPersonelManager::GetNextPersonelNumber() const
{
    ReadLock lock(m_mutex);
    const int64_t largest = m_setNumbers.empty() ? 0 : std::max<int64_t>(0, *m_setNumbers.rbegin());
    // The largest cannot be passed when it is the end of the range: a code read past it
    // stands at it. The next free number then comes from below.
    return largest < std::numeric_limits<int64_t>::max() ? largest + 1 : FirstFreeNumberLocked(1);
}

int CPersonelManager::GetPersonelCount() const
{
    ReadLock lock(m_mutex);
    return static_cast<int>(m_mapPersonels.size());
}

int CPersonelManager::GetPersonelLimit() const
{
    const std::string text = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->GetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount);
    if (text.empty())
        return kDefaultPersonelLimit;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A text that is no number is as good as none.
    if (end == text.c_str() || errno == ERANGE)
        return kDefaultPersonelLimit;
    return static_cast<int>(std::max<long>(0, std::min<long>(value, 0x7fffffff)));
}

bool CPersonelManager::SetScene(int scene)
{
    if (scene == GetScene())
        return false;
    if (!UnitSession::ModifyScene(scene))
        return false;
    m_nScene.store(scene, std::memory_order_release);
    return true;
}

bool CPersonelManager::BatchOperate(bool begin)
{
    if (begin) {
        PostChange(orvane::IPersonelManagerObserver::BatchBegin, std::string(), std::string(), std::string());
        return PersonelSession::BeginTransaction();
    }
    // Committed first: the notices of a rollback's repairs still fall inside the batch.
    const bool committed = PersonelSession::CommitTransaction();
    PostChange(orvane::IPersonelManagerObserver::BatchEnd, std::string(), std::string(), std::string());
    return committed;
}

bool CPersonelManager::RestartBatch(bool beginAgain)
{
    // Doomed first, so that the commit below rolls back even what stood so far.
    CAccessControllerDBConn::Instance()->Rollback();
    PersonelSession::CommitTransaction();
    return beginAgain && PersonelSession::BeginTransaction();
}

void CPersonelManager::Resync()
{
    std::vector<PersonelInfo> rows;
    if (!PersonelSession::QueryAllPersonel(rows)) {
        KLOG_ERROR("ACC", "CPersonelManager: the person table could not be read again after a failed batch.");
        return;
    }
    struct Notice {
        int type;
        std::string id, orgId, name;
    };
    std::vector<Notice> notices;
    std::vector<std::pair<CRefPtr<CPersonel>, const PersonelInfo*>> kept;
    std::vector<const PersonelInfo*> missing;
    {
        WriteLock lock(m_mutex);
        SplitAgainstRows(
            rows, m_mapPersonels, [](const PersonelInfo& row) { return FixedText(row.PersonelID); },
            [&](Map::iterator it, const PersonelInfo& row) { kept.emplace_back(it->second.personel, &row); },
            [&](Map::iterator it) {
                const CRefPtr<CPersonel>& gone = it->second.personel;
                notices.push_back({orvane::IPersonelManagerObserver::PersonelDeleted, gone->GetKey(),
                                   gone->GetPersonelOrgID(), gone->GetPersonelName()});
                EraseLocked(it);
            },
            missing);
    }
    // Outside the store's lock: a person that changes its keys refiles itself through it.
    for (const auto& item : kept)
        item.first->RestoreStored(*item.second);
    for (const PersonelInfo* row : missing) {
        CRefPtr<CPersonel> personel(new CPersonel(*row));
        {
            WriteLock lock(m_mutex);
            if (!InsertLocked(personel))
                continue;
        }
        notices.push_back({orvane::IPersonelManagerObserver::PersonelAdded, personel->GetKey(),
                           FixedText(row->PersonelOrgID), FixedText(row->PersonelName)});
    }
    for (const Notice& notice : notices)
        PostChange(notice.type, notice.id, notice.orgId, notice.name);
}

bool CPersonelManager::NotifyPersonelNameChanged(const std::string& personelId, const std::string& newName)
{
    CRefPtr<CPersonel> personel = GetPersonelByID(personelId);
    if (!personel || personel->GetPersonelName() == newName)
        return false;
    PostChange(orvane::IPersonelManagerObserver::PersonelNameChanging, personelId, std::string(), newName);
    return true;
}

bool CPersonelManager::NotifyPersonelNameKept(const std::string& personelId, const std::string& keptName)
{
    if (!GetPersonelByID(personelId))
        return false;
    PostChange(orvane::IPersonelManagerObserver::PersonelNameChanging, personelId, std::string(), keptName);
    return true;
}

} // namespace Doorward
