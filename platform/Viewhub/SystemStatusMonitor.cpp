#include "Viewhub/SystemStatusMonitor.h"

#include "Keel/FileUtil.h"
#include "Win32/DiskSpace.h"

namespace {

bool Enough(int64_t reserve)
{
    // A disk whose space cannot be read is not taken for full: the write itself reports.
    const int64_t free = Win32::FreeBytesAvailable(Keel::FileUtil::GetCurExeDirUtf8());
    return free < 0 || free >= reserve;
}

} // namespace

CSystemStatusMonitor::CSystemStatusMonitor() : m_i64SnapshotReserve(64ll << 20), m_i64RecordReserve(512ll << 20) {}
CSystemStatusMonitor::~CSystemStatusMonitor() = default;

bool CSystemStatusMonitor::IsSnapshotSpaceEnough() const
{
    return Enough(m_i64SnapshotReserve);
}
bool CSystemStatusMonitor::IsRecordSapceEnough() const
{
    return Enough(m_i64RecordReserve);
}
