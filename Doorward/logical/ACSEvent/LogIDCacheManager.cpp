#include "logical/ACSEvent/LogIDCacheManager.h"

#include "logical/ACSEvent/EventClock.h"

#include <boost/thread/locks.hpp>

namespace Doorward {

CLogIDCacheManager::~CLogIDCacheManager()
{
    Stop();
    EndThread();
}

void CLogIDCacheManager::Start()
{
    if (m_bStarted)
        return;
    m_bStarted = BeginThread(kSweepPeriodMs);
}

void CLogIDCacheManager::Stop()
{
    if (!m_bStarted)
        return;
    EndThread();
    Clear();
    m_bStarted = false;
}

bool CLogIDCacheManager::Insert(const LogIDKey& key, const std::string& recordId)
{
    if (recordId.empty())
        return false;
    boost::unique_lock<boost::shared_mutex> lock(m_mutex);
    if (m_mapEntries.count(key))
        return false;
    m_mapEntries.emplace(key, recordId);
    m_mapAges.emplace(key, EventClock().Now());
    return true;
}

bool CLogIDCacheManager::Find(std::string& recordId, LogIDKey& key)
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutex);
    const auto it = m_mapEntries.find(key);
    if (it == m_mapEntries.end())
        return false;
    key.tmAlarm = it->first.tmAlarm;
    recordId = it->second;
    return true;
}

bool CLogIDCacheManager::IsEmpty() const
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutex);
    return m_mapEntries.empty();
}

bool CLogIDCacheManager::Run()
{
    const int64_t now = EventClock().Now();
    boost::unique_lock<boost::shared_mutex> lock(m_mutex);
    for (auto it = m_mapAges.begin(); it != m_mapAges.end();) {
        // A negative age (the clock was set back) keeps the link until it really is old.
        if (now - it->second >= kMaxAgeSeconds) {
            m_mapEntries.erase(it->first);
            it = m_mapAges.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

void CLogIDCacheManager::Clear()
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutex);
    m_mapEntries.clear();
    m_mapAges.clear();
}

} // namespace Doorward
