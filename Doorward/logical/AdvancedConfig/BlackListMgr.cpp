#include "logical/AdvancedConfig/BlackListMgr.h"

#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "logical/Database/AdvancedConfig/ACCBlackListPersonalInfoSession.h"

#include <boost/thread/locks.hpp>

#include <algorithm>

namespace Doorward {
namespace {

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

template <class List> auto FindById(List& list, const std::string& id)
{
    return std::find_if(list.begin(), list.end(),
                        [&](const BlackListPersonalInfo& p) { return p.IDPersonalInfo == id; });
}

} // namespace

void CBlackListMgr::Post(int kind, const std::string& id)
{
    IBlackListMgrObserver::Param param;
    param.iKind = kind;
    param.strIDPersonalInfo = id;
    PostNotification(param);
}

std::string CBlackListMgr::AddBlackListInfo(const BlackListPersonalInfo& record, bool& ok)
{
    // The table gives a record without an ID a new GUID; the kept copy and the answer carry
    // the ID that was stored, so memory and table name the person alike.
    BlackListPersonalInfo stored = record;
    ACCBlackListPersonalInfoSession::AddPersonalInfo(stored, ok);
    if (ok) {
        {
            WriteLock lock(m_lock);
            m_vecPersons.push_back(stored);
        }
        Post(0, stored.IDPersonalInfo);
    }
    return ok ? stored.IDPersonalInfo : record.IDPersonalInfo;
}

void CBlackListMgr::ModifyBlackListInfo(const BlackListPersonalInfo& record, bool& ok)
{
    ACCBlackListPersonalInfoSession::ModifyPersonalInfoByIDPersonalInfo(record, ok);
    if (!ok)
        return;
    {
        WriteLock lock(m_lock);
        auto it = FindById(m_vecPersons, record.IDPersonalInfo);
        if (it != m_vecPersons.end()) {
            it->PersonalName = record.PersonalName;
            it->VirtualCardNo = record.VirtualCardNo;
            it->Sex = record.Sex;
        }
    }
    Post(2, record.IDPersonalInfo);
}

void CBlackListMgr::DeleteBlackListInfo(const std::string& id, bool& ok)
{
    ACCBlackListPersonalInfoSession::DeletePersonalInfoByIDPersonalInfo(id, ok);
    if (!ok)
        return;
    {
        WriteLock lock(m_lock);
        auto it = FindById(m_vecPersons, id);
        if (it != m_vecPersons.end())
            m_vecPersons.erase(it);
    }
    Post(1, id);
    Keel::CSingleton<CBlackListResultMgr>::Instance()->RemoveResultsByPersonelGUID(id, ok);
}

void CBlackListMgr::GetBlackListInfo(BlackListPersonalInfo& out, const std::string& id, bool& found) const
{
    ReadLock lock(m_lock);
    auto it = FindById(m_vecPersons, id);
    found = it != m_vecPersons.end();
    if (found)
        out = *it;
}

void CBlackListMgr::GetAllBlackListInfo(std::vector<BlackListPersonalInfo>& out) const
{
    ReadLock lock(m_lock);
    out = m_vecPersons;
}

bool CBlackListMgr::IsBlackListInfoExist(const std::string& id) const
{
    ReadLock lock(m_lock);
    return FindById(m_vecPersons, id) != m_vecPersons.end();
}

bool CBlackListMgr::IsSameVirtualCardNo(const std::string& id, const std::string& cardNo) const
{
    ReadLock lock(m_lock);
    return std::any_of(m_vecPersons.begin(), m_vecPersons.end(), [&](const BlackListPersonalInfo& p) {
        return p.IDPersonalInfo != id && p.VirtualCardNo == cardNo;
    });
}

bool CBlackListMgr::IsVirtualCardNoExist(const std::string& cardNo) const
{
    ReadLock lock(m_lock);
    return std::any_of(m_vecPersons.begin(), m_vecPersons.end(),
                       [&](const BlackListPersonalInfo& p) { return p.VirtualCardNo == cardNo; });
}

void CBlackListMgr::LoadBlackListInfo()
{
    std::vector<BlackListPersonalInfo> stored;
    bool ok = false;
    ACCBlackListPersonalInfoSession::QueryAllPersonalInfo(stored, ok);
    WriteLock lock(m_lock);
    m_vecPersons.swap(stored);
}

void CBlackListMgr::ClearBlackListInfo()
{
    std::vector<BlackListPersonalInfo> gone;
    WriteLock lock(m_lock);
    gone.swap(m_vecPersons);
}

} // namespace Doorward
