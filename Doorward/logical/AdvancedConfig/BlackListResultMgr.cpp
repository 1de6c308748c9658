#include "logical/AdvancedConfig/BlackListResultMgr.h"

#include "Keel/Log.h"
#include "logical/Database/AdvancedConfig/ACCBlackListUpLoadResultSession.h"

#include <boost/thread/locks.hpp>

#include <algorithm>
#include <ctime>
#include <set>

namespace Doorward {
namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

bool Matches(const BlackListUpLoadResult& r, const std::string& person, const std::string& device)
{
    return r.PersonalInfoGUID == person && r.DeviceGUID == device;
}

// The ids in their first-named order, each once.
std::vector<std::string> Distinct(const std::vector<std::string>& ids)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        if (seen.insert(id).second)
            out.push_back(id);
    }
    return out;
}

} // namespace

void CBlackListResultMgr::Post(int kind, const std::string& person, const std::string& device)
{
    IBlackListResultMgrObserver::Param param;
    param.iKind = kind;
    param.strPersonalInfoGUID = person;
    param.strDeviceGUID = device;
    PostNotification(param);
}

void CBlackListResultMgr::LoadUpLoadResults()
{
    WriteLock lock(m_lock);
    m_vecResults.clear();
    bool ok = false;
    ACCBlackListUpLoadResultSession::QueryAllUpLoadResult(m_vecResults, ok);
}

void CBlackListResultMgr::ClearUpLoadResults()
{
    WriteLock lock(m_lock);
    std::vector<BlackListUpLoadResult>().swap(m_vecResults);
}

int CBlackListResultMgr::GetUpLoadResult(const std::string& person, const std::string& device) const
{
    ReadLock lock(m_lock);
    auto it = std::find_if(m_vecResults.begin(), m_vecResults.end(),
                           [&](const BlackListUpLoadResult& r) { return Matches(r, person, device); });
    return it == m_vecResults.end() ? kBlackListUpLoadInvalid : it->UpLoadResult;
}

void CBlackListResultMgr::GetAllUpLoadResults(std::vector<BlackListUpLoadResult>& out) const
{
    ReadLock lock(m_lock);
    out = m_vecResults;
}

void CBlackListResultMgr::GetPersonsOfDevice(const std::string& device, std::vector<std::string>& out) const
{
    ReadLock lock(m_lock);
    for (const BlackListUpLoadResult& r : m_vecResults) {
        if (r.DeviceGUID == device && r.UpLoadResult == kBlackListUpLoadSucceeded)
            out.push_back(r.PersonalInfoGUID);
    }
}

bool CBlackListResultMgr::IsUpLoadResultExist(const std::string& person, const std::string& device) const
{
    ReadLock lock(m_lock);
    return std::any_of(m_vecResults.begin(), m_vecResults.end(),
                       [&](const BlackListUpLoadResult& r) { return Matches(r, person, device); });
}

void CBlackListResultMgr::AddUpLoadResult(const BlackListUpLoadResult& record, bool& ok)
{
    ACCBlackListUpLoadResultSession::AddUpLoadResult(record, ok);
    if (!ok)
        return;
    WriteLock lock(m_lock);
    m_vecResults.push_back(record);
    Post(0, record.PersonalInfoGUID, record.DeviceGUID);
}

void CBlackListResultMgr::ModifyUpLoadResult(const BlackListUpLoadResult& record, bool& ok)
{
    ACCBlackListUpLoadResultSession::ModifyUpLoadResultByPersonalInfoGUIDAndDeviceGUID(record, ok);
    if (!ok)
        return;
    WriteLock lock(m_lock);
    auto it = std::find_if(m_vecResults.begin(), m_vecResults.end(), [&](const BlackListUpLoadResult& r) {
        return Matches(r, record.PersonalInfoGUID, record.DeviceGUID);
    });
    if (it != m_vecResults.end())
        it->UpLoadResult = record.UpLoadResult;
    Post(4, record.PersonalInfoGUID, record.DeviceGUID);
}

void CBlackListResultMgr::DeleteUpLoadResult(const std::string& person, const std::string& device, bool& ok)
{
    ACCBlackListUpLoadResultSession::DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(person, device, ok);
    if (!ok)
        return;
    // The statement deletes every row of the pair, so memory drops every entry of it too.
    WriteLock lock(m_lock);
    m_vecResults.erase(std::remove_if(m_vecResults.begin(), m_vecResults.end(),
                                      [&](const BlackListUpLoadResult& r) { return Matches(r, person, device); }),
                       m_vecResults.end());
    Post(1, person, device);
}

void CBlackListResultMgr::DeleteUpLoadResults(const std::string& device, const std::vector<std::string>& persons,
                                              bool& ok)
{
    ok = ACCBlackListUpLoadResultSession::DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs(device, persons);
    // A failed delete changed nothing, so there is nothing to announce.
    if (!ok)
        return;
    const std::set<std::string> listed(persons.begin(), persons.end());
    WriteLock lock(m_lock);
    m_vecResults.erase(std::remove_if(m_vecResults.begin(), m_vecResults.end(),
                                      [&](const BlackListUpLoadResult& r) {
                                          return r.DeviceGUID == device && listed.count(r.PersonalInfoGUID) != 0;
                                      }),
                       m_vecResults.end());
    for (const std::string& person : Distinct(persons))
        Post(1, person, device);
}

void CBlackListResultMgr::RemoveResultsByDeviceGUID(const std::string& device, bool& ok)
{
    ACCBlackListUpLoadResultSession::DeleteUpLoadResultByDeviceGUID(device, ok);
    if (!ok) {
        KLOG_ERROR("ACC", "Delete blacklist results failed by device guid, Device guid[%s]", device.c_str());
        return;
    }
    WriteLock lock(m_lock);
    m_vecResults.erase(std::remove_if(m_vecResults.begin(), m_vecResults.end(),
                                      [&](const BlackListUpLoadResult& r) { return r.DeviceGUID == device; }),
                       m_vecResults.end());
    Post(3, std::string(), device);
}

void CBlackListResultMgr::RemoveResultsByPersonelGUID(const std::string& person, bool& ok)
{
    ACCBlackListUpLoadResultSession::DeleteUpLoadResultByPersonalInfoGUID(person, ok);
    if (!ok) {
        KLOG_ERROR("ACC", "Delete blacklist results failed by person guid, Person guid[%s]", person.c_str());
        return;
    }
    WriteLock lock(m_lock);
    m_vecResults.erase(std::remove_if(m_vecResults.begin(), m_vecResults.end(),
                                      [&](const BlackListUpLoadResult& r) { return r.PersonalInfoGUID == person; }),
                       m_vecResults.end());
    Post(2, person, std::string());
}

void CBlackListResultMgr::SetUpLoadResults(const std::string& device, const std::vector<std::string>& succeeded,
                                           const std::vector<std::string>& failed)
{
    // A person the device names both ways counts as failed, in the row and in memory alike.
    // A person the device names twice still gets one row, one entry and one notice.
    const std::vector<std::string> failedOnce = Distinct(failed);
    const std::set<std::string> failedSet(failedOnce.begin(), failedOnce.end());
    std::vector<std::string> newOk, knownOk, newFailed, knownFailed;
    for (const std::string& id : Distinct(succeeded)) {
        if (failedSet.count(id) == 0)
            (IsUpLoadResultExist(id, device) ? knownOk : newOk).push_back(id);
    }
    for (const std::string& id : failedOnce)
        (IsUpLoadResultExist(id, device) ? knownFailed : newFailed).push_back(id);
    const time_t now = std::time(nullptr);
    bool added = false, modified = false;
    if (!newOk.empty() || !newFailed.empty())
        added = ACCBlackListUpLoadResultSession::AddUpLoadResults(device, newOk, newFailed, now);
    if (!knownOk.empty() || !knownFailed.empty())
        modified = ACCBlackListUpLoadResultSession::ModifyUpLoadResults(device, knownOk, knownFailed, now);

    WriteLock lock(m_lock);
    if (added) {
        for (const std::string& id : newOk) {
            m_vecResults.push_back({id, device, kBlackListUpLoadSucceeded, static_cast<int64_t>(now)});
            Post(0, id, device);
        }
        for (const std::string& id : newFailed) {
            m_vecResults.push_back({id, device, kBlackListUpLoadFailed, static_cast<int64_t>(now)});
            Post(0, id, device);
        }
    }
    if (modified) {
        const std::set<std::string> okSet(knownOk.begin(), knownOk.end());
        const std::set<std::string> failSet(knownFailed.begin(), knownFailed.end());
        for (BlackListUpLoadResult& r : m_vecResults) {
            if (r.DeviceGUID != device)
                continue;
            int result;
            if (failSet.count(r.PersonalInfoGUID))
                result = kBlackListUpLoadFailed;
            else if (okSet.count(r.PersonalInfoGUID))
                result = kBlackListUpLoadSucceeded;
            else
                continue;
            r.UpLoadResult = result;
            r.UpLoadTime = now;
            Post(4, r.PersonalInfoGUID, device);
        }
    }
}

} // namespace Doorward
