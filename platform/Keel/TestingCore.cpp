/*
 * Keeps a LogCapture registered with the CLog singleton from construction to destruction, and
 * hands shutdown on to the stoppable registry. Recording, reading and clearing share one mutex, so
 * Entries returns a consistent copy while other threads log.
 */
#include "Keel/TestingCore.h"

#include "Keel/ShutdownRegistry.h"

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

} // namespace Testing
} // namespace Keel
