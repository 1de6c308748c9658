#include "Keel/TestingCore.h"

#include "Keel/ShutdownRegistry.h"

#include <dirent.h>

#include <chrono>
#include <thread>

namespace Keel {
namespace Testing {

LogCapture::LogCapture()
{
    CSingleton<details::CLog>::Instance()->AddCapture(this);
}

LogCapture::~LogCapture()
{
    CSingleton<details::CLog>::Instance()->RemoveCapture(this);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

void LogCapture::Record(const Entry& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
}

void ShutdownAll()
{
    details::StopAllStoppables();
}

int ThreadCount()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count;
}

bool WaitForThreadCount(int count, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int now = ThreadCount();
        if (now >= 0 && now <= count)
            return true;
        if (now < 0 || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace Testing
} // namespace Keel
