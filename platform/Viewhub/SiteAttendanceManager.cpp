#include "Viewhub/SiteAttendanceManager.h"

#include "Site/Site.h"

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
