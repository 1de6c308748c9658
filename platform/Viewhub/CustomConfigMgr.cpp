#include "Viewhub/CustomConfigMgr.h"

namespace Viewhub {

std::string CCustomConfigMgr::GetCustomValue(int key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

void CCustomConfigMgr::SetCustomValue(int key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (value.empty())
        m_values.erase(key);
    else
        m_values[key] = value;
}

} // namespace Viewhub
