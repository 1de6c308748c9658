#include "Win32/DiskSpace.h"

#include <QStorageInfo>
#include <QString>

#include <atomic>

namespace Win32 {

namespace {
std::atomic<int64_t> g_override{-1};
}

int64_t FreeBytesAvailable(const std::string& path)
{
    const int64_t forced = g_override.load();
    if (forced >= 0)
        return forced;
    const QStorageInfo info(QString::fromStdString(path));
    if (!info.isValid() || !info.isReady())
        return -1;
    return info.bytesAvailable();
}

namespace Testing {
void SetFreeBytesOverride(int64_t bytes)
{
    g_override.store(bytes);
}
} // namespace Testing

} // namespace Win32
