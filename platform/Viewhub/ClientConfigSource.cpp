#include "Viewhub/ClientConfigSource.h"

namespace Viewhub {

CClientConfigSource::CClientConfigSource() = default;
CClientConfigSource::~CClientConfigSource() = default;

orvane::IClientConfig* CClientConfigSource::GetClientConfig()
{
    return m_bPresent.load(std::memory_order_acquire) ? &m_config : nullptr;
}

void CClientConfigSource::SetConfigPresent(bool present)
{
    m_bPresent.store(present, std::memory_order_release);
}

void CClientConfigSource::SetEventSyncTime(const std::string& time)
{
    m_config.SetEventSyncTime(time);
}

std::string CClientConfigSource::CClientConfig::GetEventSyncTime()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strEventSyncTime;
}

void CClientConfigSource::CClientConfig::SetEventSyncTime(const std::string& time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strEventSyncTime = time;
}

} // namespace Viewhub
