#pragma once

#include "Viewhub/IAbstractAttendanceManager.h"

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Viewhub {

// The attendance settings of the simulated site's readers, and the persons' attendance flags
// the host keeps in memory.
class CSiteAttendanceManager : public orvane::IAbstractAttendanceManager {
public:
    int GetAttendancePoint(const std::string& readerGuid) override;
    bool GetPersonelAttendance(const std::string& personelId, unsigned char* flags) override;
    bool SetPersonelAttendance(const std::string& personelId, const unsigned char* flags) override;
    bool IsOrgnizationInAttendance(const std::string& orgId) override;

    // Organisations the host keeps attendance for (none until set).
    void SetOrgnizationInAttendance(const std::string& orgId, bool in);

private:
    std::mutex m_mutex;
    std::map<std::string, std::array<unsigned char, 6>> m_mapFlags;
    std::set<std::string> m_setOrgs;
};

} // namespace Viewhub
