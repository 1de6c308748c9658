#include "Viewhub/SiteAttendanceManager.h"

#include "Site/Site.h"

#include <algorithm>

namespace Viewhub {

int CSiteAttendanceManager::GetAttendancePoint(const std::string& readerGuid)
{
    for (const Site::DeviceLayout& d : Site::CSite::Instance().Devices()) {
        for (const Site::ReaderLayout& r : d.readers) {
            if (r.guid == readerGuid)
                return r.attendancePoint;
        }
    }
    return 3;
}

} // namespace Viewhub

namespace Viewhub {

bool CSiteAttendanceManager::GetPersonelAttendance(const std::string& personelId, unsigned char* flags)
{
    if (!flags)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_mapFlags.find(personelId);
    if (it == m_mapFlags.end())
        return false;
    std::copy(it->second.begin(), it->second.end(), flags);
    return true;
}

bool CSiteAttendanceManager::SetPersonelAttendance(const std::string& personelId, const unsigned char* flags)
{
    if (!flags || personelId.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::copy(flags, flags + 6, m_mapFlags[personelId].begin());
    return true;
}

bool CSiteAttendanceManager::IsOrgnizationInAttendance(const std::string& orgId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setOrgs.count(orgId) > 0;
}

void CSiteAttendanceManager::SetOrgnizationInAttendance(const std::string& orgId, bool in)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (in)
        m_setOrgs.insert(orgId);
    else
        m_setOrgs.erase(orgId);
}

} // namespace Viewhub
