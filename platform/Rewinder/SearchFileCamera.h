#pragma once

#include "Rewinder/RewinderRecords.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Rewinder {

// Searches a camera's record files on the simulated recorder. The call returns at once;
// the reports come on the library's search thread.
class CSearchFileCamera {
public:
    CSearchFileCamera();
    ~CSearchFileCamera();
    CSearchFileCamera(const CSearchFileCamera&) = delete;
    CSearchFileCamera& operator=(const CSearchFileCamera&) = delete;

    void RegisterObserver(CSearchObserver* observer);
    // No report reaches the observer after this returns; one in flight is waited for.
    void SyncUnregisterObserver(CSearchObserver* observer);
    // False with the reason in Keel's last error when the recorder refuses the search.
    bool SearchRecordFiles(const SearchCameraRecordFilesParam& param);
    bool GetFiles(std::vector<CPlaybackFile*>& files);
    void ClearFiles();
    void InterruptSearch();
    uint64_t CalculateTotalSizeByTime(int64_t begin, int64_t end);
    void GetNimboSession(std::string& session);
    void FreeSession();
    // How often FreeSession let a session go (for tests of a cloud camera's stop).
    int FreedSessions() const { return m_iFreed.load(); }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::atomic<int> m_iFreed{0};
};

} // namespace Rewinder
