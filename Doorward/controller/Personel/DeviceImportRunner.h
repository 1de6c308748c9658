#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace Doorward {

// The thread that imports persons from a device. It holds copies of what it needs, not the
// page, so the page may close while it runs; the module's shut-down cancels and joins it.
class CDeviceImportRunner {
public:
    static CDeviceImportRunner& Instance();
    ~CDeviceImportRunner();

    // Starts an import of the device's persons into the organisation; an earlier one is
    // waited for first. Nothing starts when either text is empty.
    void Start(const std::string& deviceGuid, const std::string& orgId);
    // Cancels a running import and waits for its thread.
    void Stop();
    // Waits for the running import to end by itself.
    void Join();
    bool IsRunning() const;

    // The thread's body: the import inside the person store's batch.
    static void ImportPersonelsFromDevThread(std::string deviceGuid, std::string orgId);

private:
    CDeviceImportRunner() = default;
    mutable std::mutex m_mutex;
    std::thread m_thread;
};

} // namespace Doorward
